#pragma once

#include "common/models/company_user_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class OverlayEntry;
class QVBoxLayout;

// How to reach a task's executor: the phone and the messenger link of the company's staff
// profile, loaded once per opening. Any failure reads as a profile without contacts. Calls
// and messenger addresses are parsed and pass the link policy; one the platform refuses
// shows the failure overlay and the dialog stays.
class ContactEmployeeDialogBody : public QWidget {
    Q_OBJECT
public:
    // `relayout` places the dialog again once the profile changed its height.
    ContactEmployeeDialogBody(QString companyId, QString userId, const QString &name, std::function<void()> close,
                              std::function<void()> relayout = {}, QWidget *parent = nullptr);

    // "tel:" with the trimmed number; none for an empty number or one the policy refuses.
    static std::optional<QUrl> phoneAddress(const QString &phone);
    // The link with "https://" in front unless it names http or https (any case).
    static QString messengerAddress(const QString &link);

    static QCoro::Task<> openPhone(QString phone);
    static QCoro::Task<> openMessenger(QString link);

private:
    QCoro::Task<> load();
    void showProfile(const std::optional<CompanyStaffProfile> &profile);

    QString _companyId;
    QString _userId;
    std::function<void()> _close;
    std::function<void()> _relayout;
    QVBoxLayout *_content = nullptr;
};

// Opens the dialog when both ids are known; none otherwise.
OverlayEntry *showContactEmployeeDialog(const QString &companyId, const QString &userId, const QString &name);
