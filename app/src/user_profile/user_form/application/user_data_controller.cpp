/*
 * Holds the values of the profile form and carries out its saving and the sign-out. onInit fills
 * the fields from the signed-in user and keeps name and phone as the baseline for unsaved edits.
 * trySubmit leads to a SaveRun, a copy of all a save needs, whose coroutine uploads a picked
 * avatar first and sends the texts second. These steps are static and check the alive guard before
 * they reach the controller that started them. A static pointer to the page opened last lets a
 * finished save refresh that page, even if another controller started the save.
 */
#include "user_profile/user_form/application/user_data_controller.h"

#include "common/connectivity/network_status_getter.h"
#include "common/data/api_client.h"
#include "common/domain/support/domain_log.h"
#include "common/pop_ups/offline/no_internet_connection_pop_up.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/response_dialogs/result_overlays.h"
#include "company_form/application/logout/log_out.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "user_profile/application/main_menu_access.h"
#include "user_profile/user_form/presentation/delete_account_dialog.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace {

MeRepository sharedRepository()
{
    return MeRepository(MeProvider(ApiClient::instance().httpClient()));
}

void putText(TextEditingController &field, const QString &text, bool updateController)
{
    if (updateController)
        field.setText(text);
}

} // namespace

// Everything a save needs, taken when it starts, so that it can finish after the page.
struct UserDataController::SaveRun {
    MeRepository repository;
    // A plain pointer that dangles once the controller is destroyed: ask controllerAlive before
    // each use, again after every co_await.
    UserDataController *controller;
    AliveGuard controllerAlive;
    // The page the save was started from; only while it is still the current page does
    // the save's end leave it.
    QString route;
    std::optional<UniversalFile> avatar;
    RegistrationUser data;
};

UserDataController::UserDataController()
    : UserDataController(sharedRepository())
{
}

UserDataController::UserDataController(MeRepository repository)
    : _meRepository(std::move(repository))
{
}

UserDataController::~UserDataController() = default;

QPointer<UserDataController> &UserDataController::_openPage()
{
    // The pointer clears itself when its controller is destroyed. An older page that goes later
    // leaves it alone, since it already points to the newer one.
    static QPointer<UserDataController> page;
    return page;
}

void UserDataController::onInit()
{
    _openPage() = this;
    const SignedInUser user = MainMenuAccess::instance().user();
    // The baseline is the very text put into the fields below, so _followStored can tell an
    // untouched field by plain equality.
    _initialName = user.name;
    _initialPhone = user.phone;
    onUsernameChanged(user.name, true);
    onPhoneChanged(user.phone, true);
    onEmailChanged(user.email, true);
    setImageSelected(false);
}

void UserDataController::onUsernameChanged(const QString &text, bool updateController)
{
    userName = text;
    putText(nameController, text, updateController);
}

void UserDataController::onPhoneChanged(const QString &text, bool updateController)
{
    userPhone = text;
    putText(phoneController, text, updateController);
}

void UserDataController::onEmailChanged(const QString &text, bool updateController)
{
    email = text;
    putText(emailController, text, updateController);
}

void UserDataController::setImageSelected(bool selected)
{
    isImageSelected = selected;
}

bool UserDataController::hasUnsavedChanges() const
{
    // The e-mail is left out because it is not edited here. The picture counts only with both the
    // flag and a file, the same pair a save needs to upload one.
    return _initialName.trimmed() != nameController.text().trimmed()
        || _initialPhone.trimmed() != phoneController.text().trimmed()
        || (isImageSelected.value() && selectedAvatarFile.has_value());
}

void UserDataController::trySubmit()
{
    // The field gets its focus-out before the texts are copied for the save, so whatever it
    // reports at that moment is still included.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // Returns before isLoading is set, as no save would follow to clear it.
    if (!NetworkStatusGetter::isOnline().value()) {
        saveFailed = true;
        showKitDialog([] { return new NoInternetConnectionPopUp; });
        return;
    }
    isLoading = true;
    updateAdditionalDataRequest();
}

void UserDataController::updateAdditionalDataRequest()
{
    isLoading = true;
    saveFailed = false;
    const Navigator *navigator = Navigator::instance();
    // Typing after this point does not alter what is sent; _finish compares the fields with this
    // copy. Without a navigator the route stays empty, and _finish then closes no page.
    SaveRun run{
        .repository = _meRepository,
        .controller = this,
        .controllerAlive = aliveGuard(),
        .route = navigator ? navigator->currentRoute() : QString(),
        .avatar = isImageSelected.value() ? selectedAvatarFile : std::nullopt,
        .data = RegistrationUser{email.value(), userName, userPhone},
    };
    // Runs on by itself, also after the page has gone.
    launch(_runSave(std::move(run)), QStringLiteral("save the user data"));
}

