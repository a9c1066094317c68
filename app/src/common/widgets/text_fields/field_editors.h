#pragma once

#include "common/styles/text_style.h"
#include "common/utils/text_input_formatter.h"

#include <QList>

#include <functional>
#include <memory>

class QLineEdit;
class QWidget;
class StyledLabel;
class TextEditingController;

// The kinds of on-screen keyboard the callers ask for; on a desktop they only tell the
// input method what is typed.
enum class KeyboardType { text, number, numberWithDecimal, phone, emailAddress, datetime };

void applyKeyboardType(QWidget *editor, KeyboardType type);

// The look every field's editor shares: no frame or background of its own (the frame
// paints them), the text in `style`, the hint in grey, a black one-pixel cursor.
void styleFieldEditor(QWidget *editor, const TextStyle &style);

// The field's text style: black, 14 px, light.
TextStyle fieldTextStyle();

// Binds a field to its opener's controller, both ways; nothing without a controller.
void bindToController(QLineEdit *field, TextEditingController *controller);

// Runs the formatters on the user's edits, keeps the editor and the caller's controller in
// step, and then reports each edit's resulting text (never the caller's own changes).
void connectFieldEditor(QLineEdit *editor, TextEditingController *controller,
                        const QList<std::shared_ptr<const TextInputFormatter>> &formatters,
                        std::function<void(const QString &)> onChanged);

// The caption above a field, in the field's text style.
StyledLabel *fieldTitle(const QString &text);

// Refuses an edit that would make the text longer than the limit.
class LengthLimitingTextInputFormatter final : public TextInputFormatter {
public:
    explicit LengthLimitingTextInputFormatter(int maxLength)
        : _maxLength(maxLength)
    {
    }
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;

private:
    int _maxLength;
};
