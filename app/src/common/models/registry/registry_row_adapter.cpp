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
    text.replace(u',', u'.');
    text = text.trimmed();
    if (isDecimalText(text)) {
        if (const std::optional<double> plain = RegistryRowAdapter::plainDecimal(text))
            return plain;
        // Out of range the conversion reports failure but still gives ±infinity or 0.
        return text.toDouble();
    }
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

std::optional<double> RegistryRowAdapter::plainDecimal(QStringView text)
{
    char digits[64];
    const qsizetype size = text.size();
    if (size == 0 || size > qsizetype(sizeof(digits)))
        return std::nullopt;
    bool point = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digits[i] = char(c);
        } else if (c == u'.' && !point && i > 0 && i < size - 1) {
            point = true;
            digits[i] = '.';
        } else {
            return std::nullopt;
        }
    }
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
