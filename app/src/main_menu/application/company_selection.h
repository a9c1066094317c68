#pragma once

#include "common/models/company_user_model.h"

#include <QList>
#include <QProperty>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The user's companies and the one selected, as the whole application reads them (through
// MainMenuController). Synchronous: whatever has to be loaded after a change is the
// controller's business.
//
// Each published change writes the selected id into NetworkStatusGetter::currentCompanyId()
// and the role flags, then calls `onChanged`. A switch raises the version before anything
// else, so that a growing-area reply for a company no longer selected can be told apart.
class CompanySelection {
public:
    // The preference that keeps the selection across starts.
    static inline const QString preferenceKey = QStringLiteral("selected_company_id");

    explicit CompanySelection(std::function<void()> onChanged);
    CompanySelection(const CompanySelection &) = delete;
    CompanySelection &operator=(const CompanySelection &) = delete;

    QProperty<QList<MeRoleEntry>> companyRoles;
    QProperty<std::optional<MeRoleEntry>> selectedCompanyRole;
    QProperty<bool> isEmployee{false};
    QProperty<bool> isExpert{false};

    // The selected company's id, "" when none.
    QString selectedCompanyId() const;
    bool isSelected(const MeRoleEntry &entry) const;
    int version() const { return _version; }
    void bumpVersion() { ++_version; }

    // Takes the user's roles and resolves the selection: the preferred id (else the saved
    // one), else the first owner, else the first usable entry; excluded companies never win.
    void takeRoles(const QList<MeRoleEntry> &roles, const QSet<QString> &excludedCompanyIds = {},
                   const std::optional<QString> &preferredCompanyId = std::nullopt);
    std::optional<MeRoleEntry> resolvePreferred(const QSet<QString> &excludedCompanyIds = {},
                                                const std::optional<QString> &preferredCompanyId = std::nullopt) const;
    // Selects the preferred entry when none is selected, and publishes.
    void ensureSelected();

    // Selects `entry` (none: no company), saves and publishes it, and drops what the task
    // pages cached for the previous company. The caller raises the version first.
    void select(const std::optional<MeRoleEntry> &entry);
    // Writes the selected id into the preference (removed when none) without a change.
    void persist();
    // No company is selected any more.
    void clear();

    // Removes the entry of that company and type; whether the selection follows is the
    // caller's choice.
    void removeRole(const MeRoleEntry &entry);
    // The roles without the left company and, without a request, the next company selected.
    void forgetLeftCompany(const MeRoleEntry &entry);
    // Puts the edited company into its entry (and into the selection, when selected).
    void updateCompany(const CompanyBase &company, const MeRoleEntry &entry);
    // Adds the entry unless its company is listed already (under any role).
    void addRole(const MeRoleEntry &entry);

private:
    void _publish();
    void _updateRoleFlags();

    std::function<void()> _onChanged;
    int _version = 0;
    QPropertyNotifier _flagsWatcher;
};

// The company id of an entry, none when it has no company.
std::optional<QString> companyIdOf(const std::optional<MeRoleEntry> &entry);
QString companyIdOrEmpty(const std::optional<MeRoleEntry> &entry);
