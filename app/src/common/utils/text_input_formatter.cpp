/*
 * Corrects text while it is being typed. Each formatEditUpdate() receives the field's value before
 * and after an edit and returns the value to show: the new one, a repaired copy, or the old one,
 * which refuses the edit. The decimal, character and time formatters ask dropsPartOfANumber()
 * whether cutting characters would leave a different number, and refuse instead of repairing if
 * so. Nothing is carried from one edit to the next, so every decision rests on the two values
 * passed in.
 */
#include "common/utils/text_input_formatter.h"

#include <algorithm>

#include <QRegularExpression>

namespace {

// The text's size is a valid offset, the place after the last character; a negative offset becomes
// 0.
int clampTo(int offset, const QString &text)
{
    return qBound(0, offset, int(text.size()));
}

// Narrower than QChar::isDigit, which also accepts the digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isTimeCharacter(QChar c)
{
    return isAsciiDigit(c) || c == u':';
}

} // namespace

bool dropsPartOfANumber(QStringView dropped)
{
    // A digit cut off a number ("1.2.3" keeps "1.2") is no other number; one the number is not
    // read with is.
    const auto foreignDigit = [](uint c) { return QChar::isDigit(c) && (c < uint(u'0') || c > uint(u'9')); };
    // Whole code points are needed because half of a surrogate pair is neither letter nor digit. A
    // dropped ".3" gives false and a dropped " kg" gives true.
    const QList<uint> characters = dropped.toUcs4();
    return std::any_of(characters.begin(), characters.end(), [&foreignDigit](uint c) {
        return QChar::isLetter(c) || foreignDigit(c) || c == uint(u'-') || c == uint(u'+');
    });
}

bool filterDropsPartOfANumber(const QString &oldText, const QString &newText, bool (*keeps)(QChar))
{
    // Refusing makes sense only if the old text is acceptable itself; otherwise the edit goes on
    // to be cleaned. An empty old text counts as acceptable, so a refused paste leaves an empty
    // field empty.
    if (!std::all_of(oldText.begin(), oldText.end(), keeps))
        return false;
    QString dropped;
    for (const QChar c : newText) {
        if (!keeps(c))
            dropped.append(c);
    }
    return dropsPartOfANumber(dropped);
}

TextEditingValue TextEditingValue::withCaret(const QString &text, int caret)
{
    // A negative caret stands for the end of the text. Other values are not clamped here, so
    // callers must keep them within the text.
    const int at = caret < 0 ? int(text.size()) : caret;
    return {text, at, at, -1, -1};
}

TextEditingValue CommaTextInputFormatter::formatEditUpdate(const TextEditingValue &,
                                                           const TextEditingValue &newValue) const
{
    TextEditingValue value = newValue;
    // Replaces the first comma alone, so "1,2,3" becomes "1.2,3". The length is unchanged and the
    // selection stays valid.
    const qsizetype comma = value.text.indexOf(u',');
    if (comma >= 0)
        value.text[comma] = u'.';
    value.composingStart = value.composingEnd = -1;
    return value;
}

TextEditingValue DecimalTextInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                             const TextEditingValue &newValue) const
{
    static const QRegularExpression leadingDecimal(QStringLiteral("^[0-9]*\\.?[0-9]*"));
    const auto leadingPart = [](const QString &text) { return leadingDecimal.match(text).captured(0); };
    // The pattern also matches nothing, "5." and ".5", so a number can be typed one character at a
    // time.
    const QString leading = leadingPart(newValue.text);
    // An edit whose cut-off part holds a letter or a sign ("1e309", "NaN", "12 kg" or "-5"
    // pasted, a letter typed inside "12") is refused: the field keeps its number rather than
    // showing, and autosaving, the front of another one. A second point ("1.2.3") still keeps
    // "1.2".
    const QStringView cutOff = QStringView(newValue.text).mid(leading.size());
    // The second condition lets a field that holds no plain number be repaired: "abc" edited to
    // "12abd" becomes "12", while "12" edited to "12a" stays "12".
    if (dropsPartOfANumber(cutOff) && leadingPart(oldValue.text) == oldValue.text)
        return oldValue;
    TextEditingValue value = newValue;
    value.text = leading;
    // Offsets behind the cut move to the new end: "1.2.3" with the caret at 5 becomes "1.2" with
    // the caret at 3.
    value.selectionBase = clampTo(value.selectionBase, value.text);
    value.selectionExtent = clampTo(value.selectionExtent, value.text);
    value.composingStart = value.composingEnd = -1;
    return value;
}

TextEditingValue CharacterFilterFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                            const TextEditingValue &newValue) const
{
    // An edit with nothing to drop passes unchanged, which preserves its selection and composing
    // range.
    if (std::all_of(newValue.text.begin(), newValue.text.end(), _allowed))
        return newValue;
    if (filterDropsPartOfANumber(oldValue.text, newValue.text, _allowed))
        return oldValue;
    QString kept;
    int caret = 0;
    for (qsizetype i = 0; i < newValue.text.size(); ++i) {
        const QChar c = newValue.text.at(i);
        if (!_allowed(c))
            continue;
        kept.append(c);
        // Counts the kept characters in front of the old caret. With digits allowed, "12 3" and a
        // caret at 3 give "123" and a caret at 2.
        if (i < newValue.caret())
            ++caret;
    }
    return TextEditingValue::withCaret(kept, caret);
}

