#include "household_registry/household_registry_table/registry_values.h"

#include "common/models/json_read.h"
#include "common/models/registry/registry_row_adapter.h"
#include "common/models/registry/registry_consts/registry_object_type.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace RegistryValues {

std::optional<double> validNumber(double value)
{
    if (!std::isfinite(value) || value < 0)
        return std::nullopt;
    return value == 0 ? 0.0 : value;
}

std::optional<double> parseInput(const QString &text)
{
    // Most input is a plain decimal, read without a cleaned copy.
    if (const std::optional<double> plain = RegistryRowAdapter::plainDecimalInput(text, true))
        return validNumber(*plain);
    QString cleaned = text.trimmed();
    cleaned.remove(u' ');
    if (cleaned.isEmpty())
        return std::nullopt;
    cleaned.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(cleaned, &ok);
    if (!ok)
        return std::nullopt;
    return validNumber(value);
}

namespace {

template <typename Value>
std::optional<double> toDoubleOf(const Value &value)
{
    if (value.isDouble())
        return validNumber(value.toDouble());
    if (value.isString())
        return parseInput(value.toString());
    return std::nullopt;
}

} // namespace

std::optional<double> toDouble(const QJsonValue &value)
{
    return toDoubleOf(value);
}

std::optional<double> toDouble(QJsonValueConstRef value)
{
    return toDoubleOf(value);
}

namespace {

// The number of the ASCII digits text[from, from + count).
int digitsValue(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i)
        value = value * 10 + (text[i].unicode() - u'0');
    return value;
}

// "DD.MM.YYYY" as the date it names (invalid for a day that does not exist); absent for
// any other text.
std::optional<QDate> dottedDate(QStringView text)
{
    if (text.size() != 10 || text[2] != u'.' || text[5] != u'.')
        return std::nullopt;
    for (const qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    return QDate(digitsValue(text, 6, 4), digitsValue(text, 3, 2), digitsValue(text, 0, 2));
}

} // namespace

std::optional<QDate> parseDate(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (const std::optional<QDate> date = dottedDate(text))
        return date->isValid() ? date : std::nullopt;
    const QDate plain = QDate::fromString(text, Qt::ISODate);
    if (plain.isValid() && text.size() == 10)
        return plain;
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        return std::nullopt;
    // A time with a zone names an instant: its UTC day counts. Without one the wall-clock
    // day is taken as written, never shifted through the computer's own zone.
    if (dateTime.timeSpec() != Qt::LocalTime)
        dateTime = dateTime.toUTC();
    return dateTime.date();
}

qint64 dayNumber(QDate date)
{
    return QDate(1970, 1, 1).daysTo(date);
}

std::optional<QString> normalizeDateInput(const QString &text)
{
    const std::optional<QDate> date = parseDate(QJsonValue(text));
    if (!date)
        return std::nullopt;
    return QStringLiteral("%1-%2-%3")
        .arg(date->year())
        .arg(date->month(), 2, 10, QLatin1Char('0'))
        .arg(date->day(), 2, 10, QLatin1Char('0'));
}

namespace {

// The finite doubles have at most 309 integer digits; with a sign, a point and a decimal.
constexpr qsizetype editingTextCapacity = 328;

// A whole number's digits. Below 2^64 in integer arithmetic, which gives the same digits as
// the fixed-point conversion of the double and costs a tenth of it.
char *wholeDigits(char *out, char *end, double whole)
{
    if (whole < 18446744073709551616.0)
        return std::to_chars(out, end, std::uint64_t(whole)).ptr;
    return std::to_chars(out, end, whole, std::chars_format::fixed, 0).ptr;
}

// The value rounded to tenths, as the tenths it counts, where floating point can tell: below
// 10^12 the product with 10 is off the exact one by less than 1/512, so a product whose
// fraction is farther than 1/64 from a half rounds as the exact value does. Absent near a
// half, where only the exact conversion can tell.
std::optional<std::uint64_t> tenthsOf(double magnitude)
{
    if (magnitude >= 1e12)
        return std::nullopt;
    const double scaled = magnitude * 10;
    const double floor = std::floor(scaled);
    const double fraction = scaled - floor;
    if (std::fabs(fraction - 0.5) <= 1.0 / 64)
        return std::nullopt;
    return std::uint64_t(floor) + (fraction > 0.5 ? 1 : 0);
}

// formatForEditing's text of a finite value, written to `buffer` (editingTextCapacity
// characters); answers its end.
char *writeEditingText(char *buffer, double value, bool percent)
{
    const double magnitude = std::fabs(value);
    const double whole = std::floor(magnitude);
    char *const end = buffer + editingTextCapacity;
    char *out = buffer;
    if (value < 0)
        *out++ = '-';
    char *const digits = out;
    if (!percent && magnitude == whole)
        return wholeDigits(out, end, whole);
    // The binary values that lie exactly halfway between two tenths are the quarters
    // (x.25, x.75); every other value rounds the same way under any rule, and the
    // fixed-point conversion ("%.1f") rounds the exact binary value. Only the quarters need
    // rounding away from zero by hand.
    const double fraction = magnitude - whole;
    if (fraction == 0.25 || fraction == 0.75) {
        out = wholeDigits(out, end - 2, whole);
        *out++ = '.';
        *out++ = fraction == 0.25 ? '3' : '8';
    } else if (const std::optional<std::uint64_t> tenths = tenthsOf(magnitude)) {
        out = std::to_chars(out, end - 2, *tenths / 10).ptr;
        *out++ = '.';
        *out++ = char('0' + *tenths % 10);
    } else {
        out = std::to_chars(out, end, magnitude, std::chars_format::fixed, 1).ptr;
    }
    // A negative value that rounds to zero is shown without its sign.
    if (out - digits == 3 && std::memcmp(digits, "0.0", 3) == 0) {
        std::memcpy(buffer, "0.0", 3);
        return buffer + 3;
    }
    return out;
}

} // namespace

