#include "wizard/pages/coordinates_input_formatter.h"

namespace {

bool isAllowed(QChar c)
{
    return c.isDigit() || c == u'-' || c == u'.' || c == u',' || c == u' ';
}

} // namespace

TextEditingValue CoordinatesInputFormatter::formatEditUpdate(const TextEditingValue &,
                                                             const TextEditingValue &newValue) const
{
    QString text;
    int caret = newValue.caret();
    for (int i = 0; i < newValue.text.size(); ++i) {
        const QChar c = newValue.text.at(i);
        if (isAllowed(c))
            text.append(c);
        else if (i < newValue.caret())
            --caret;
    }
    return TextEditingValue::withCaret(text, std::max(0, caret));
}
