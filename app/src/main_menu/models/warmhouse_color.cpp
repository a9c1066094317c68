/*
 * Hashes an id onto a fixed palette, so the same id gets the same colour.
 */
#include "main_menu/models/warmhouse_color.h"

#include "common/widgets/avatars/avatar_color.h"

#include <array>

QColor warmhouseColorFromId(const QString &id)
{
    // Reordering or resizing this list changes the colours of existing growing areas.
    static constexpr std::array<QRgb, 9> palette{0xFFF4DECA, 0xFFDFEAFA, 0xFFDBF0D1, 0xFFE1D7F4, 0xFFF4F3D7,
                                                 0xFFF6D3D3, 0xFFC6EFDB, 0xFFF6CDE5, 0xFFD7EDF4};
    return QColor::fromRgba(palette[stableHash(id) % palette.size()]);
}
