#pragma once

#include "common/models/company_user_model.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

// The author row of the wide task form: the label and a framed box with the author's avatar
// and name from the user cache, a placeholder while the user is looked up, and a grey dash
// when nobody or nobody with a name is found.
class AddTaskAuthorWidget : public QWidget {
    Q_OBJECT
public:
    explicit AddTaskAuthorWidget(QString userId, QWidget *parent = nullptr);

    // The name shown, "—" when there is none; empty while the user is looked up.
    QString shownName() const { return _shownName; }
    bool isLoading() const { return _loading; }

private:
    QCoro::Task<> load();
    void show(const std::optional<AdditionalUserDataShort> &user);

    QString _userId;
    QWidget *_box;
    QString _shownName;
    bool _loading = false;
};
