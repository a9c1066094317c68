/*
 * Works out, from plain values and without touching a widget, which names the equipment tab lists
 * and how large its cards are. Both sizes follow from the window width, and a card on a narrow
 * window also from the width available to it. The functions keep no state beyond the constant list
 * of default kinds.
 */
#include "inner_page/page/equipment/equipment_rules.h"

#include "platform/translations/translations.h"

#include <cmath>

namespace EquipmentRules {

const QStringList &defaultEquipmentKinds()
{
    static const QStringList kinds{
        QStringLiteral("circulation_ventilation"), QStringLiteral("air_heating"), QStringLiteral("roof_vents"),
        QStringLiteral("side_vents"), QStringLiteral("water_heating"), QStringLiteral("supply_ventilation"),
        QStringLiteral("exhaust_ventilation"), QStringLiteral("evaporative_cooling_pad_fan"),
        QStringLiteral("tunnel_ventilation"), QStringLiteral("fogging"), QStringLiteral("humidifier_ultrasound"),
        QStringLiteral("air_dehumidifier"), QStringLiteral("grow_lights"), QStringLiteral("screens"),
        QStringLiteral("co2_dosing"), QStringLiteral("irrigation_line_pump"), QStringLiteral("irrigation_valve_zone"),
        QStringLiteral("fertigation_unit"), QStringLiteral("dosatron_mechanical"), QStringLiteral("drainage_pump"),
        QStringLiteral("recirculation_pump"), QStringLiteral("soil_or_table_heating"), QStringLiteral("substrate_cooling"),
        QStringLiteral("uv_ozone_sanitation"), QStringLiteral("wind_protection")};
    return kinds;
}

QStringList names(bool hasControlUnit, const QList<AvailableControlUnitChannel> &channels)
{
    // An attached unit without channels gives an empty list; the default kinds stand in only when
    // there is no unit.
    QStringList result;
    if (hasControlUnit) {
        for (const AvailableControlUnitChannel &channel : channels)
            result.append(channel.deviceName);
        return result;
    }
    for (const QString &key : defaultEquipmentKinds())
        result.append(translate(key));
    return result;
}

int statusCardWidth(double windowWidth, bool largeScreen)
{
    const double side = largeScreen ? 290 : 100;
    // n columns take n * 276 - 16, so the 16 is added back before dividing. A large screen 1100
    // wide gives 746 / 276, so 2 columns and a width of 536.
    const int columns = std::max(1, int(std::floor((windowWidth - side - 80 + 16) / 276)));
    return columns < 3 ? columns * 260 + (columns - 1) * 16 : 366;
}

QSize cardSize(double windowWidth, int availableWidth)
{
    if (windowWidth > 550)
        return {260, 120};
    // 12 is the gap between the two cards: 340 gives 164 each. Widths under 12 end at 0, not
    // below.
    return {std::max(0, (availableWidth - 12) / 2), 80};
}

} // namespace EquipmentRules
