#pragma once

#include "common/models/company_user_model.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QPointer>
#include <QProperty>

#include <optional>

class CompanyCommandPageController;

// The member's profile as a page (narrow windows, "/employeeProfileMobilePage"): it saves
// the phone and messenger link when neither field has the focus any more, and when the
// page is left with changes not yet sent. A failed save shows the failure overlay; the same
// values go again at the next focus loss. Leaving with changes not yet stored saves them
// first and closes the page once they are; after a failed save it asks before they are dropped.
class EmployeeProfileMobilePageController : public Controller {
    Q_OBJECT
public:
    // The staff page lies underneath; without one given it is looked up in the registry.
    explicit EmployeeProfileMobilePageController(CompanyCommandPageController *staff = nullptr);
    ~EmployeeProfileMobilePageController() override;

    QProperty<bool> canCall{false};
    QProperty<bool> canWrite{false};
    QProperty<bool> isAppBarScrolled{false};
    QProperty<bool> messengerValidationError{false};

    QString companyId;
    RoleCompanyEntry item;
    QString userId;
    QString phone;
    QString messengerLink;

    static bool isMessengerLinkValid(const QString &link);
    // Only a viewer who manages the staff edits the contacts.
    bool canEdit() const;
    bool hasMessengerValidationError() const { return messengerValidationError.value(); }

    // The fields report their texts and their focus.
    void setPhone(const QString &text);
    void setMessengerLink(const QString &text);
    void setFocus(bool phoneHasFocus, bool messengerHasFocus);
    void setAppBarScrolled(bool scrolled);

    QCoro::Task<> callEmployee();
    QCoro::Task<> writeEmployee();
    // Sends the trimmed values unless stored already or on their way; nothing for an
    // invalid link.
    void saveProfileIfChanged();
    // The page's back control (see the class comment).
    void leave();

protected:
    void onInit() override;
    void onClose() override;

private:
    void updateActionAvailability();
    void updateMessengerValidationState();
    static QCoro::Task<> save(QPointer<EmployeeProfileMobilePageController> self,
                              QPointer<CompanyCommandPageController> staff, CancelToken token, int sequence,
                              QString companyId, QString userId, QString phone, QString link);

    QPointer<CompanyCommandPageController> _staff;
    bool _phoneHasFocus = false;
    bool _messengerHasFocus = false;
    QString _savedPhone;
    QString _savedMessengerLink;
    std::optional<QString> _pendingPhone;
    std::optional<QString> _pendingMessengerLink;
    std::optional<CancelToken> _saveCancelToken;
    int _saveSequence = 0;
    // The latest save did not store the values.
    bool _saveFailed = false;
    // Leaving waits for the running save: it closes the page once the values are stored.
    bool _leaveWhenSaved = false;
    // The grower chose to leave without the values: closing sends nothing.
    bool _dropped = false;
};
