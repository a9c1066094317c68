/*
 * Keeps the list of roles and the selected entry in step with the saved preference, the role flags
 * and the company id other code reads. Changes to the selection set selectedCompanyRole first,
 * because persist() and _publish() both read the id back from it. resolvePreferred() makes the
 * choice when roles arrive, when nothing is selected and when a company is left, and it changes
 * nothing itself. The version is raised by callers or by forgetLeftCompany(), not by select().
 */
#include "main_menu/application/company_selection.h"

#include "common/session/preferences.h"
#include "common/connectivity/network_status_getter.h"
#include "main_menu/application/main_menu_hooks.h"
#include "main_menu/models/role_type.h"

std::optional<QString> companyIdOf(const std::optional<MeRoleEntry> &entry)
{
    if (!entry || !entry->companyBase)
        return std::nullopt;
    return entry->companyBase->id;
}

QString companyIdOrEmpty(const std::optional<MeRoleEntry> &entry)
{
    return companyIdOf(entry).value_or(QString());
}

namespace {

// The type is compared as stored, without normalizing, so another role in the same company is a
// different entry.
bool sameRole(const MeRoleEntry &a, const MeRoleEntry &b)
{
    return companyIdOrEmpty(a) == companyIdOrEmpty(b) && a.type == b.type;
}

void persistSelectedCompanyId(const std::optional<QString> &id)
{
    if (id && !id->isEmpty())
        Preferences::setString(CompanySelection::preferenceKey, *id);
    else
        Preferences::remove(CompanySelection::preferenceKey);
}

} // namespace

CompanySelection::CompanySelection(std::function<void()> onChanged)
    : _onChanged(std::move(onChanged))
{
    // Keeps the flags right even when the property is assigned without _publish(). The notifier
    // lasts only as long as the returned object, hence the member.
    _flagsWatcher = selectedCompanyRole.addNotifier([this] { _updateRoleFlags(); });
}

QString CompanySelection::selectedCompanyId() const
{
    return companyIdOrEmpty(selectedCompanyRole.value());
}

bool CompanySelection::isSelected(const MeRoleEntry &entry) const
{
    return companyIdOf(entry) == companyIdOf(selectedCompanyRole.value());
}

void CompanySelection::takeRoles(const QList<MeRoleEntry> &roles, const QSet<QString> &excludedCompanyIds,
                                 const std::optional<QString> &preferredCompanyId)
{
    // Must be set before resolvePreferred(), which picks from this property and not from the
    // argument.
    companyRoles = roles;
    const std::optional<QString> preferred = preferredCompanyId ? preferredCompanyId
                                                                : Preferences::getString(preferenceKey);
    selectedCompanyRole = resolvePreferred(excludedCompanyIds, preferred);
    persist();
    _publish();
}

// With A (expert), B (owner) and C (employee) listed in this order, preferring C gives C;
// excluding C as well gives B, the first owner; excluding B and C gives A.
std::optional<MeRoleEntry> CompanySelection::resolvePreferred(const QSet<QString> &excludedCompanyIds,
                                                              const std::optional<QString> &preferredCompanyId) const
{
    // Entries without a usable id and excluded ones are dropped up front, so none of the three
    // choices below can return them.
    QList<MeRoleEntry> candidates;
    for (const MeRoleEntry &entry : companyRoles.value()) {
        if (entry.companyBase && !entry.companyBase->id.isEmpty() && !excludedCompanyIds.contains(entry.companyBase->id))
            candidates << entry;
    }
    if (preferredCompanyId && !preferredCompanyId->isEmpty()) {
        for (const MeRoleEntry &entry : candidates) {
            if (entry.companyBase->id == *preferredCompanyId)
                return entry;
        }
    }
    for (const MeRoleEntry &entry : candidates) {
        if (RoleType::isOwner(entry.type))
            return entry;
    }
    if (candidates.isEmpty())
        return std::nullopt;
    return candidates.first();
}

void CompanySelection::ensureSelected()
{
    // Called without arguments, resolvePreferred() does not consult the saved id: the first owner
    // wins, else the first usable entry. The choice is published but not saved here.
    if (!selectedCompanyRole.value())
        selectedCompanyRole = resolvePreferred();
    _publish();
}

void CompanySelection::select(const std::optional<MeRoleEntry> &entry)
{
    selectedCompanyRole = entry;
    persist();
    _publish();
    // The hook is optional; an empty one is skipped.
    if (MainMenuHooks::installed().clearTaskRelatedCaches)
        MainMenuHooks::installed().clearTaskRelatedCaches();
}

void CompanySelection::persist()
{
    persistSelectedCompanyId(companyIdOf(selectedCompanyRole.value()));
}

void CompanySelection::clear()
{
    selectedCompanyRole = std::nullopt;
    persist();
    _publish();
}

void CompanySelection::removeRole(const MeRoleEntry &entry)
{
    // The list is changed as a copy and assigned back, so that observers of the property see one
    // finished change.
    QList<MeRoleEntry> roles = companyRoles.value();
    roles.removeIf([&](const MeRoleEntry &role) { return sameRole(role, entry); });
    companyRoles = roles;
}

void CompanySelection::forgetLeftCompany(const MeRoleEntry &entry)
{
    const QString selectedId = selectedCompanyId();
    removeRole(entry);
    // If another company was selected and is still listed, it stays selected. If the selected one
    // was left, its id is excluded, under any other role too, and the choice falls to an owner or
    // the first entry.
    const std::optional<MeRoleEntry> chosen = resolvePreferred({companyIdOrEmpty(entry)}, selectedId);
    // select() leaves the version to its caller; raised before it, the new number is already in
    // place when onChanged runs.
    bumpVersion();
    select(chosen);
}

void CompanySelection::updateCompany(const CompanyBase &company, const MeRoleEntry &entry)
{
    const MeRoleEntry updated = entry.copyWith(company.toCompanyShort());
    const QString id = companyIdOrEmpty(updated);
    QList<MeRoleEntry> roles = companyRoles.value();
    for (MeRoleEntry &role : roles) {
        if (companyIdOrEmpty(role) == id)
            role = updated;
    }
    companyRoles = roles;
    // The id stays the same, so there is nothing to save or publish; the flags follow through the
    // notifier.
    if (selectedCompanyId() == id)
        selectedCompanyRole = updated;
}

void CompanySelection::addRole(const MeRoleEntry &entry)
{
    const QString id = companyIdOrEmpty(entry);
    QList<MeRoleEntry> roles = companyRoles.value();
    for (const MeRoleEntry &role : roles) {
        if (companyIdOrEmpty(role) == id)
            return;
    }
    roles << entry;
    companyRoles = roles;
}

void CompanySelection::_publish()
{
    // The id and the flags are written before the callback, so onChanged reads values that belong
    // to the new selection.
    NetworkStatusGetter::currentCompanyId() = selectedCompanyId();
    _updateRoleFlags();
    if (_onChanged)
        _onChanged();
}

void CompanySelection::_updateRoleFlags()
{
    const std::optional<MeRoleEntry> selected = selectedCompanyRole.value();
    const QString role = selected ? RoleType::normalized(selected->type) : QString();
    // Both flags are false when nothing is selected and for any other role, such as an owner.
    isEmployee = selected && role == RolesConst::employee;
    isExpert = selected && role == RolesConst::expert;
}
