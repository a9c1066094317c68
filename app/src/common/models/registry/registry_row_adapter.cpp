#include "common/models/registry/registry_row_adapter.h"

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

std::optional<double> RegistryRowAdapter::numberOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return parseNumberText(value.toString());
    return std::nullopt;
}
