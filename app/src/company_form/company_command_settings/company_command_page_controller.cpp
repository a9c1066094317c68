/*
 * Holds the loaded company as the one state behind the staff list. The load writes it whole, and a
 * successful removal, role change or profile save replaces it with a copy in which just that
 * user's entries differ. The viewer's role entry and the company id come from the route arguments
 * in onInit, and the permission checks and requests build on them. The coroutines that call the
 * repository take an alive guard before they suspend and test it on resuming, because the page can
 * close while a request runs.
 */
#include "company_form/company_command_settings/company_command_page_controller.h"

#include "common/domain/support/no_access_popup.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/links/url_launcher.h"
#include "common/utils/routes/company_page_arguments.h"
#include "company_form/company_command_settings/delete_member_dialog.h"
#include "company_form/company_command_settings/staff_log.h"
#include "company_form/company_command_settings/staff_page_hooks.h"
#include "company_form/company_command_settings/staff_rules.h"
#include "platform/async/launch.h"
#include "platform/http/http_error.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QJsonDocument>

namespace {

// Tests for zero length alone, so a text of spaces would count as a value; the profile autosave
// trims both texts before they get here.
std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// A copy of the company whose entries of the user are rewritten by `change`.
CompanyBase withMember(const CompanyBase &company, const QString &userId,
                       const std::function<void(RoleCompanyEntry &)> &change)
{
    // The list is copied before it is edited, so whoever still holds the company passed in keeps
    // its old entries.
    QList<RoleCompanyEntry> roles = company.roles;
    for (RoleCompanyEntry &entry : roles) {
        // The loop does not stop at the first match: a user listed twice is changed in both
        // places, and an id that matches nothing yields a copy with the same roles.
        if (StaffRules::userIdOf(entry) == userId)
            change(entry);
    }
    return company.copyWith(roles);
}

} // namespace

CompanyCommandPageController::CompanyCommandPageController(RetryOptions retryOptions)
    : _repositories(std::move(retryOptions))
{
}

CompanyCommandPageController::~CompanyCommandPageController() = default;

void CompanyCommandPageController::onInit()
{
    const Navigator *navigator = Navigator::instance();
    if (const auto arguments = CompanyPageArguments::read(navigator ? navigator->arguments() : QVariantMap()))
        _meRoleEntry = arguments->meRoleEntry;
    // Must be set before the load below starts, because fetchCompany takes its id from here. A
    // role entry without a company gives an empty id.
    companyId = _meRoleEntry.companyBase ? _meRoleEntry.companyBase->id : QString();
    launch(fetchCompany(), QStringLiteral("load the staff"));
}

void CompanyCommandPageController::onClose()
{
    // A load that is suspended now finds another number when it resumes and writes nothing, even
    // if this object still exists by then.
    ++_loadGeneration;
    // What a closed profile dialog left waiting goes now, while the page can still send it.
    _profileSaveLanes.flushAll();
    // The confirmation sits in an overlay entry of its own, so it has to be closed explicitly; the
    // pointer is null once that entry has been destroyed.
    if (auto *dialog = _deleteDialog.data())
        dialog->close();
}

bool CompanyCommandPageController::managesStaff() const
{
    return StaffRules::managesStaff(_meRoleEntry.type);
}

QString CompanyCommandPageController::currentUserId() const
{
    // The hook may be unset; the row checks then compare against an empty id.
    const auto &source = StaffPageHooks::installed().currentUserId;
    return source ? source() : QString();
}

QList<RoleCompanyEntry> CompanyCommandPageController::filteredRoles() const
{
    // Before the first successful load there is no company, and the filter gets an empty list. A
    // property binding that calls this depends on both the company and the search text.
    const std::optional<CompanyBase> loaded = company.value();
    return StaffRules::filterMembers(loaded ? loaded->roles : QList<RoleCompanyEntry>(), searchQuery.value());
}

bool CompanyCommandPageController::isCurrentUserRow(const RoleCompanyEntry &entry) const
{
    return StaffRules::isCurrentUserRow(entry, currentUserId());
}

bool CompanyCommandPageController::canEditMemberRole(const RoleCompanyEntry &entry) const
{
    return StaffRules::canEditMemberRole(_meRoleEntry.type, entry, currentUserId());
}

bool CompanyCommandPageController::canDeleteMember(const RoleCompanyEntry &entry) const
{
    return StaffRules::canDeleteMember(_meRoleEntry.type, entry, currentUserId());
}

