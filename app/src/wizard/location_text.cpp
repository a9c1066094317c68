/*
 * Turns a location into text and back, refusing input that is not two finite numbers within the
 * globe's ranges.
 */
#include "wizard/location_text.h"

#include <QStringList>

#include <cmath>

QString LocationText::format(const GrowingAreaLocation &location)
{
    // Six decimals with a dot in every locale, so the comma only separates: 52.5 and 13.4 give
    // "52.500000, 13.400000".
    return QString::number(location.lat, 'f', 6) + QStringLiteral(", ") + QString::number(location.lon, 'f', 6);
}

namespace {

std::optional<double> readNumber(const QString &part)
{
    bool ok = false;
    const double value = part.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

LocationText::Parsed LocationText::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QStringList parts = trimmed.split(u',');
    // A decimal comma is refused: "52,5, 13,4" splits into four parts.
    if (parts.size() != 2)
        return {};
    const auto latitude = readNumber(parts[0]);
    const auto longitude = readNumber(parts[1]);
    if (!latitude || !longitude)
        return {};
    // They set the weather data and the time zone: a point off the globe is refused.
    if (std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return {std::nullopt, true};
    // The limits themselves pass, so "90, 180" is accepted.
    return {GrowingAreaLocation{*latitude, *longitude}, false};
}
