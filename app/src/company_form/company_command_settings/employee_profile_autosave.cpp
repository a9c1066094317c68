#include "company_form/company_command_settings/employee_profile_autosave.h"

#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/staff_rules.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"

EmployeeProfileAutosave::EmployeeProfileAutosave(CompanyCommandPageController *staff, QString companyId,
                                                 QString userId, QString phone, QString chatUrl, QObject *parent)
    : QObject(parent)
    , _staff(staff)
    , _companyId(std::move(companyId))
    , _userId(std::move(userId))
    , _phone(std::move(phone))
    , _chatUrl(std::move(chatUrl))
    , _savedPhone(_phone.trimmed())
    , _savedChatUrl(_chatUrl.trimmed())
{
}

// A save in flight is not cancelled: it finishes on its own and updates the staff list.
EmployeeProfileAutosave::~EmployeeProfileAutosave() = default;

void EmployeeProfileAutosave::fieldsChanged(const QString &phone, const QString &chatUrl)
{
    if (_closing || _userId.isEmpty())
        return;
    _phone = phone;
    _chatUrl = chatUrl;
    _savedTimer.reset();
    isSaved = false;
    hasSaveError = false;
    updateLinkError();
    _debounce = Clock::instance().startSingleShot(debounce, [this] { startSave(); });
}

bool EmployeeProfileAutosave::hasPendingEdit() const
{
    return _debounce && _debounce->isActive();
}

bool EmployeeProfileAutosave::hasUnsentValues() const
{
    return !_userId.isEmpty() && _staff && _staff->managesStaff() && StaffRules::isMessengerLinkValid(_chatUrl.trimmed())
        && (_phone.trimmed() != _savedPhone || _chatUrl.trimmed() != _savedChatUrl);
}

void EmployeeProfileAutosave::leave()
{
    if (_closing)
        return;
    const QPointer<EmployeeProfileAutosave> self(this);
    leaveSavingFirst({.unsent = hasUnsentValues(),
                      .saving = isSaving.value(),
                      .saveFailed = _saveFailed,
                      .leave = [self] { emit self->readyToClose(); },
                      .save = [self] {
                          self->_leaveWhenSaved = true;
                          self->retry();
                      },
                      .stay = [self] {
                          if (self)
                              self->_saveFailed = false;
                      },
                      .drop = [self] {
                          if (!self)
                              return;
                          self->_dropped = true;
                          emit self->readyToClose();
                      },
                      .whileSaving = [self] { self->_leaveWhenSaved = true; }});
}

void EmployeeProfileAutosave::linkFocusChanged(bool hasFocus)
{
    _linkHasFocus = hasFocus;
    updateLinkError();
}

void EmployeeProfileAutosave::retry()
{
    _debounce.reset();
    startSave();
}

void EmployeeProfileAutosave::close()
{
    if (_closing)
        return;
    const bool pending = hasPendingEdit();
    _debounce.reset();
    if (pending && !_dropped)
        startSave();
    _closing = true;
}

void EmployeeProfileAutosave::updateLinkError()
{
    const bool error = !_linkHasFocus && !StaffRules::isMessengerLinkValid(_chatUrl);
    if (showChatUrlError.value() != error)
        showChatUrlError = error;
}

void EmployeeProfileAutosave::startSave()
{
    if (_userId.isEmpty() || !_staff || !_staff->managesStaff())
        return;
    const QString phone = _phone.trimmed();
    const QString chatUrl = _chatUrl.trimmed();
    if (!StaffRules::isMessengerLinkValid(chatUrl)) {
        updateLinkError();
        return;
    }
    if (phone == _savedPhone && chatUrl == _savedChatUrl)
        return;
    // Only a newer save supersedes one in flight.
    if (_token)
        _token->cancel(QStringLiteral("Employee profile autosave restarted"));
    const CancelToken token;
    _token = token;
    const int sequence = ++_sequence;
    _saveFailed = false;
    _savedTimer.reset();
    isSaving = true;
    isSaved = false;
    hasSaveError = false;
    launch(save(QPointer<EmployeeProfileAutosave>(this), _staff, token, sequence, _companyId, _userId, phone, chatUrl),
           QStringLiteral("save an employee's profile"));
}

QCoro::Task<> EmployeeProfileAutosave::save(QPointer<EmployeeProfileAutosave> self,
                                            QPointer<CompanyCommandPageController> staff, CancelToken token,
                                            int sequence, QString companyId, QString userId, QString phone,
                                            QString chatUrl)
{
    if (!staff)
        co_return;
    // Everything the request needs travels by value: the dialog may be gone when it answers.
    QString sentPhone = phone;
    QString sentChatUrl = chatUrl;
    const std::optional<bool> answer = co_await staff->saveEmployeeProfile(
        token, std::move(sentChatUrl), std::move(companyId), std::move(sentPhone), std::move(userId));
    if (!self)
        co_return;
    const bool stillMine = self->_token && self->_sequence == sequence;
    if (stillMine)
        self->_token.reset();
    if (self->_sequence != sequence || !answer)
        co_return; // a newer save, or the cancellation, owns the state
    if (*answer) {
        self->_savedPhone = phone;
        self->_savedChatUrl = chatUrl;
        self->showSaved();
        // A leave that waited for this save goes on (and sends first what was typed meanwhile).
        if (std::exchange(self->_leaveWhenSaved, false))
            self->leave();
    } else {
        // The dialog stays with the values (a leave that waited for this save stays too).
        self->isSaving = false;
        self->hasSaveError = true;
        self->_saveFailed = true;
        self->_leaveWhenSaved = false;
    }
}

void EmployeeProfileAutosave::showSaved()
{
    isSaving = false;
    hasSaveError = false;
    isSaved = true;
    _savedTimer = Clock::instance().startSingleShot(savedBadge, [this] { isSaved = false; });
}
