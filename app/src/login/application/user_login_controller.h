#pragma once

#include "platform/controllers/controller.h"

#include <QJsonObject>
#include <QString>

// The e-mail and code of a sign-in as one record; registered with the e-mail page.
class UserLoginController : public Controller {
    Q_OBJECT
public:
    QString email;
    QString code;

    QJsonObject toJson() const { return {{QStringLiteral("email"), email}, {QStringLiteral("code"), code}}; }
};
