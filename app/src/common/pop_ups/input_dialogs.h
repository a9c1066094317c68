#pragma once

#include "common/pop_ups/two_button_dialog.h"
#include "common/utils/input_type.h"
#include "common/utils/text_input_formatter.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>

class ClockTimer;
class DoneButtonSmall;
class EnterSubmitScope;
class StyledLabel;
class TextEditingController;

// Caps a whole number while the user types: an empty text stays, a text that is no 64-bit
// number is refused, a number above `max` becomes `max` with the caret at its end.
class MaxIntInputFormatter final : public TextInputFormatter {
public:
    explicit MaxIntInputFormatter(qint64 max)
        : _max(max)
    {
    }
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;

private:
    qint64 _max;
};

// Keeps the digits of the text and drops every other character; an edit that would drop a
// letter or a sign from a field of digits is refused, so a pasted "1e3" never becomes 13.
class DigitsOnlyInputFormatter final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;
};

// Asks for a whole number (at most 1000) with a hint; Enter always confirms. The text lives
// in the opener's controller; the dialog neither reads nor checks it.
class CustomDialogWithInput : public TwoButtonDialog {
    Q_OBJECT
public:
    CustomDialogWithInput(TwoButtonDialogParams params, const QString &hint, TextEditingController *controller,
                          InputType inputType = InputType::numberOnly, QWidget *parent = nullptr);
    QLineEdit *field() const { return _field; }

protected:
    void applyLoading() override;

private:
    QLineEdit *_field;
};

// The compact decimal field: 44 high, 12 px inside on the left; the first comma becomes a
// point and only the leading decimal part stays.
class SmallTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit SmallTextField(TextEditingController *controller, bool hasError = false, QWidget *parent = nullptr);
};

// Asks for a decimal value beside a unit label and confirms with the small done button;
// focuses its field 320 ms after it opens. Enter confirms unless loading.
class CustomDialogWithUserDataUnput : public DialogFrame {
    Q_OBJECT
public:
    struct Params {
        std::function<void()> onDone = {};
        QString doneLabel = {};
        QString title = {};
        QString description = {};
        QString unitLabel = {};
        bool isLoading = false;
        TextEditingController *controller = nullptr;
    };
    explicit CustomDialogWithUserDataUnput(Params params, QWidget *parent = nullptr);
    ~CustomDialogWithUserDataUnput() override;

    void setLoading(bool loading);
    SmallTextField *field() const { return _field; }
    DoneButtonSmall *doneButton() const { return _done; }
    EnterSubmitScope *enterScope() const { return _enter; }
    // Whether the on-screen keyboard was asked for after the focus (narrow windows only).
    bool requestedKeyboard() const { return _requestedKeyboard; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void focusField();

    Params _params;
    SmallTextField *_field;
    StyledLabel *_unit;
    DoneButtonSmall *_done;
    EnterSubmitScope *_enter;
    std::unique_ptr<ClockTimer> _focusTimer;
    bool _focusScheduled = false;
    bool _requestedKeyboard = false;
};