TextEditingValue NoSpacesInputFormatter::formatEditUpdate(const TextEditingValue &,
                                                          const TextEditingValue &newValue) const
{
    TextEditingValue value = newValue;
    // Has to be counted before the removal. A space typed after "12" puts the caret at 3, and it
    // returns to 2.
    const int removed = int(value.text.count(u' '));
    value.text.remove(u' ');
    value.selectionBase = clampTo(value.selectionBase - removed, value.text);
    value.selectionExtent = clampTo(value.selectionExtent - removed, value.text);
    value.composingStart = value.composingEnd = -1;
    return value;
}

TextEditingValue PhoneNumberInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                             const TextEditingValue &newValue) const
{
    static const QRegularExpression phone(QStringLiteral("^\\+?[0-9]*$"));
    // Refuses the whole edit instead of stripping it. A lone "+" matches, so a number can begin
    // with it.
    if (newValue.text.isEmpty() || phone.match(newValue.text).hasMatch())
        return newValue;
    return oldValue;
}

TextEditingValue FirstLetterUpperCaseFormatter::formatEditUpdate(const TextEditingValue &,
                                                                 const TextEditingValue &newValue) const
{
    if (newValue.text.isEmpty())
        return newValue;
    TextEditingValue value = newValue;
    // Changes one character in place; the length stays the same, so selection and composing range
    // remain valid.
    value.text[0] = value.text[0].toUpper();
    return value;
}

QString TimeInputFormatter::_sanitize(const QString &text)
{
    QString cleaned;
    for (const QChar c : text) {
        if (isTimeCharacter(c))
            cleaned += c;
    }
    return cleaned;
}

int TimeInputFormatter::_colonCount(const QString &text)
{
    return int(text.count(u':'));
}

TextEditingValue TimeInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                      const TextEditingValue &newValue) const
{
    // Pasted "06:30 PM", "-01:00" or "٠٦:٣٠" would be another time, or none, without what the
    // field drops: such an edit is refused while the field holds a time (typed alone, a letter
    // leaves the field as it was, as if dropped).
    if (filterDropsPartOfANumber(oldValue.text, newValue.text, isTimeCharacter))
        return oldValue;
    const QString cleaned = _sanitize(newValue.text);
    const QString digits = QString(cleaned).remove(u':');

    // The colon was just deleted: leave the digits alone so deleting can go on.
    if (oldValue.text.contains(u':') && !cleaned.contains(u':') && newValue.text.size() < oldValue.text.size())
        return TextEditingValue::withCaret(digits);

    // Also reached by a lone colon, which clears the field.
    if (digits.isEmpty())
        return TextEditingValue::withCaret(QString());
    // Two colons leave it unclear where the hours end, and _structured() relies on exactly one.
    if (_colonCount(cleaned) > 1)
        return oldValue;
    if (_colonCount(cleaned) == 1)
        return _structured(oldValue, newValue, cleaned);

    // From here the text has digits and no colon, and the time is built from their count. A single
    // "7" becomes "07", as no two-digit hour starts with it; "1" stays, as "12" may follow.
    const qsizetype count = digits.size();
    QString hours;
    if (count == 1)
        hours = digits[0] <= u'2' ? digits : u'0' + digits;
    else
        hours = digits.left(2);
    // The third digit is treated alike: "125" gives minutes "5" and "127" gives "07". Digits after
    // the fourth are dropped, so "12345" ends as "12:34".
    QString minutes;
    if (count == 3)
        minutes = digits[2] <= u'5' ? digits.mid(2, 1) : u'0' + digits.mid(2, 1);
    else if (count >= 4)
        minutes = digits.mid(2, 2);
    // Minutes that are still empty convert to 0 and pass.
    if (hours.toInt() > 23 || minutes.toInt() > 59)
        return oldValue;

    if (count >= 3)
        return TextEditingValue::withCaret(hours + u':' + minutes);
    // Two digits complete the hours, so "12" becomes "12:" and the next digit typed belongs to the
    // minutes.
    if (count == 2)
        return TextEditingValue::withCaret(hours + u':');
    return TextEditingValue::withCaret(hours);
}

TextEditingValue TimeInputFormatter::_structured(const TextEditingValue &oldValue, const TextEditingValue &newValue,
                                                 const QString &cleaned)
{
    // Both sides of the colon are cut to two digits, so "123:456" becomes "12:45". Either side may
    // be empty while typing.
    const qsizetype colon = cleaned.indexOf(u':');
    const QString hours = cleaned.left(colon).left(2);
    const QString minutes = cleaned.mid(colon + 1).left(2);
    if ((hours.size() == 2 && hours.toInt() > 23) || (minutes.size() == 2 && minutes.toInt() >= 60))
        return oldValue;
    const QString text = hours + u':' + minutes;

    // The caret keeps its place among the characters that survive the cleaning.
    const QString beforeCaret = _sanitize(newValue.text.left(qBound(0, newValue.caret(), int(newValue.text.size()))));
    // For "12:345" with the caret at the end, the hours give 2, the colon 1 and the minutes 2, as
    // the third minute digit was cut. The caret lands at 5, the end of "12:34".
    const qsizetype prefixColon = beforeCaret.indexOf(u':');
    int caret = int(qMin(prefixColon < 0 ? beforeCaret.size() : prefixColon, hours.size()));
    if (prefixColon >= 0)
        caret += 1 + int(qMin(beforeCaret.size() - prefixColon - 1, minutes.size()));
    return TextEditingValue::withCaret(text, qMin(caret, int(text.size())));
}
