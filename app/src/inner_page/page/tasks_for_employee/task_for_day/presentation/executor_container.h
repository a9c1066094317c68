#pragma once

#include "common/models/company_user_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class TaskForDayPageController;

// The executor of a row: the avatar and name from the user cache (a placeholder while it
// looks the user up, once per container) and, for everybody but an employee, the support
// icon. The name, the avatar and the icon open the contact dialog, for every role.
class ExecutorContainer : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int gap = 4;                // avatar to name
        int supportLeft = 4;        // support icon insets
        int supportRight = 0;
        bool expand = false;        // the name takes the free width
    };
    ExecutorContainer(TaskForDayPageController &controller, std::optional<QString> assigneeId,
                      std::optional<QString> subtitle, Look look, QWidget *parent = nullptr);

    QString shownName() const { return _name; }
    bool showsSupportIcon() const { return _support != nullptr; }
    void setSubtitle(const std::optional<QString> &subtitle);
    void openContact();

private:
    QCoro::Task<> load();
    void showIdentity();

    QPointer<TaskForDayPageController> _controller;
    std::optional<QString> _assigneeId;
    std::optional<QString> _subtitle;
    Look _look;
    bool _loaded = false;
    std::optional<AdditionalUserDataShort> _user;
    QString _name = QStringLiteral("—");
    QWidget *_support = nullptr;
};
