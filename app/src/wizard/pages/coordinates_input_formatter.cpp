/*
 * Lets an edit through unchanged or puts the previous value back.
 */
#include "wizard/pages/coordinates_input_formatter.h"

#include <algorithm>

namespace {

bool isAllowed(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u',' || c == u' ';
}

} // namespace

TextEditingValue CoordinatesInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                             const TextEditingValue &newValue) const
{
    // An empty text passes, because all_of holds for no characters, so the field can be cleared.
    if (std::all_of(newValue.text.begin(), newValue.text.end(), isAllowed))
        return newValue;
    if (_onRefused)
        _onRefused();
    return oldValue;
}
