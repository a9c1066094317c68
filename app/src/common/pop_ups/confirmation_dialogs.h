#pragma once

#include "common/pop_ups/two_button_dialog.h"

// The confirmation dialogs: two buttons in the standard frame, width 560. The table of
// what differs between them is in docs/ui-kit.md.

// Red confirming button that loads while isLoading; Enter confirms unless loading; closes
// through onClose when given (an overlay entry), else the topmost route.
class AlertButtonCustomDialog : public TwoButtonDialog {
    Q_OBJECT
public:
    explicit AlertButtonCustomDialog(TwoButtonDialogParams params, QWidget *parent = nullptr);

protected:
    void applyLoading() override;
};

// As AlertButtonCustomDialog, always closing the topmost route.
class RedButtonCustomDialog : public AlertButtonCustomDialog {
    Q_OBJECT
public:
    explicit RedButtonCustomDialog(TwoButtonDialogParams params, QWidget *parent = nullptr);
};

// Only a title above the buttons; the red button never loads and Enter always confirms.
class RedButtonCustomDialogNoBody : public TwoButtonDialog {
    Q_OBJECT
public:
    explicit RedButtonCustomDialogNoBody(TwoButtonDialogParams params, QWidget *parent = nullptr);

protected:
    void applyLoading() override {}
};

// Done purple confirming button that loads while isLoading; the cancelling button loads
// while cancelLoading, or with isLoading when that is absent.
class PurpleButtonCustomDialog : public TwoButtonDialog {
    Q_OBJECT
public:
    explicit PurpleButtonCustomDialog(TwoButtonDialogParams params, QWidget *parent = nullptr);

protected:
    void applyLoading() override;
};

// Lavender confirming button and the opener's steps between header and buttons; while
// loading the cancelling button keeps its label but takes no taps. Closes through onClose.
class PurpleButtonCustomDialogAddionalText : public TwoButtonDialog {
    Q_OBJECT
public:
    explicit PurpleButtonCustomDialogAddionalText(TwoButtonDialogParams params, QWidget *parent = nullptr);

protected:
    void applyLoading() override;
};

// Done purple confirming button, row 48 high; Enter always confirms. Its openers never
// pass a loading flag; given one, the confirming button loads.
class CustomDialog : public TwoButtonDialog {
    Q_OBJECT
public:
    explicit CustomDialog(TwoButtonDialogParams params, QWidget *parent = nullptr);

protected:
    CustomDialog(TwoButtonDialogParams params, int rowHeight, QWidget *parent);
    void applyLoading() override;
};

// CustomDialog with a row 44 high.
class CustomDialogDoneAndWhite : public CustomDialog {
    Q_OBJECT
public:
    explicit CustomDialogDoneAndWhite(TwoButtonDialogParams params, QWidget *parent = nullptr);
};

// A black primary button above a white secondary one, both full width; no Enter.
class VerticalButtonPopUp : public TwoButtonDialog {
    Q_OBJECT
public:
    struct Params {
        std::function<void()> onPrimary = {};
        std::function<void()> onSecondary = {};
        QString primaryLabel = {};
        QString secondaryLabel = {};
        QString title = {};
        QString description = {};
        bool isLoading = false;
    };
    explicit VerticalButtonPopUp(Params params, QWidget *parent = nullptr);

protected:
    void applyLoading() override {}
};
