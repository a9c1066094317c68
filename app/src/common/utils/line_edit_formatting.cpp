/*
 * Filters what the user types into a QLineEdit. The other signals keep _lastValue equal to the
 * field's state, so an edit can be compared with what preceded it. On an edit, every formatter
 * gets that same earlier value, together with the output of the formatter before it.
 */
#include "common/utils/line_edit_formatting.h"

#include <QLineEdit>

LineEditFormatting *LineEditFormatting::attach(QLineEdit *field, Formatters formatters)
{
    return new LineEditFormatting(field, std::move(formatters));
}

LineEditFormatting::Formatters LineEditFormatting::decimalFormatters()
{
    // The order matters: "1,5" has to reach the second formatter as "1.5".
    return {std::make_shared<CommaTextInputFormatter>(), std::make_shared<DecimalTextInputFormatter>()};
}

// _lastValue is computed by reading _field, so _field must stay declared before it in the class.
LineEditFormatting::LineEditFormatting(QLineEdit *field, Formatters formatters)
    : QObject(field)
    , _field(field)
    , _formatters(std::move(formatters))
    , _lastValue(currentValue())
{
    connect(field, &QLineEdit::textEdited, this, &LineEditFormatting::onTextEdited);
    // Caret moves and programmatic changes update the "before" value of the next edit.
    connect(field, &QLineEdit::cursorPositionChanged, this, &LineEditFormatting::rememberValue);
    connect(field, &QLineEdit::selectionChanged, this, &LineEditFormatting::rememberValue);
    connect(field, &QLineEdit::textChanged, this, &LineEditFormatting::rememberValue);
}

TextEditingValue LineEditFormatting::currentValue() const
{
    TextEditingValue value = TextEditingValue::withCaret(_field->text(), _field->cursorPosition());
    if (_field->hasSelectedText()) {
        const int start = _field->selectionStart();
        const int end = start + int(_field->selectedText().size());
        // The base is the end opposite the caret: with 1 to 4 selected and the caret at 1, the
        // base becomes 4.
        value.selectionBase = value.selectionExtent == start ? end : start;
    }
    return value;
}

void LineEditFormatting::rememberValue()
{
    _lastValue = currentValue();
}

void LineEditFormatting::onTextEdited(const QString &)
{
    // A user edit is announced before textChanged and before the caret signals, so
    // _lastValue still holds the value before this edit.
    const TextEditingValue edited = currentValue();
    TextEditingValue result = edited;
    for (const auto &formatter : std::as_const(_formatters))
        result = formatter->formatEditUpdate(_lastValue, result);
    // setText does not emit textEdited, so rewriting the field here does not start this method
    // again.
    if (result != edited) {
        _field->setText(result.text);
        // setText moves the caret, so it is placed again; a negative length keeps a backward
        // selection backward.
        if (result.selectionBase == result.selectionExtent)
            _field->setCursorPosition(result.selectionExtent);
        else
            _field->setSelection(result.selectionBase, result.selectionExtent - result.selectionBase);
    }
    _lastValue = result;
}
