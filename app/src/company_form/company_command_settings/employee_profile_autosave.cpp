#include "company_form/company_command_settings/employee_profile_autosave.h"

#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/staff_rules.h"
#include "platform/async/clock.h"

namespace {

// One profile request. Everything it needs travels by value: the dialog may be gone when it
// answers, and the staff page too.
QCoro::Task<std::optional<bool>> sendProfile(QPointer<CompanyCommandPageController> staff, QString companyId,
                                             QString userId, EmployeeProfileValues values)
{
    if (!staff)
        co_return std::nullopt;
    const std::optional<bool> answer = co_await staff->saveEmployeeProfile(
        CancelToken(), std::move(values.chatUrl), std::move(companyId), std::move(values.phone), std::move(userId));
    co_return answer;
}

} // namespace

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
    if (!staff || _userId.isEmpty())
        return;
    // The staff page keeps the member's lane: a dialog opened again joins its saves.
    _lane = staff->profileSaveLanes().lane<EmployeeProfileLane>(_companyId + u'/' + _userId, [&] {
        EmployeeProfileLane::Road road;
        road.send = [page = _staff, company = _companyId, user = _userId](EmployeeProfileValues values) {
            return sendProfile(page, company, user, std::move(values));
        };
        road.stored = [](const std::optional<bool> &reply) { return reply.value_or(false); };
        road.owner = staff;
        return EmployeeProfileLane::create(debounce, std::move(road), QStringLiteral("save an employee's profile"));
    });
    _lane->watch(this, {.started =
                            [this](const EmployeeProfileValues &) {
                                _saveFailed = false;
                                _savedTimer.reset();
                                isSaving = true;
                                isSaved = false;
                                hasSaveError = false;
                            },
                        .answered = [this](const EmployeeProfileValues &sent, const std::optional<bool> &reply,
                                           bool newerWaiting) { answered(sent, reply, newerWaiting); }});
    isSaving = _lane->isSending();
}

// A save in flight is not cancelled: it finishes on its own and updates the staff list.
EmployeeProfileAutosave::~EmployeeProfileAutosave()
{
    close();
}

void EmployeeProfileAutosave::fieldsChanged(const QString &phone, const QString &chatUrl)
{
    if (_closing || !_lane)
        return;
    _phone = phone;
    _chatUrl = chatUrl;
    _savedTimer.reset();
    isSaved = false;
    hasSaveError = false;
    updateLinkError();
    if (const std::optional<EmployeeProfileValues> values = valuesToSend()) {
        _lane->edit(*values);
        return;
    }
    _lane->discard();
    if (!_lane->isBusy())
        isSaving = false;
}

std::optional<EmployeeProfileValues> EmployeeProfileAutosave::valuesToSend() const
{
    if (!_lane || !_staff || !_staff->managesStaff())
        return std::nullopt;
    EmployeeProfileValues values{_phone.trimmed(), _chatUrl.trimmed()};
    if (!StaffRules::isMessengerLinkValid(values.chatUrl))
        return std::nullopt;
    // The stored values need no save, unless one in flight carries others: the backend must
    // end with what the fields show.
    if (values.phone == _savedPhone && values.chatUrl == _savedChatUrl && !_lane->isSending())
        return std::nullopt;
    return values;
}

bool EmployeeProfileAutosave::hasPendingEdit() const
{
    return _lane && _lane->isDebouncing();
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
    if (const std::optional<EmployeeProfileValues> values = valuesToSend())
        _lane->editNow(*values);
    else
        updateLinkError();
}

void EmployeeProfileAutosave::close()
{
    if (_closing)
        return;
    _closing = true;
    if (!_lane)
        return;
    if (_dropped)
        _lane->discard();
    // What still waits is sent now; the staff page hears the replies from here on.
    _lane->handOver();
    _lane.reset();
}

void EmployeeProfileAutosave::updateLinkError()
{
    const bool error = !_linkHasFocus && !StaffRules::isMessengerLinkValid(_chatUrl);
    if (showChatUrlError.value() != error)
        showChatUrlError = error;
}

void EmployeeProfileAutosave::answered(const EmployeeProfileValues &sent, const std::optional<bool> &reply,
                                       bool newerWaiting)
{
    if (!reply)
        return; // the staff page went
    if (*reply) {
        _savedPhone = sent.phone;
        _savedChatUrl = sent.chatUrl;
    }
    // An edit made since waits behind this save: its own reply decides the state.
    if (newerWaiting)
        return;
    if (*reply) {
        showSaved();
        // A leave that waited for this save goes on (and sends first what was typed meanwhile).
        if (std::exchange(_leaveWhenSaved, false))
            leave();
        return;
    }
    // The dialog stays with the values (a leave that waited for this save stays too).
    isSaving = false;
    hasSaveError = true;
    _saveFailed = true;
    _leaveWhenSaved = false;
}

void EmployeeProfileAutosave::showSaved()
{
    isSaving = false;
    hasSaveError = false;
    isSaved = true;
    _savedTimer = Clock::instance().startSingleShot(savedBadge, [this] { isSaved = false; });
}
