/*
 * Answers questions about the session through functions held in one process-wide struct, with a
 * fallback for each function that is empty. The functions are called anew for each question, so no
 * answer is kept between calls.
 */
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

Me JournalHooks::currentUser()
{
    const JournalHooks &hooks = installed();
    if (hooks.user)
        return hooks.user();
    Me me;
    me.id = currentUserId();
    return me;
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