// The run is taken by value so that the coroutine owns it: the steps below get references to it,
// which stay valid across their suspensions until this coroutine ends.
QCoro::Task<> UserDataController::_runSave(SaveRun run)
{
    try {
        if (run.avatar) {
            const bool uploaded = co_await patchUserAvatar(run);
            // patchUserAvatar has already ended the loading state and shown the failure.
            if (!uploaded)
                co_return;
        }
        co_await patchUserAdditionalData(run);
    } catch (const std::exception &error) {
        // An exception can skip _finish, so the loading state is ended here as well.
        qCInfo(lcMe).noquote() << QStringLiteral("user data save failed: ") + QString::fromUtf8(error.what());
        if (run.controllerAlive())
            run.controller->isLoading = false;
    }
}

QCoro::Task<bool> UserDataController::patchUserAvatar(SaveRun &run)
{
    auto upload = run.repository.uploadAvatar(run.avatar);
    const auto result = co_await std::move(upload);
    if (result.isFailure()) {
        _finish(run, false);
        showAnimatedContainer(false);
        co_return false;
    }
    // The new picture is on the backend now: show it whatever the data step answers.
    MainMenuAccess &mainMenu = MainMenuAccess::instance();
    if (mainMenu.isRegistered())
        mainMenu.setAvatarUrl(result.value().avatarUrl.value_or(QString()));
    co_return true;
}

QCoro::Task<> UserDataController::patchUserAdditionalData(SaveRun &run)
{
    RegistrationUser data = run.data;
    auto put = run.repository.putMe(std::move(data));
    const auto result = co_await std::move(put);
    // Must come before updateUserData, which can put the backend's version of an untouched field
    // into the page. If the name was sent as "Anna " and came back as "Anna", _finish would take
    // the difference for a newer edit and keep the page open.
    _finish(run, result.isSuccess());
    if (result.isFailure()) {
        showAnimatedContainer(false);
        co_return;
    }
    updateUserData(result.value());
    showAnimatedContainerWithText(translate(QStringLiteral("profile_settings_saved")));
}

// Ends the loading state and leaves the page, unless the user has already left it or typed
// another name or phone while the save ran (which waits for the next press).
void UserDataController::_finish(SaveRun &run, bool stored)
{
    // Only the page's part ends here; the callers still show the overlay and update the main menu.
    if (!run.controllerAlive())
        return;
    run.controller->isLoading = false;
    if (!stored) {
        run.controller->saveFailed = true;
        return;
    }
    if (run.controller->userName != run.data.name || run.controller->userPhone != run.data.phone)
        return;
    if (Navigator *navigator = Navigator::instance(); navigator && !run.route.isEmpty())
        navigator->closePage(run.route);
}

void UserDataController::updateUserData(const Me &me)
{
    MainMenuAccess &mainMenu = MainMenuAccess::instance();
    if (!mainMenu.isRegistered())
        return;
    // Starting from the current user keeps anything in it beyond the four fields set below.
    SignedInUser user = mainMenu.user();
    user.name = me.name.value_or(QString());
    user.email = me.email;
    user.phone = me.phone.value_or(QString());
    user.avatarUrl = me.avatarUrl.value_or(QString());
    mainMenu.setUser(user);
    if (QPointer<UserDataController> &page = _openPage())
        page->_followStored(user);
}

// For a page opened with "Anna" while "Maria" was being stored, an untouched name field turns to
// "Maria". A field already changed to "Annette" keeps its text and, measured against the new
// baseline, still counts as unsaved.
void UserDataController::_followStored(const SignedInUser &user)
{
    if (nameController.text() == _initialName)
        onUsernameChanged(user.name, true);
    if (phoneController.text() == _initialPhone)
        onPhoneChanged(user.phone, true);
    // Replaced only after both comparisons, which need the old baseline to recognise untouched
    // fields.
    _initialName = user.name;
    _initialPhone = user.phone;
}

void UserDataController::showDeleteDialog()
{
    // The dialog may outlive this controller, so it gets a pointer that turns null instead of a
    // plain one.
    QPointer<UserDataController> controller(this);
    showKitDialog([controller] { return new DeleteAccountDialog(controller); });
}

QCoro::Task<> UserDataController::deleteAccount()
{
    // Taken before the first suspension: the controller may be gone when the sign-out returns, and
    // a guard could not be asked for then.
    const auto alive = aliveGuard();
    setIsDeleteLoading(true);
    try {
        co_await LogOut::logout();
    } catch (const std::exception &error) {
        qCInfo(lcMe).noquote() << QStringLiteral("sign-out failed: ") + QString::fromUtf8(error.what());
    }
    // Reached after a failed sign-out too, so the button does not stay in its loading state.
    if (alive())
        setIsDeleteLoading(false);
}

void UserDataController::setIsDeleteLoading(bool loading)
{
    isDeleteLoading = loading;
}
