#pragma once

#include "common/pop_ups/dialog_frame.h"

#include <functional>

class KitButton;

// What the one-button dialogs are built from. The button does not close the dialog by
// itself: onPressed decides. None of them reacts to Enter; the cross and a tap in the
// column outside the card close the topmost route.
struct OneButtonDialogParams {
    std::function<void()> onPressed = {};
    QString buttonLabel = {};
    // Every opener passes false; given true, the button loads.
    bool isLoading = false;
    // The height of the space under the button row.
    int bottomSpacer = 18;
};

class OneButtonDialog : public DialogFrame {
    Q_OBJECT
public:
    KitButton *button() const { return _button; }
    QWidget *header() const { return _header; }

protected:
    enum class ButtonWidth { Full, Third };
    struct Layout {
        QWidget *header = nullptr;
        KitButton *button = nullptr;
        int rowHeight = 48;
        int rowSides = 18;
        ButtonWidth buttonWidth = ButtonWidth::Full;
        int cardTop = 18;
        int bottomSpacer = 18;
        bool borderedCard = false;
    };
    OneButtonDialog(Options frame, QWidget *parent);
    void build(Layout layout);

private:
    KitButton *_button = nullptr;
    QWidget *_header = nullptr;
};

// The most used member: a full-width white button in a row 48 high.
class OneButtonCustomDialogWithWhiteButton : public OneButtonDialog {
    Q_OBJECT
public:
    OneButtonCustomDialogWithWhiteButton(OneButtonDialogParams params, QWidget *header, QWidget *parent = nullptr);
};

// A white button a third of the row wide at the left, row 44 high; the wide-window header.
class OneButtonCustomDialogWithWhiteSmallButton : public OneButtonDialog {
    Q_OBJECT
public:
    OneButtonCustomDialogWithWhiteSmallButton(OneButtonDialogParams params, QWidget *header,
                                              QWidget *parent = nullptr);
};

// The 640-wide member with any header component and 24 of space around.
class OneButtonCustomDialogWithWhiteButtonLarge : public OneButtonDialog {
    Q_OBJECT
public:
    OneButtonCustomDialogWithWhiteButtonLarge(OneButtonDialogParams params, QWidget *header,
                                              QWidget *parent = nullptr);
};

// A black button in a bordered card with corners of 8.
class OneButtonCustomDialogWithBlackButton : public OneButtonDialog {
    Q_OBJECT
public:
    OneButtonCustomDialogWithBlackButton(OneButtonDialogParams params, const QString &title,
                                         const QString &description, QWidget *parent = nullptr);
};

// The two-line purple button (label over additionalText) in a bordered card.
class OneButtonCustomDialogWithDoneButton : public OneButtonDialog {
    Q_OBJECT
public:
    OneButtonCustomDialogWithDoneButton(OneButtonDialogParams params, const QString &additionalText,
                                        const QString &title, const QString &description, QWidget *parent = nullptr);
};