QString formatForEditing(double value, bool percent)
{
    if (!std::isfinite(value))
        return QString::number(value);
    char buffer[editingTextCapacity];
    return QString::fromLatin1(buffer, writeEditingText(buffer, value, percent) - buffer);
}

QString formatForDisplay(double value, bool percent, bool plusWhenPositive)
{
    if (!std::isfinite(value)) {
        const QString text = QString::number(value);
        return plusWhenPositive && value > 0 ? u'+' + text : text;
    }
    char buffer[editingTextCapacity];
    const char *const end = writeEditingText(buffer, value, percent);
    const char *digit = buffer;
    // A sign, the integer digits grouped by three when there are five or more, a space
    // between groups, then the point and the decimal.
    char16_t shown[editingTextCapacity + 1 + editingTextCapacity / 3];
    char16_t *out = shown;
    if (plusWhenPositive && value > 0)
        *out++ = u'+';
    if (*digit == '-')
        *out++ = char16_t(*digit++);
    const char *point = std::find(digit, end, '.');
    const qsizetype integerDigits = point - digit;
    const qsizetype lead = integerDigits % 3;
    for (qsizetype d = 0; d < integerDigits; ++d) {
        if (integerDigits >= 5 && d > 0 && (d - lead) % 3 == 0)
            *out++ = u' ';
        *out++ = char16_t(digit[d]);
    }
    for (const char *c = point; c < end; ++c)
        *out++ = char16_t(*c);
    return QString(reinterpret_cast<const QChar *>(shown), out - shown);
}

namespace {

QString idOfObject(const QJsonObject &object)
{
    const QJsonValue id = object.contains(QStringLiteral("id")) && !object.value(QStringLiteral("id")).isNull()
                              ? object.value(QStringLiteral("id"))
                              : object.value(QStringLiteral("user_id"));
    return JsonRead::textOrEmpty(id).trimmed();
}

} // namespace

QStringList toIdList(const QJsonValue &value)
{
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return {};
        if (text.startsWith(u'[') || text.startsWith(u'{')) {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
            if (error.error == QJsonParseError::NoError)
                return toIdList(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
        }
        QStringList ids;
        for (const QString &part : text.split(u','))
            if (!part.trimmed().isEmpty())
                ids.append(part.trimmed());
        return ids;
    }
    if (value.isObject()) {
        const QString id = idOfObject(value.toObject());
        return id.isEmpty() ? QStringList() : QStringList{id};
    }
    if (value.isArray()) {
        QStringList ids;
        for (const QJsonValue &element : value.toArray()) {
            if (element.isNull() || element.isUndefined())
                continue;
            QString id = element.isObject() ? idOfObject(element.toObject()) : QString();
            if (id.isEmpty())
                id = JsonRead::textForm(element).trimmed();
            if (!id.isEmpty())
                ids.append(id);
        }
        return ids;
    }
    return {};
}

MaskedText maskDateInput(const QString &typed, int caret)
{
    QString digits;
    for (const QChar c : typed)
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
    digits.truncate(8);
    QString masked;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i == 2 || i == 4)
            masked.append(u'.');
        masked.append(digits.at(i));
    }
    const int clampedCaret = std::clamp(caret, 0, int(typed.size()));
    int before = 0;
    for (int i = 0; i < clampedCaret; ++i)
        if (typed.at(i).isDigit() && typed.at(i).unicode() < 128)
            ++before;
    before = std::clamp(before, 0, int(digits.size()));
    int position = 0;
    if (before >= 1) {
        int seen = 0;
        position = int(masked.size());
        for (int i = 0; i < masked.size(); ++i) {
            if (masked.at(i).isDigit() && ++seen == before) {
                position = i + 1;
                break;
            }
        }
    }
    return {masked, position};
}

QString uiLabelFromKey(const QString &key)
{
    QString rest = key.trimmed();
    if (rest.isEmpty())
        return rest;
    bool stripped = false;
    for (const RegistryObjectTypeRow &row : RegistryObjectTypeBackendX::table()) {
        const QString prefix = QString::fromLatin1(row.backendPrefix);
        if (rest.startsWith(prefix)) {
            rest = rest.mid(prefix.size()).trimmed();
            stripped = true;
            break;
        }
    }
    if (!stripped) {
        for (const RegistryObjectTypeRow &row : RegistryObjectTypeBackendX::table()) {
            const QString prefix = RegistryObjectTypeBackendX::legacyPrefix(row.type);
            if (rest.startsWith(prefix)) {
                rest = rest.mid(prefix.size()).trimmed();
                break;
            }
        }
    }
    return rest.replace(u'_', u' ').trimmed();
}

QString middleEllipsis(const QString &text)
{
    if (text.size() <= 18)
        return text;
    return text.left(9) + QChar(0x2026) + text.right(9);
}

int paddedRowCount(int dataRows)
{
    return std::max(dataRows, std::clamp(dataRows + 1, 60, 1000));
}

int paddedRowCountAfterRemove(int dataRows)
{
    if (dataRows < 20)
        return 20;
    return dataRows < 1000 ? dataRows + 1 : dataRows;
}

std::optional<int> rowNumber(const QJsonValue &index)
{
    if (index.isNull() || index.isUndefined())
        return std::nullopt;
    if (index.isDouble() && index.toDouble() == std::floor(index.toDouble()))
        return int(index.toDouble());
    bool ok = false;
    const int number = JsonRead::textForm(index).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace RegistryValues
