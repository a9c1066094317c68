#pragma once

#include "platform/async/save_lane.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class ClockTimer;
class CompanyCommandPageController;

// The phone and messenger link of a member as one profile save sends them (trimmed).
struct EmployeeProfileValues {
    QString phone;
    QString chatUrl;
    friend bool operator==(const EmployeeProfileValues &, const EmployeeProfileValues &) = default;
};

// True when stored, false when refused or failed, nothing when the staff page went first.
using EmployeeProfileLane = SaveLane<EmployeeProfileValues, std::optional<bool>>;

// The profile dialog's saving of a member's phone and messenger link, on the member's save
// lane kept by the staff page: 700 ms after the last edit the trimmed values are sent unless
// they are the stored ones or the link breaks the rule; one save at a time, an edit made
// meanwhile waits behind it and follows its reply. A failure stays "not saved" until the
// next edit or a retry, which sends the same values. Leaving the dialog with values not
// stored saves them first, and the dialog closes once they are; after a failed save leaving
// asks first. However the dialog goes, a waiting edit is sent at once and a save in flight
// finishes: its result still reaches the staff list, and a dialog opened again on the member
// joins the saves still running.
class EmployeeProfileAutosave : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds debounce{700};
    static constexpr std::chrono::milliseconds savedBadge{2000};

    EmployeeProfileAutosave(CompanyCommandPageController *staff, QString companyId, QString userId, QString phone,
                            QString chatUrl, QObject *parent = nullptr);
    ~EmployeeProfileAutosave() override;

    QProperty<bool> isSaving{false};
    QProperty<bool> isSaved{false};
    QProperty<bool> hasSaveError{false};
    // The link field shows its error (only while it does not have the focus).
    QProperty<bool> showChatUrlError{false};

    // Every edit of either field, with both texts as they stand.
    void fieldsChanged(const QString &phone, const QString &chatUrl);
    // The link field gained or lost the focus.
    void linkFocusChanged(bool hasFocus);
    // The header's "retry": the save at once.
    void retry();
    // The grower leaves the dialog (its cross, a tap beside the card): see the class comment.
    // `readyToClose` comes when the dialog may go.
    void leave();
    // The dialog closes: a waiting edit is sent now (unless the grower chose to leave without
    // it); later edits are ignored.
    void close();
    bool isClosing() const { return _closing; }
    bool hasPendingEdit() const;
    // Values typed that are not stored and can be sent.
    bool hasUnsentValues() const;

signals:
    void readyToClose();

private:
    void updateLinkError();
    // The values as they stand, when they can and need be sent.
    std::optional<EmployeeProfileValues> valuesToSend() const;
    void answered(const EmployeeProfileValues &sent, const std::optional<bool> &reply, bool newerWaiting);
    void showSaved();

    QPointer<CompanyCommandPageController> _staff;
    QString _companyId;
    QString _userId;
    QString _phone;
    QString _chatUrl;
    QString _savedPhone;
    QString _savedChatUrl;
    bool _linkHasFocus = false;
    bool _closing = false;
    // The latest save did not store the values (and the grower has not chosen to stay since).
    bool _saveFailed = false;
    // Leaving waits for the running save: the dialog goes once the values are stored.
    bool _leaveWhenSaved = false;
    // The grower chose to leave without the values: closing sends nothing.
    bool _dropped = false;
    std::shared_ptr<EmployeeProfileLane> _lane;
    std::unique_ptr<ClockTimer> _savedTimer;
};
