#pragma once

#include "common/pop_ups/confirmation_dialogs.h"
#include "platform/state/effect.h"

#include <QPointer>

class MainProfilePageController;

// The sign-out confirmation: Cancel, or Log out, which closes the dialog and then ends the
// session. Its red button loads while a sign-out runs.
class LogOutDialog : public RedButtonCustomDialog {
    Q_OBJECT
public:
    LogOutDialog(const QString &userEmail, QPointer<MainProfilePageController> controller, QWidget *parent = nullptr);

private:
    Effect _effect;
};
