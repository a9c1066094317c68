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
// next edit or a retry, which sends the same values. Closing sends a pending edit at once
// and leaves a save in flight to finish: its result still reaches the staff list.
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
    // The dialog closes: a pending edit is sent now; later edits are ignored.
    void close();
    bool isClosing() const { return _closing; }
    bool hasPendingEdit() const;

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
    int _sequence = 0;
    std::optional<CancelToken> _token;
    std::unique_ptr<ClockTimer> _debounce;
    std::unique_ptr<ClockTimer> _savedTimer;
};
