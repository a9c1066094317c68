#pragma once

#include "common/pop_ups/dialog_frame.h"
#include "platform/state/effect.h"

#include <QPointer>

class KitButton;
class QLabel;
class UserDataController;

// The account-deletion confirmation: the header with the user's e-mail, the text on what
// happens to the data with the link to the support chat, and Cancel / Delete. A tap on the
// dialog beside its buttons and its link closes it.
class DeleteAccountBaseDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit DeleteAccountBaseDialog(QPointer<UserDataController> controller, QWidget *parent = nullptr);

    KitButton *cancelButton() const { return _cancel; }
    KitButton *deleteButton() const { return _delete; }
    QLabel *description() const { return _description; }
    void setLoading(bool loading);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<UserDataController> _controller;
    KitButton *_cancel;
    KitButton *_delete;
    QLabel *_description;
};

// The dialog as the page opens it: rebuilt with the controller's deletion state.
class DeleteAccountDialog : public DeleteAccountBaseDialog {
    Q_OBJECT
public:
    explicit DeleteAccountDialog(QPointer<UserDataController> controller, QWidget *parent = nullptr);

private:
    Effect _effect;
};