void CompanyCommandPageController::handleMemberAction(const QString &companyId, const QString &companyName,
                                                      const RoleCompanyEntry &entry)
{
    // The rule is asked here too, so a call for a row the viewer may not delete ends without a
    // dialog or a request.
    if (!canDeleteMember(entry))
        return;
    // An administrator's own row never reaches the confirmation: the hook takes over, and the
    // method returns even when no hook is installed.
    if (isCurrentUserRow(entry) && _meRoleEntry.type == RolesConst::admin) {
        if (const auto &leave = StaffPageHooks::installed().leaveCompany)
            leave(_meRoleEntry);
        return;
    }
    Q_UNUSED(companyId)
    const QString userName = entry.user ? entry.user->name.value_or(QString()) : QString();
    deleteMemberDialog(entry.type, userName, companyName, StaffRules::userIdOf(entry));
}

void CompanyCommandPageController::deleteMemberDialog(const QString &roleType, const QString &userName,
                                                      const QString &companyName, const QString &userId)
{
    DeleteMemberDialog::Member member{.roleTitle = RolesConst::getRoleTitle(roleType),
                                      .userName = userName,
                                      .companyName = companyName,
                                      .userId = userId};
    // The builder holds a weak pointer, so if it runs after the page has gone it returns null
    // instead of using a dead controller.
    QPointer<CompanyCommandPageController> self(this);
    _deleteDialog = showKitDialog([self, member]() -> DialogFrame * {
        return self ? new DeleteMemberDialog(*self, member) : nullptr;
    });
}

// Takes the id by value because it is needed again after the request, when a reference from the
// caller could already dangle.
QCoro::Task<> CompanyCommandPageController::deleteMember(QString userId)
{
    const auto alive = aliveGuard();
    // One removal at a time: a second call returns at once while the flag is up. The dialog reads
    // the same flag for its loading state.
    if (isPopUpRequest.value())
        co_return;
    isPopUpRequest = true;
    qCDebug(lcStaff).noquote() << "meRoleEntry "
                                      + QString::fromUtf8(QJsonDocument(_meRoleEntry.toJson()).toJson(QJsonDocument::Compact));
    // The company comes from the viewer's role entry, not from the companyId property, which can
    // be changed from outside.
    const QString companyOfRole = _meRoleEntry.companyBase ? _meRoleEntry.companyBase->id : QString();
    const CompaniesRepository companies = _repositories.companies();
    const auto removed = co_await companies.deleteUserFromCompany(companyOfRole, userId);
    if (!alive())
        co_return;
    // Lowered before the outcome is looked at, so a failed removal can be tried again. The dialog
    // closes in both cases, and the overlay shown afterwards tells the result.
    isPopUpRequest = false;
    if (auto *dialog = _deleteDialog.data())
        dialog->close();
    if (removed.isFailure()) {
        showAnimatedContainer(false);
        co_return;
    }
    // The company is read again after the wait, so changes that landed during the request are
    // kept. Removing B from A, B, C leaves A, C in that order without another load.
    if (const std::optional<CompanyBase> loaded = company.value()) {
        QList<RoleCompanyEntry> roles;
        for (const RoleCompanyEntry &entry : loaded->roles) {
            if (StaffRules::userIdOf(entry) != userId)
                roles.append(entry);
        }
        company = loaded->copyWith(roles);
    }
    showAnimatedContainerWithText(translate(QStringLiteral("employee_deleted")));
}

bool CompanyCommandPageController::isRoleDialogOpenFor(const QString &userId) const
{
    // An unset value is not the same as an empty id: with no dialog open the answer is false even
    // for a member whose id is empty.
    const std::optional<QString> open = roleDialogUserId.value();
    return open && *open == userId;
}

void CompanyCommandPageController::setMobileListScrolled(bool scrolled)
{
    if (isMobileAppBarScrolled.value() != scrolled)
        isMobileAppBarScrolled = scrolled;
}

