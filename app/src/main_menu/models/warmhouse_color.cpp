#include "main_menu/models/warmhouse_color.h"

#include <array>

int stableHash(const QString &text)
{
    quint32 hash = 0;
    for (const QChar unit : text)
        hash = (hash * 31u + unit.unicode()) & 0x1FFFFFFFu;
    return int(hash);
}

QColor warmhouseColorFromId(const QString &id)
{
    static constexpr std::array<QRgb, 9> palette{0xFFF4DECA, 0xFFDFEAFA, 0xFFDBF0D1, 0xFFE1D7F4, 0xFFF4F3D7,
                                                 0xFFF6D3D3, 0xFFC6EFDB, 0xFFF6CDE5, 0xFFD7EDF4};
    return QColor::fromRgba(palette[std::size_t(stableHash(id)) % palette.size()]);
}
