#include "common/models/registry/registry_row_adapter.h"

#include <QRegularExpression>

#include <limits>

namespace {

// Plain and exponent notation with an optional sign, and the words a number's text form
// uses for the values beyond the finite range.
std::optional<double> parseNumberText(QString text)
{
    text.replace(u',', u'.');
    text = text.trimmed();
    static const QRegularExpression decimal(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (decimal.match(text).hasMatch()) {
        // Out of range the conversion reports failure but still gives ±infinity or 0.
        return text.toDouble();
    }
    static const QRegularExpression special(QStringLiteral(R"(^([+-]?)(Infinity|NaN)$)"));
    const QRegularExpressionMatch match = special.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    if (match.captured(2) == u"NaN")
        return std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    return match.captured(1) == u"-" ? -infinity : infinity;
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
    const std::optional<QJsonValue> value = get(key);
    if (!value)
        return std::nullopt;
    if (value->isDouble())
        return value->toDouble();
    if (value->isString())
        return parseNumberText(value->toString());
    return std::nullopt;
}
