/*
 * Picks one of five gradients by hashing an id, so no colour has to be stored.
 */
#include "common/widgets/avatars/avatar_color.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::array<std::pair<QRgb, QRgb>, 5> gradients{{
    {0xFF696DD1, 0xFF7DA7E6},
    {0xFF75C873, 0xFFACDB8B},
    {0xFFC871E6, 0xFFD5A0EE},
    {0xFFEC5F6D, 0xFFEF8A68},
    {0xFFF3AB6A, 0xFFF7CC78},
}};

} // namespace

quint32 stableHash(const QString &text)
{
    quint32 h = 0;
    // Unsigned overflow drops only bits above the 29 kept. For "ab", 97 × 31 + 98 = 3105, and 3105
    // % 5 = 0 selects the first row.
    for (const QChar c : text)
        h = (h * 31u + c.unicode()) & 0x1FFFFFFFu;
    return h;
}

int AvatarColor::indexOf(const QString &id)
{
    const QString key = id.trimmed().isEmpty() ? QStringLiteral("_") : id;
    return int(stableHash(key) % gradients.size());
}

std::pair<QColor, QColor> AvatarColor::colorsOf(const QString &id)
{
    const auto &[start, end] = gradients[size_t(indexOf(id))];
    return {QColor::fromRgba(start), QColor::fromRgba(end)};
}

QLinearGradient AvatarColor::fromId(const QString &id)
{
    const auto [start, end] = colorsOf(id);
    QLinearGradient gradient(0, 0, 1, 1);
    // Makes the 0 to 1 coordinates relative to the painted shape's bounding box instead of pixels.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    return gradient;
}
