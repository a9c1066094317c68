/*
 * Turns each edit of a monitoring cell into the text and caret the field should hold, and converts
 * numbers and times between their typed, submitted and shown forms. The number and time formatters
 * compare the value before and after an edit and refuse an edit by giving back the old value. A
 * time edit is handled as one segment, or two for a range, each formatted with a caret counted
 * inside its own part and then joined. Normalized times are four digits without a colon ("0630",
 * or "0630-1500" for a range), and formatMonitoringTimeText puts the colons back for display.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_formatters.h"

#include "common/models/daytime_interval.h"
#include "common/models/json_read.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// One formatted time. The caret is an index into this text, not into the whole field; a range adds
// the offset of its second half later.
struct TimeSegment
{
    QString text;
    int caret = 0;
};

// Base may lie after extent, so code that needs a start and an end has to order them first. Equal
// values are a plain caret.
struct EditSelection
{
    int base = 0;
    int extent = 0;
};

EditSelection editSelectionOf(const TextEditingValue &value)
{
    return {value.selectionBase, value.selectionExtent};
}

int clampCaret(int value, int length)
{
    // std::clamp needs an upper bound that is not below the lower one, hence the max with 0.
    return std::clamp(value, 0, std::max(length, 0));
}

QString keepTimeChars(const QString &text, QStringView allowed)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        // QChar::isDigit is also true for digits of other scripts, so the ASCII bound keeps those
        // out.
        if (c.isDigit() && c.unicode() < 128)
            result.append(c);
        else if (allowed.contains(c))
            result.append(c);
    }
    return result;
}

bool isTimeCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u':';
}

bool isTimeRangeCharacter(QChar c)
{
    return isTimeCharacter(c) || c == u'-';
}

QString timeDigitsOf(const QString &text)
{
    return keepTimeChars(text, u"");
}

QString sanitizeTime(const QString &text)
{
    return keepTimeChars(text, u":");
}

bool isValidHhMmParts(const QString &hours, const QString &minutes)
{
    return DaytimeRawTimeValidator::isValid(hours + u':' + minutes);
}

// A two-character part must be a possible hour (≤ 23) or minute (≤ 59); shorter parts pass.
bool isValidPartialTime(const QString &hours, const QString &minutes)
{
    if (hours.size() == 2 && hours.toInt() > 23)
        return false;
    if (minutes.size() == 2 && minutes.toInt() > 59)
        return false;
    return true;
}

// Builds the time as far as the digits reach: "06" gives "06:", "063" gives "06:3" and "0630"
// gives "06:30". A digit that cannot start an hour or minute is padded, so "7" gives "07" and
// "067" gives "06:07". No digits give an empty text; more than four, or an impossible part such as
// "25", give nullopt, which refuses the edit.
std::optional<QString> buildDigitsOnlyText(const QString &digits)
{
    if (digits.isEmpty())
        return QString();
    if (digits.size() > 4)
        return std::nullopt;
    QString hours;
    if (digits.size() == 1)
        hours = digits[0] <= u'2' ? digits : u"0"_qs + digits;
    else
        hours = digits.left(2);
    QString minutes;
    if (digits.size() == 3)
        minutes = digits[2] <= u'5' ? digits.mid(2, 1) : u"0"_qs + digits.mid(2, 1);
    else if (digits.size() == 4)
        minutes = digits.mid(2, 2);
    if (!isValidPartialTime(hours, minutes))
        return std::nullopt;
    QString text = hours;
    if (digits.size() >= 2)
        text += u':';
    if (digits.size() >= 3)
        text += minutes;
    return text;
}

// offset < 0: the caret after all digits.
std::optional<TimeSegment> formatDigitsOnlySegment(const QString &digits, int offset)
{
    const std::optional<QString> text = buildDigitsOnlyText(digits);
    if (!text)
        return std::nullopt;
    const QString before = offset < 0 ? digits : digits.left(clampCaret(offset, digits.size()));
    // The caret goes where the text built from only the digits before it would end, which counts
    // added zeros and the colon. For "0630" with two digits before the caret, "06:" puts it at 3,
    // past the colon.
    const int caret = int(buildDigitsOnlyText(before).value_or(QString()).size());
    return TimeSegment{*text, clampCaret(caret, int(text->size()))};
}

// Tells removing from replacing, because padding during a deletion would put back what the user
// has just taken out.
bool isDeletionEdit(const QString &newText, EditSelection oldSelection, const QString &oldText)
{
    const QString newDigits = timeDigitsOf(newText);
    const QString oldDigits = timeDigitsOf(oldText);
    // Shorter with the same digits: only a separator or other non-digit was removed.
    if (newText.size() < oldText.size() && newDigits == oldDigits)
        return true;
    if (newDigits.size() >= oldDigits.size())
        return false;
    if (oldSelection.base == oldSelection.extent)
        return true;
    // With a selection, fewer digits may also mean typing over it. Cutting the selection from the
    // old text shows which: in "06:30" with "30" selected, "06:" is a deletion, while "06:4" is a
    // replacement.
    const int start = clampCaret(std::min(oldSelection.base, oldSelection.extent), int(oldText.size()));
    const int end = clampCaret(std::max(oldSelection.base, oldSelection.extent), int(oldText.size()));
    QString removed = oldText;
    removed.remove(start, end - start);
    return sanitizeTime(removed) == sanitizeTime(newText);
}

std::optional<TimeSegment> formatStructuredSegment(bool deletion, EditSelection newSelection, const QString &newText,
                                               const QString &oldText, const QString &sanitized)
{
    const QStringList parts = sanitized.split(u':');
    if (parts.size() != 2)
        return std::nullopt;
    // Digits beyond two in a part are cut, not refused: "06:301" becomes "06:30".
    QString hours = parts[0].left(2);
    QString minutes = parts[1].left(2);
    // normalizeSingleTime pads one-digit sides, so an old "6:30" or "06:3" counts as complete as
    // well.
    const bool oldComplete = MonitoringTimeInputFormatter::normalizeSingleTime(oldText).has_value();
    // Covers typing over the hours of a finished time: "06" in "06:30" replaced by 7 gives "7:30",
    // which becomes "07:30". A deletion leaves the single digit alone.
    const bool padHours = !deletion && oldComplete && hours.size() == 1 && minutes.size() == 2;
    if (padHours)
        hours.prepend(u'0');
    // A lone minute digit is padded when it replaces the minutes of a complete time, or when it
    // follows a fresh colon and cannot be a tens digit. After "06:", a 7 gives "06:07", while a 3
    // stays "06:3" to wait for its second digit.
    const bool padMinutes = !deletion && hours.size() == 2 && minutes.size() == 1
        && (oldComplete || (oldText.endsWith(u':') && minutes[0] > u'5'));
    if (padMinutes)
        minutes.prepend(u'0');
    if (!isValidPartialTime(hours, minutes))
        return std::nullopt;
    const QString text = hours + u':' + minutes;

    // Counts the kept characters before the caret on each side of the colon (c and l), then
    // carries them over to the new text. For "06:7" padded to "06:07" with the caret at the end, c
    // is 2 and l is 1; the padded minute counts as 2, so the caret lands at 2 + 1 + 2 = 5.
    const QString prefix = sanitizeTime(newText.left(clampCaret(newSelection.base, int(newText.size()))));
    const qsizetype colon = prefix.indexOf(u':');
    const int c = int(colon < 0 ? prefix.size() : colon);
    const int l = int(colon < 0 ? 0 : prefix.size() - colon - 1);
    const int hoursCaret = padHours && c == 1 ? 2 : std::min(c, int(hours.size()));
    const int minutesCaret = padMinutes && l == 1 ? 2 : std::min(l, int(minutes.size()));
    const int caret = colon >= 0 ? hoursCaret + 1 + minutesCaret : hoursCaret;
    return TimeSegment{text, clampCaret(caret, int(text.size()))};
}

std::optional<TimeSegment> formatTimeSegment(EditSelection newSelection, const QString &newText, EditSelection oldSelection,
                                         const QString &oldText)
{
    const QString sanitized = sanitizeTime(newText);
    // An emptied field is a valid edit, so it gives an empty segment and not nullopt.
    if (sanitized.isEmpty())
        return TimeSegment{};
    if (sanitized.count(u':') > 1)
        return std::nullopt;
    // Has to be known before the digits are formatted: a backspace in "06:" leaves "06", which
    // formatDigitsOnlySegment would turn straight back into "06:".
    const bool deletion = isDeletionEdit(newText, oldSelection, oldText);
    // The user deleted the colon: leave the digits as they are for this edit.
    if (deletion && oldText.contains(u':') && !sanitized.contains(u':'))
        return TimeSegment{sanitized, clampCaret(newSelection.base, int(sanitized.size()))};
    if (sanitized.contains(u':'))
        return formatStructuredSegment(deletion, newSelection, newText, oldText, sanitized);
    return formatDigitsOnlySegment(sanitized, newSelection.base);
}

TextEditingValue caretEditValue(const QString &text, int caret)
{
    return TextEditingValue::withCaret(text, clampCaret(caret, int(text.size())));
}

// A segment that cannot be formatted refuses the whole edit, so the field keeps its old text and
// selection.
TextEditingValue formatSingleTimeEdit(const TextEditingValue &oldValue, const TextEditingValue &newValue)
{
    const auto segment = formatTimeSegment(editSelectionOf(newValue), newValue.text, editSelectionOf(oldValue), oldValue.text);
    if (!segment)
        return oldValue;
    return caretEditValue(segment->text, segment->caret);
}

// Moves positions of the whole field into one part's own count. With a part starting at 6,
// position 8 becomes 2; positions outside the part land on its nearest end.
EditSelection relativeSelection(int partLength, int partStart, EditSelection selection)
{
    return {std::clamp(selection.base - partStart, 0, partLength), std::clamp(selection.extent - partStart, 0, partLength)};
}

// Splits a run of digits without separators into two times of up to four digits: "06301500" gives
// "06:30-15:00". The dash appears only with the fifth digit, so "0630" stays "06:30" and "06307"
// gives "06:30-07". A ninth digit refuses the edit.
TextEditingValue formatSequentialRangeEdit(const TextEditingValue &oldValue, const TextEditingValue &newValue,
                                           const QString &cleaned)
{
    const QString digits = timeDigitsOf(cleaned);
    if (digits.size() >= 9)
        return oldValue;
    // The -1 skips the segments' own carets, because the caret is worked out below from the digits
    // of the whole field.
    const auto first = formatDigitsOnlySegment(digits.left(4), -1);
    const auto second = formatDigitsOnlySegment(digits.size() < 5 ? QString() : digits.mid(4), -1);
    if (!first || !second)
        return oldValue;
    const QString text = digits.size() <= 4 ? first->text : first->text + u'-' + second->text;
    const QString before = timeDigitsOf(cleaned.left(clampCaret(newValue.selectionBase, int(cleaned.size()))));
    int caret = 0;
    // Up to four digits before the caret keep it in the first time; from the fifth on, the first
    // time and the dash are added. For "06301" with the caret at the end that is 5 + 1 + 1 = 7.
    if (before.size() <= 4)
        caret = int(buildDigitsOnlyText(before).value_or(QString()).size());
    else
        caret = int(first->text.size()) + 1 + int(buildDigitsOnlyText(before.mid(4)).value_or(QString()).size());
    return caretEditValue(text, caret);
}

// Formats the two sides of the dash independently, each against the matching side of the old text.
// In "06:30-7" the second side becomes "07" with caret 2, so the field gets "06:30-07" and caret 5
// + 1 + 2 = 8.
TextEditingValue formatExplicitRangeEdit(const TextEditingValue &oldValue, const TextEditingValue &newValue,
                                         const QString &cleaned)
{
    const QStringList oldParts = oldValue.text.split(u'-');
    const QStringList newParts = cleaned.split(u'-');
    const QString old1 = oldParts.value(0);
    const QString old2 = oldParts.value(1);
    const QString new1 = newParts.value(0);
    const QString new2 = newParts.value(1);
    if (timeDigitsOf(new1).size() + timeDigitsOf(new2).size() > 8)
        return oldValue;
    const EditSelection newSelection = editSelectionOf(newValue);
    const EditSelection oldSelection = editSelectionOf(oldValue);
    const int newStart2 = int(new1.size()) + 1;
    const int oldStart2 = old1.isEmpty() ? int(oldValue.text.size()) : int(old1.size()) + 1;
    const auto part1 = formatTimeSegment(relativeSelection(int(new1.size()), 0, newSelection), new1,
                                         relativeSelection(int(old1.size()), 0, oldSelection), old1);
    const auto part2 = formatTimeSegment(relativeSelection(int(new2.size()), newStart2, newSelection), new2,
                                         relativeSelection(int(old2.size()), oldStart2, oldSelection), old2);
    // One bad side refuses the edit for both; otherwise the other side could change while this one
    // stayed behind.
    if (!part1 || !part2)
        return oldValue;
    const QString text = part1->text + u'-' + part2->text;
    const bool inSecond = cleaned.left(clampCaret(newValue.selectionBase, int(cleaned.size()))).contains(u'-');
    const int caret = inSecond ? int(part1->text.size()) + 1 + part2->caret : part1->caret;
    return caretEditValue(text, caret);
}

TextEditingValue formatRangeEdit(const TextEditingValue &oldValue, const TextEditingValue &newValue)
{
    const QString cleaned = keepTimeChars(newValue.text, u":-");
    if (cleaned.isEmpty())
        return caretEditValue(QString(), 0);
    if (cleaned.count(u'-') > 1)
        return oldValue;
    // Deleting the colon of "06:" leaves bare digits, which the sequential path would format with
    // a colon again. The single-time path recognizes the deletion and leaves them.
    const bool shortensSingleTime = newValue.text.size() < oldValue.text.size() && oldValue.text.contains(u':')
        && !oldValue.text.contains(u'-');
    // Until a dash is typed, text with a colon is one time, so a fifth digit after "06:30" is cut
    // and does not open the second time.
    if (!cleaned.contains(u'-') && (cleaned.contains(u':') || shortensSingleTime))
        return formatSingleTimeEdit(oldValue, newValue);
    if (cleaned.contains(u'-'))
        return formatExplicitRangeEdit(oldValue, newValue, cleaned);
    return formatSequentialRangeEdit(oldValue, newValue, cleaned);
}

bool isHhMm(const QString &digits)
{
    return digits.size() == 4 && isValidHhMmParts(digits.left(2), digits.mid(2));
}

QString withoutColons(QString text)
{
    return text.remove(u':');
}

} // namespace

// Accepts unfinished input so that typing can go on: an empty text, "12," and ",5" pass here, as
// does a lone "-" where negatives are allowed. isSubmitReady is stricter and wants a digit before
// the separator and one or two after it.
TextEditingValue MonitoringNumericInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                                   const TextEditingValue &newValue) const
{
    static const QRegularExpression positive(QStringLiteral("^\\d*(?:[.,]\\d{0,2})?$"));
    static const QRegularExpression negative(QStringLiteral("^-?\\d*(?:[.,]\\d{0,2})?$"));
    return (_allowNegative ? negative : positive).match(newValue.text).hasMatch() ? newValue : oldValue;
}

bool MonitoringNumericInputFormatter::isSubmitReady(const QString &text) const
{
    static const QRegularExpression positive(QStringLiteral("^\\d+(?:[.,]\\d{1,2})?$"));
    static const QRegularExpression negative(QStringLiteral("^-?\\d+(?:[.,]\\d{1,2})?$"));
    const QString trimmed = text.trimmed();
    // An empty cell may be submitted.
    return trimmed.isEmpty() || (_allowNegative ? negative : positive).match(trimmed).hasMatch();
}

// One shared instance, created on first use. It holds only its kind, so every time cell can use
// the same reference.
const MonitoringTimeInputFormatter &MonitoringTimeInputFormatter::time()
{
    static const MonitoringTimeInputFormatter formatter(MonitoringTimeInputKind::time);
    return formatter;
}

const MonitoringTimeInputFormatter &MonitoringTimeInputFormatter::timeRange()
{
    static const MonitoringTimeInputFormatter formatter(MonitoringTimeInputKind::timeRange);
    return formatter;
}

TextEditingValue MonitoringTimeInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                                const TextEditingValue &newValue) const
{
    // "06:30 PM", "-01:00" or "٠٦:٣٠" pasted would be another time, or none, without what the
    // cell drops: such an edit is refused (typed alone, a letter leaves the cell as it was,
    // as if dropped).
    const bool range = _kind == MonitoringTimeInputKind::timeRange;
    // The predicate must match the kind: a dash is part of a range, but a foreign character in a
    // single time.
    if (filterDropsPartOfANumber(oldValue.text, newValue.text, range ? isTimeRangeCharacter : isTimeCharacter))
        return oldValue;
    return range ? formatRangeEdit(oldValue, newValue) : formatSingleTimeEdit(oldValue, newValue);
}

bool MonitoringTimeInputFormatter::isSubmitReady(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return true;
    // Ready means that the text can be normalized, so what passes here is what
    // normalizeSubmittedValue can convert.
    return (_kind == MonitoringTimeInputKind::timeRange ? normalizeTimeRange(trimmed) : normalizeSingleTime(trimmed))
        .has_value();
}

QString MonitoringTimeInputFormatter::normalizeSubmittedValue(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const auto normalized =
        _kind == MonitoringTimeInputKind::timeRange ? normalizeTimeRange(trimmed) : normalizeSingleTime(trimmed);
    // Text that cannot be normalized comes back trimmed and otherwise unchanged, without a sign of
    // failure; isSubmitReady is the check for that.
    return normalized.value_or(trimmed);
}

// Tries readings from strict to loose and returns four digits, or nullopt when none is a valid
// time. The zero fraction goes first, because its zeros would be read as time digits: "630.0"
// would give "6300" and not "630".
std::optional<QString> MonitoringTimeInputFormatter::normalizeSingleTime(const QString &text)
{
    static const QRegularExpression zeroFraction(QStringLiteral("[.,]0+$"));
    const QString trimmed = text.trimmed();
    QString value = trimmed;
    value.remove(zeroFraction);
    if (DaytimeRawTimeValidator::isValid(value))
        return withoutColons(value);
    if (value.count(u':') == 1) {
        const QStringList sides = value.split(u':');
        const QString hours = timeDigitsOf(sides[0]);
        const QString minutes = timeDigitsOf(sides[1]);
        // Pads each side on its own, so "6:5" is read as "0605". The joined digits "65" would have
        // lost where the hour ends.
        if (!hours.isEmpty() && hours.size() <= 2 && !minutes.isEmpty() && minutes.size() <= 2) {
            const QString padded = hours.rightJustified(2, u'0') + minutes.rightJustified(2, u'0');
            if (isHhMm(padded))
                return padded;
        }
    }
    QString digits = timeDigitsOf(value);
    // Three digits are taken as a one-digit hour and two minute digits: "630" is "0630".
    if (digits.size() == 3)
        digits.prepend(u'0');
    if (isHhMm(digits))
        return digits;
    // The zeros cut off above may have been the minutes: "06.00" was cut to "06", so the digits of
    // the uncut text, "0600", get a last try.
    if (!DaytimeRawTimeValidator::isValid(trimmed)) {
        const QString all = timeDigitsOf(trimmed);
        if (isHhMm(all))
            return all;
        return std::nullopt;
    }
    return withoutColons(trimmed);
}

// The two times are not compared, so a range that ends earlier than it starts, such as
// "22:00-06:00", gives "2200-0600".
std::optional<QString> MonitoringTimeInputFormatter::normalizeTimeRange(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QString digits = timeDigitsOf(trimmed);
    // Without a dash only exactly eight digits can be split, four and four, as in "06301500" or
    // "06:30 15:00". Any other text must have one dash, with a valid time on both sides.
    if (trimmed.contains(u'-') || digits.size() != 8) {
        const QStringList parts = trimmed.split(u'-');
        if (parts.size() != 2)
            return std::nullopt;
        const auto first = normalizeSingleTime(parts[0]);
        const auto second = normalizeSingleTime(parts[1]);
        if (!first || !second)
            return std::nullopt;
        return *first + u'-' + *second;
    }
    const auto first = normalizeSingleTime(digits.left(4));
    const auto second = normalizeSingleTime(digits.mid(4));
    if (!first || !second)
        return std::nullopt;
    return *first + u'-' + *second;
}

// Rebuilds the mask from the first eight digits at every edit, so it needs no old value and
// refuses nothing. A dot is written only ahead of a following digit: "24" stays "24", and "240"
// becomes "24.0". Whether the digits form a real date is not checked here.
TextEditingValue MonitoringDateTextInputFormatter::formatEditUpdate(const TextEditingValue &,
                                                                    const TextEditingValue &newValue) const
{
    const QString digits = timeDigitsOf(newValue.text).left(8);
    QString masked;
    for (int i = 0; i < digits.size(); ++i) {
        if (i == 2 || i == 4)
            masked.append(u'.');
        masked.append(digits[i]);
    }
    const int before = std::min(int(timeDigitsOf(newValue.text.left(clampCaret(newValue.selectionBase, int(newValue.text.size())))).size()),
                                int(digits.size()));
    int caret = 0;
    // Adds the dots that the digits before the caret have passed: three digits put it at 4, five
    // at 7. After exactly two it stays before the dot.
    if (before > 0)
        caret = before + (before > 2 ? 1 : 0) + (before > 4 ? 1 : 0);
    return caretEditValue(masked, caret);
}

QString formatMonitoringNumber(double number)
{
    static const QRegularExpression zeroFraction(QStringLiteral("\\.?0+$"));
    // One decimal, halves rounded away from zero whatever their binary form (12.25 → 12.3).
    const double rounded = std::round(number * 10.0) / 10.0;
    QString text = QString::number(rounded, 'f', 1);
    // Has to run before the "-0" test below: -0.04 is first written as "-0.0" and matches only
    // once ".0" is gone.
    if (text.contains(u'.')) {
        const QRegularExpressionMatch match = zeroFraction.match(text);
        if (match.hasMatch())
            text.remove(match.capturedStart(), match.capturedLength());
    }
    // A value that rounds to zero is shown and saved as "0", never "-0".
    if (text == u"-0")
        text = QStringLiteral("0");
    return text;
}

// Keeps the decimal sign the text came with: "12,25" is shown as "12,3" and "12.25" as "12.3".
// Text that is not a number is returned trimmed, so it stays visible.
QString formatMonitoringValueText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const bool comma = trimmed.contains(u',');
    const std::optional<double> number = JsonRead::parseDecimalWithComma(trimmed);
    if (!number)
        return trimmed;
    QString shown = formatMonitoringNumber(*number);
    if (comma)
        shown.replace(u'.', u',');
    return shown;
}

QString formatMonitoringTimeText(const std::optional<QString> &text, MonitoringTimeInputKind kind)
{
    if (!text || text->trimmed().isEmpty())
        return QString();
    const auto single = [](const QString &value) -> QString {
        QString digits;
        if (const auto normalized = MonitoringTimeInputFormatter::normalizeSingleTime(value))
            digits = *normalized;
        if (!isHhMm(digits)) {
            // Also removes a separator with no zeros after it, which the pattern in
            // normalizeSingleTime leaves in place.
            static const QRegularExpression zeroFraction(QStringLiteral("[.,]0*$"));
            QString fallback = value.trimmed();
            fallback.remove(zeroFraction);
            fallback = timeDigitsOf(fallback);
            if (fallback.size() == 3)
                fallback.prepend(u'0');
            digits = fallback;
        }
        // A value that gives no valid time is shown as it is and not as an empty cell.
        if (!isHhMm(digits))
            return value;
        return digits.left(2) + u':' + digits.mid(2);
    };
    if (kind == MonitoringTimeInputKind::timeRange) {
        const auto range = MonitoringTimeInputFormatter::normalizeTimeRange(*text);
        // If either half fails, the whole text is shown unchanged; half a range is never
        // formatted.
        if (!range)
            return *text;
        // The halves are already four digits each, so single only has to insert the colon:
        // "0630-1500" is shown as "06:30-15:00".
        const QStringList halves = range->split(u'-');
        return single(halves.value(0)) + u'-' + single(halves.value(1));
    }
    return single(*text);
}
