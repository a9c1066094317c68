#pragma once

#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QProperty>

#include <chrono>
#include <memory>
#include <optional>

class ClockTimer;
class CompanyCommandPageController;

// The profile dialog's saving of a member's phone and messenger link: 700 ms after the last
// edit the trimmed values are sent unless they are the stored ones or the link breaks the
// rule; only the newest save may change the state; a failure stays "not saved" until the
// next edit or a retry, which sends the same values. Leaving the dialog with values not
// stored saves them first, and the dialog closes once they are; after a failed save leaving
// asks first. However the dialog goes, a pending edit is sent at once and a save in flight
// finishes: its result still reaches the staff list.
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
    // The dialog closes: a pending edit is sent now (unless the grower chose to leave without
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
    void startSave();
    static QCoro::Task<> save(QPointer<EmployeeProfileAutosave> self, QPointer<CompanyCommandPageController> staff,
                              CancelToken token, int sequence, QString companyId, QString userId, QString phone,
                              QString chatUrl);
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
    int _sequence = 0;
    std::optional<CancelToken> _token;
    std::unique_ptr<ClockTimer> _debounce;
    std::unique_ptr<ClockTimer> _savedTimer;
};
