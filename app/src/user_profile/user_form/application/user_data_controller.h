#pragma once

#include "common/domain/me/me_repository.h"
#include "common/models/universal_file.h"
#include "common/widgets/text/text_editing_controller.h"
#include "platform/controllers/controller.h"

#include <QPointer>
#include <QProperty>
#include <QString>

#include <optional>

struct SignedInUser;

struct Me;

// The user's own data: name, phone number and avatar, saved to the backend; the e-mail is
// shown only. A save runs on by itself: should the page and this controller go before it
// ends, its result still reaches the main menu and its overlay shows.
class UserDataController : public Controller {
    Q_OBJECT
public:
    UserDataController();
    explicit UserDataController(MeRepository repository);
    ~UserDataController() override;

    // The texts last reported by the fields.
    QString userName;
    QString userPhone;
    QProperty<QString> email;
    // The picture picked as the new avatar, until it is saved.
    std::optional<UniversalFile> selectedAvatarFile;
    QProperty<bool> isImageSelected{false};
    QProperty<bool> isLoading{false};
    QProperty<bool> isDeleteLoading{false};
    // The last save could not store what was typed (or could not be sent, offline); a wide
    // page then asks before it is left with the edit.
    bool saveFailed = false;

    TextEditingController emailController;
    TextEditingController nameController;
    TextEditingController phoneController;

    // With updateController the field shows the text too.
    void onUsernameChanged(const QString &text, bool updateController = false);
    void onPhoneChanged(const QString &text, bool updateController = false);
    void onEmailChanged(const QString &text, bool updateController = false);
    void setImageSelected(bool selected);

    // The name or the phone differs from the opening values (surrounding blanks aside), or
    // a picture was picked.
    bool hasUnsavedChanges() const;

    // Offline: the no-internet dialog and nothing is sent. Otherwise the save starts and
    // runs on by itself; when it has stored everything it closes the page it started on.
    void trySubmit();
    // The avatar first when one was picked (the data are not sent when it fails), then
    // the name and phone number.
    void updateAdditionalDataRequest();
    // The saved user into the main menu, when it is registered, and into the fields of the
    // page open now that were not typed in since it opened (a page opened again while the
    // save ran took the user before it was stored).
    static void updateUserData(const Me &me);

    void showDeleteDialog();
    // Signs out; no request about the account reaches the backend.
    QCoro::Task<> deleteAccount();
    void setIsDeleteLoading(bool loading);

protected:
    void onInit() override;

private:
    struct SaveRun;
    static QCoro::Task<> _runSave(SaveRun run);
    static QCoro::Task<bool> patchUserAvatar(SaveRun &run);
    static QCoro::Task<> patchUserAdditionalData(SaveRun &run);
    // The save is over; a stored one closes the page it was started from. A failed one leaves
    // the page and what was typed on it, so the next press sends it again.
    static void _finish(SaveRun &run, bool stored);
    // The page open now, the newest one opened.
    static QPointer<UserDataController> &_openPage();
    void _followStored(const SignedInUser &user);

    QString _initialName;
    QString _initialPhone;
    MeRepository _meRepository;
};