QCoro::Task<> CompanyCommandPageController::fetchCompany()
{
    const auto alive = aliveGuard();
    // The number tells loads apart. If this one holds 1 and another starts meanwhile, the field
    // becomes 2, and this one leaves at its next check. It leaves isLoading alone too, since the
    // newer load lowers it.
    const int generation = ++_loadGeneration;
    isLoading = true;
    const CompaniesRepository companies = _repositories.companies();
    // One copy serves both requests, so the company and its staff belong together even if
    // companyId changes in between.
    QString id = companyId.value();
    const auto loaded = co_await companies.getCompany(id);
    if (!alive() || generation != _loadGeneration)
        co_return; // closed, or a newer load owns the state
    // The company shown before stays in place; just the loading state ends.
    if (loaded.isFailure()) {
        isLoading = false;
        co_return;
    }
    const auto staff = co_await companies.getCompanyStaff(std::move(id));
    if (!alive() || generation != _loadGeneration)
        co_return;
    if (staff.isFailure()) {
        // Without the staff the company's own entries are shown; a refusal is the viewer's
        // role, which the pop-up explains.
        if (staff.failure().kind() == CompanyFailureKind::forbiddenAccess)
            NoAccessPopup::instance().showNoAccessForThisRole();
        company = loaded.value();
    } else {
        // The staff reply replaces the company's own roles completely instead of being merged with
        // them.
        QList<RoleCompanyEntry> roles;
        for (const CompanyStaffItem &item : staff.value())
            roles.append(item.toRoleCompanyEntry());
        company = loaded.value().copyWith(roles);
    }
    // Lowered after the company is written, so whoever reacts to the end of loading already finds
    // the new list.
    isLoading = false;
}

QCoro::Task<bool> CompanyCommandPageController::changeEmployeeRole(QString companyId, QString role, QString userId)
{
    const auto alive = aliveGuard();
    const CompaniesRepository companies = _repositories.companies();
    CompanyStaffRoleUpdate update{.type = role};
    const auto changed = co_await companies.updateRole(userId, std::move(companyId), std::move(update));
    // With the page gone the answer is false whatever the backend said, as there is no list left
    // to update.
    if (!alive())
        co_return false;
    if (changed.isFailure())
        co_return false;
    updateMemberRole(userId, role);
    co_return true;
}

QCoro::Task<std::optional<bool>> CompanyCommandPageController::saveEmployeeProfile(CancelToken cancelToken,
                                                                                    QString chatUrl,
                                                                                    QString companyId,
                                                                                    QString phone, QString userId)
{
    const auto alive = aliveGuard();
    const CompaniesRepository companies = _repositories.companies();
    // Kept beside the copy that is moved into the request: after a success the list gets exactly
    // the values that were sent.
    const CompanyStaffProfile profile{.phone = nonEmpty(phone), .chatUrl = nonEmpty(chatUrl)};
    CompanyStaffProfileUpdate update = profile;
    std::optional<CancelToken> token = std::move(cancelToken);
    // Failures arrive in two ways, as a failed result or as a thrown HttpError, and both become
    // false. A cancellation is the exception that gives no answer; other exception types pass on
    // to the caller.
    try {
        const auto saved =
            co_await companies.updateStaffProfile(userId, std::move(companyId), std::move(update), std::move(token));
        if (!alive())
            co_return std::nullopt;
        if (saved.isFailure())
            co_return false;
    } catch (const HttpError &error) {
        if (error.kind() == HttpError::Kind::Cancelled)
            co_return std::nullopt;
        co_return false;
    }
    updateMemberProfile(userId, profile);
    co_return true;
}

QCoro::Task<> CompanyCommandPageController::openEmployeePhoneLink(QString phone)
{
    const std::optional<QUrl> link = StaffRules::phoneLinkOf(phone);
    if (!link)
        co_return;
    UrlLauncher &launcher = UrlLauncher::instance();
    // The second mode is tried after the first one fails, and the error appears when both have
    // failed.
    if (!launcher.launch(*link, LaunchMode::platformDefault) && !launcher.launch(*link, LaunchMode::externalApplication))
        showAnimatedContainer(false);
}

QCoro::Task<> CompanyCommandPageController::openEmployeeMessengerLink(QString link)
{
    const std::optional<QString> address = StaffRules::messengerLinkOf(link);
    if (!address)
        co_return;
    // Nothing of this object is used after the wait, so no alive guard is needed here.
    try {
        co_await OpenContactLink::open(*address);
    } catch (const std::exception &) {
        showAnimatedContainer(false);
    }
}

void CompanyCommandPageController::updateMemberRole(const QString &userId, const QString &role)
{
    // Without a loaded company there is nothing to rewrite, and the call has no effect.
    if (const std::optional<CompanyBase> loaded = company.value())
        company = withMember(*loaded, userId, [&role](RoleCompanyEntry &entry) { entry.type = role; });
}

void CompanyCommandPageController::updateMemberProfile(const QString &userId, const CompanyStaffProfile &profile)
{
    // The profile is replaced whole, not merged: saving an empty phone clears the number the entry
    // had before.
    if (const std::optional<CompanyBase> loaded = company.value())
        company = withMember(*loaded, userId, [&profile](RoleCompanyEntry &entry) { entry.profile = profile; });
}
