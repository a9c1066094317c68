#pragma once

#include "common/styles/text_style.h"
#include "common/utils/text_input_formatter.h"

class QLineEdit;
class QWidget;

// The kinds of on-screen keyboard the callers ask for; on a desktop they only tell the
// input method what is typed.
enum class KeyboardType { text, number, numberWithDecimal, phone, emailAddress, datetime };

void applyKeyboardType(QWidget *editor, KeyboardType type);

// The look every field's editor shares: no frame or background of its own (the frame
// paints them), the text in `style`, the hint in grey, a black one-pixel cursor.
void styleFieldEditor(QWidget *editor, const TextStyle &style);

// The field's text style: black, 14 px, light.
TextStyle fieldTextStyle();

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
