/*
 * Keeps a member's phone and messenger link while they are edited and sends them through the staff
 * controller when they differ from what was last stored. Each value exists in up to three forms:
 * as typed, as sent and awaiting an answer (pending), and as last saved. Losing focus, leaving and
 * closing all lead to saveProfileIfChanged(), which starts save(); its answer moves the saved
 * values on. A sequence number tells the newest save from older ones, and a flag lets a leave wait
 * for the answer.
 */
#include "company_form/company_command_settings/employee_profile_mobile_page_controller.h"

#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/staff_rules.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QJsonObject>

// Takes the given staff controller or else the registered one. With neither, _staff stays null:
// canEdit() is then false, nothing is saved, and calling or writing does nothing.
EmployeeProfileMobilePageController::EmployeeProfileMobilePageController(CompanyCommandPageController *staff)
    : _staff(staff)
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (!_staff && registry.isRegistered<CompanyCommandPageController>())
        _staff = registry.find<CompanyCommandPageController>();
}

EmployeeProfileMobilePageController::~EmployeeProfileMobilePageController() = default;

bool EmployeeProfileMobilePageController::isMessengerLinkValid(const QString &link)
{
    return StaffRules::isMessengerLinkValid(link);
}

bool EmployeeProfileMobilePageController::canEdit() const
{
    return _staff && _staff->managesStaff();
}

// Fills the public fields from the route's arguments. It has to run before the page is built,
// because the page's constructor copies them into its widgets.
void EmployeeProfileMobilePageController::onInit()
{
    const Navigator *navigator = Navigator::instance();
    const QVariantMap arguments = navigator ? navigator->arguments() : QVariantMap();
    companyId = arguments.value(QStringLiteral("companyId")).toString();
    try {
        item = RoleCompanyEntry::fromJson(QJsonObject::fromVariantMap(arguments.value(QStringLiteral("item")).toMap()));
    } catch (const std::exception &) {
        // An entry that cannot be read becomes an empty one, so the page still opens, with blank
        // fields.
        item = {};
    }
    userId = StaffRules::userIdOf(item);
    phone = item.profile ? item.profile->phone.value_or(QString()) : QString();
    messengerLink = item.profile ? item.profile->chatUrl.value_or(QString()) : QString();
    // The comparison values are trimmed, as the typed ones are before each comparison. A stored "
    // 123 " counts as "123", so opening the page and leaving it sends nothing.
    _savedPhone = phone.trimmed();
    _savedMessengerLink = messengerLink.trimmed();
    updateActionAvailability();
}

void EmployeeProfileMobilePageController::onClose()
{
    // However the page goes, what was not sent yet is sent (unless the grower dropped it
    // after a failed save); a save in flight finishes on its own.
    if (!_dropped)
        saveProfileIfChanged();
}

// Hands the state of the edits to leaveSavingFirst() along with a callback for each way on. The
// test for unsent values repeats the conditions of saveProfileIfChanged(), so change the two
// together: otherwise a leave could wait for a save that does not start.
void EmployeeProfileMobilePageController::leave()
{
    const auto goBack = [] {
        if (Navigator *navigator = Navigator::instance())
            navigator->back();
    };
    QPointer<EmployeeProfileMobilePageController> self(this);
    leaveSavingFirst({.unsent = canEdit() && !userId.isEmpty() && isMessengerLinkValid(messengerLink.trimmed())
                             && (phone.trimmed() != _savedPhone || messengerLink.trimmed() != _savedMessengerLink),
                      .saving = _pendingPhone.has_value(),
                      .saveFailed = _saveFailed,
                      .leave = goBack,
                      .save = [self] {
                          // Set before the save starts, because save() reads this flag when the
                          // answer comes to decide whether to go on leaving.
                          self->_leaveWhenSaved = true;
                          self->saveProfileIfChanged();
                      },
                      .stay = [self] {
                          if (self)
                              self->_saveFailed = false;
                      },
                      .drop = [self, goBack] {
                          // Has to be set before going back: that closes the controller, and
                          // onClose() would otherwise send the dropped values.
                          if (self)
                              self->_dropped = true;
                          goBack();
                      },
                      .whileSaving = [self] { self->_leaveWhenSaved = true; }});
}

// Typing does not save; the new value waits until the focus leaves both fields or the page is
// left.
void EmployeeProfileMobilePageController::setPhone(const QString &text)
{
    phone = text;
    updateActionAvailability();
}

void EmployeeProfileMobilePageController::setMessengerLink(const QString &text)
{
    messengerLink = text;
    updateActionAvailability();
    updateMessengerValidationState();
}

void EmployeeProfileMobilePageController::setFocus(bool phoneHasFocus, bool messengerHasFocus)
{
    // Both flags are stored first, because the validation below reads the messenger one.
    _phoneHasFocus = phoneHasFocus;
    _messengerHasFocus = messengerHasFocus;
    updateMessengerValidationState();
    if (!phoneHasFocus && !messengerHasFocus)
        saveProfileIfChanged();
}

void EmployeeProfileMobilePageController::setAppBarScrolled(bool scrolled)
{
    // Scrolling reports every step; the observable is written when the answer changes, not on each
    // step.
    if (isAppBarScrolled.value() != scrolled)
        isAppBarScrolled = scrolled;
}

