/*
 * Holds the fixed palette and picks from it by text hash or by position. The order of the list is
 * part of the result: moving an entry recolours the keys that land on it, and the lookups' literal
 * 24 must match the list's length.
 */
#include "analytics_chart/data/analytics_series_color_palette.h"

#include <cstdlib>

const QList<QColor> &AnalyticsSeriesColorPalette::colors()
{
    static const QList<QColor> palette = [] {
        const QRgb values[] = {0xFF2563EB, 0xFFF97316, 0xFF8B5CF6, 0xFF14B8A6, 0xFFE11D48, 0xFF0EA5E9,
                               0xFFF59E0B, 0xFF84CC16, 0xFF4F46E5, 0xFFEC4899, 0xFF10B981, 0xFFEF4444,
                               0xFFA855F7, 0xFF06B6D4, 0xFFEAB308, 0xFFD946EF, 0xFF0F766E, 0xFFCA8A04,
                               0xFF3B82F6, 0xFFF43F5E, 0xFF22C55E, 0xFFFB923C, 0xFF7C3AED, 0xFF22D3EE};
        QList<QColor> list;
        for (QRgb value : values)
            list.append(QColor::fromRgba(value));
        return list;
    }();
    return palette;
}

QColor AnalyticsSeriesColorPalette::byKey(const QString &text)
{
    return colors().at(int(stableHash(text + QStringLiteral(":1")) % 24));
}

QColor AnalyticsSeriesColorPalette::byIndex(int index)
{
    // Widened before abs, since the smallest int has no positive counterpart in int.
    return colors().at(int(std::abs(qint64(index)) % 24));
}

std::uint32_t AnalyticsSeriesColorPalette::stableHash(const QString &text)
{
    constexpr std::uint64_t mask = (std::uint64_t(1) << 29) - 1;
    std::uint64_t h = 0;
    for (const QChar unit : text) {
        // Multiplying by 1025 adds h shifted left by 10; the product fits in 64 bits before the
        // mask cuts it.
        h = ((h + unit.unicode()) * 1025) & mask;
        h ^= h >> 6;
    }
    h = (h * 9) & mask;
    h ^= h >> 11;
    h = (h * 32769) & mask;
    return std::uint32_t(h);
}
