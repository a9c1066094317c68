#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"

JournalHooks &JournalHooks::installed()
{
    static JournalHooks hooks;
    return hooks;
}

QString JournalHooks::currentUserId()
{
    const JournalHooks &hooks = installed();
    return hooks.userId ? hooks.userId() : QString();
}

bool JournalHooks::currentIsEmployee()
{
    const JournalHooks &hooks = installed();
    return hooks.isEmployee && hooks.isEmployee();
}

std::optional<CompanyShortBase> JournalHooks::currentCompany()
{
    const JournalHooks &hooks = installed();
    return hooks.selectedCompany ? hooks.selectedCompany() : std::nullopt;
}