// Tests for non-blank text, not for a valid value. A malformed link therefore still enables
// writing, and writeEmployee() checks it on the click.
void EmployeeProfileMobilePageController::updateActionAvailability()
{
    canCall = !phone.trimmed().isEmpty();
    canWrite = !messengerLink.trimmed().isEmpty();
}

// No error is shown while the link is being typed, since a half-entered link is seldom valid; it
// appears once the field loses the focus.
void EmployeeProfileMobilePageController::updateMessengerValidationState()
{
    const bool error = !_messengerHasFocus && !isMessengerLinkValid(messengerLink);
    if (messengerValidationError.value() != error)
        messengerValidationError = error;
}

QCoro::Task<> EmployeeProfileMobilePageController::callEmployee()
{
    if (_staff)
        co_await _staff->openEmployeePhoneLink(phone);
}

// An invalid link is not opened; the error under the field is brought up to date instead.
QCoro::Task<> EmployeeProfileMobilePageController::writeEmployee()
{
    if (!isMessengerLinkValid(messengerLink)) {
        updateMessengerValidationState();
        co_return;
    }
    if (_staff)
        co_await _staff->openEmployeeMessengerLink(messengerLink);
}

// Sends the trimmed values if they are valid, changed and not already on their way. It may be
// called as often as wished: a repeat with the same values ends at one of the checks.
void EmployeeProfileMobilePageController::saveProfileIfChanged()
{
    if (userId.isEmpty() || !canEdit())
        return;
    const QString trimmedPhone = phone.trimmed();
    const QString trimmedLink = messengerLink.trimmed();
    // Phone and link go in one request, so an invalid link holds back a changed phone as well.
    if (!isMessengerLinkValid(trimmedLink)) {
        if (!isClosed())
            updateMessengerValidationState();
        return;
    }
    if (trimmedPhone == _savedPhone && trimmedLink == _savedMessengerLink)
        return;
    // An empty optional equals no string, not even an empty one, so with nothing pending this
    // check does not stop the clearing of a field.
    if (_pendingPhone == trimmedPhone && _pendingMessengerLink == trimmedLink)
        return;
    // Newer values replace the save in flight, since each request carries both fields in full.
    if (_saveCancelToken)
        _saveCancelToken->cancel(QStringLiteral("Employee profile mobile autosave restarted"));
    const CancelToken token;
    _saveCancelToken = token;
    _pendingPhone = trimmedPhone;
    _pendingMessengerLink = trimmedLink;
    // If save 1 is still running when save 2 starts, the counter stands at 2, and a late answer to
    // save 1 is recognised as old.
    const int sequence = ++_saveSequence;
    _saveFailed = false;
    launch(save(QPointer<EmployeeProfileMobilePageController>(this), _staff, token, sequence, companyId, userId,
                trimmedPhone, trimmedLink),
           QStringLiteral("save an employee's profile from the page"));
}

// Takes all it needs by value, so the coroutine can finish after the controller is destroyed. That
// is why self is tested again after the await before it is used.
QCoro::Task<> EmployeeProfileMobilePageController::save(QPointer<EmployeeProfileMobilePageController> self,
                                                        QPointer<CompanyCommandPageController> staff,
                                                        CancelToken token, int sequence, QString companyId,
                                                        QString userId, QString phone, QString link)
{
    if (!staff)
        co_return;
    // These copies are moved into the request; phone and link must stay intact for the comparisons
    // after the await.
    QString sentPhone = phone;
    QString sentLink = link;
    const std::optional<bool> answer =
        co_await staff->saveEmployeeProfile(token, std::move(sentLink), std::move(companyId), std::move(sentPhone),
                                            std::move(userId));
    if (self) {
        // A newer save may have put its own values here meanwhile; those must stay, or the same
        // values could be sent twice. The token below is guarded likewise, by the sequence number.
        if (self->_pendingPhone == phone && self->_pendingMessengerLink == link) {
            self->_pendingPhone.reset();
            self->_pendingMessengerLink.reset();
        }
        if (self->_saveSequence == sequence)
            self->_saveCancelToken.reset();
    }
    if (!answer)
        co_return; // superseded
    // The answer of a save sent while leaving is still told: the page has gone, the user has not.
    const bool current = !self || self->_saveSequence == sequence;
    if (!current)
        co_return;
    if (!*answer) {
        // The page stays with the values (a leave that waited for this save stays too).
        if (self) {
            // The saved values stay as they were, so the next loss of focus finds the same
            // difference and tries again.
            self->_saveFailed = true;
            self->_leaveWhenSaved = false;
        }
        showAnimatedContainer(false);
        co_return;
    }
    if (self) {
        // Records what was sent, not what the fields hold now. If "123" was sent and the user has
        // since typed "1234", the difference remains and is sent later.
        self->_savedPhone = phone;
        self->_savedMessengerLink = link;
    }
    // A leave that waited for this save goes on (and sends first what was typed meanwhile),
    // before the overlay takes the top of the navigation.
    if (self && !self->isClosed() && self->_leaveWhenSaved) {
        // Cleared before leave() is called, which may set it again to wait for newer values.
        self->_leaveWhenSaved = false;
        const Navigator *navigator = Navigator::instance();
        // leave() goes back from whatever route is on top, so it runs only while this page is the
        // current one; otherwise it would close another page.
        if (navigator && navigator->currentRoute() == RouteName::employeeProfileMobilePage)
            self->leave();
    }
    showAnimatedContainerWithText(translate(QStringLiteral("changes_saved_2")));
}
