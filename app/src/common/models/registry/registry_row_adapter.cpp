#include "common/models/registry/registry_row_adapter.h"

#include <charconv>
#include <limits>

namespace {

// Plain or exponent notation with an optional sign: digits with an optional point and
// more digits, or a point and digits; then optionally "e" or "E", a sign and digits.
bool isDecimalText(QStringView text)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < size && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i > start;
    };
    if (i < size && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (digits()) {
        if (i < size && text[i] == u'.') {
            ++i;
            digits();
        }
    } else if (i < size && text[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    } else {
        return false;
    }
    if (i < size && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < size && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == size;
}

// Plain and exponent notation with an optional sign, and the words a number's text form
// uses for the values beyond the finite range.
std::optional<double> parseNumberText(QString text)
{
    // Most number texts are plain decimals, read without a cleaned copy; the rest (a sign, an
    // exponent, a value beyond the range) go to the locale-free conversion.
    if (const std::optional<double> plain = RegistryRowAdapter::plainDecimalInput(text, false))
        return plain;
    text.replace(u',', u'.');
    text = text.trimmed();
    if (isDecimalText(text)) // out of range the conversion reports failure but still gives ±infinity or 0
        return text.toDouble();
    QStringView word(text);
    bool negative = false;
    if (!word.isEmpty() && (word.front() == u'+' || word.front() == u'-')) {
        negative = word.front() == u'-';
        word = word.sliced(1);
    }
    if (word == u"NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (word != u"Infinity")
        return std::nullopt;
    const double infinity = std::numeric_limits<double>::infinity();
    return negative ? -infinity : infinity;
}

} // namespace

RegistryRowAdapter::RegistryRowAdapter(SharedRegistryRow row)
    : _row(std::move(row))
{
    Q_ASSERT(_row);
}

RegistryRowAdapter RegistryRowAdapter::empty()
{
    return RegistryRowAdapter(std::make_shared<RegistryRow>());
}

std::optional<QJsonValue> RegistryRowAdapter::get(const QString &key) const
{
    const QJsonValue value = _row->value(key);
    if (JsonRead::isAbsent(value))
        return std::nullopt;
    return value;
}

std::optional<double> RegistryRowAdapter::getDouble(const QString &key) const
{
    return numberOf(_row->value(key));
}

std::optional<double> RegistryRowAdapter::plainDecimalInput(QStringView text, bool dropBlanks)
{
    char digits[64];
    qsizetype size = 0;
    qsizetype point = -1;
    for (const QChar c : text.trimmed()) {
        char16_t u = c.unicode();
        if (dropBlanks && u == u' ')
            continue;
        if (u == u',')
            u = u'.';
        if (size == qsizetype(sizeof(digits)))
            return std::nullopt;
        if (u == u'.') {
            if (point >= 0)
                return std::nullopt;
            point = size;
        } else if (u < u'0' || u > u'9') {
            return std::nullopt;
        }
        digits[size++] = char(u);
    }
    if (size == 0 || point == 0 || point == size - 1)
        return std::nullopt;
    // Correctly rounded, as the other conversions are; out of range it gives up.
    double value = 0;
    const std::from_chars_result read = std::from_chars(digits, digits + size, value, std::chars_format::fixed);
    if (read.ec != std::errc() || read.ptr != digits + size)
        return std::nullopt;
    return value;
}

namespace {

template <typename Value>
std::optional<double> numberOfValue(const Value &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return parseNumberText(value.toString());
    return std::nullopt;
}

} // namespace

std::optional<double> RegistryRowAdapter::numberOf(const QJsonValue &value)
{
    return numberOfValue(value);
}

std::optional<double> RegistryRowAdapter::numberOf(QJsonValueConstRef value)
{
    return numberOfValue(value);
}
