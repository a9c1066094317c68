#pragma once

#include "common/models/measurement_model.h"

#include <QList>
#include <QStringList>

// What the charts ask of the plot request when they ask for everything: the 40 indicator
// codes in the order the lists show them, and every source a measurement can come from.
namespace PlotQueryLists {

inline const QStringList &allIndicatorCodes()
{
    static const QStringList codes{
        QStringLiteral("air_temperature"),          QStringLiteral("air_temperature_outside"),
        QStringLiteral("air_humidity"),             QStringLiteral("air_humidity_outside"),
        QStringLiteral("air_humidity_deficit"),     QStringLiteral("air_velocity"),
        QStringLiteral("air_velocity_outside"),     QStringLiteral("atmospheric_pressure"),
        QStringLiteral("co2_concentration"),        QStringLiteral("precipitation"),
        QStringLiteral("substrate_temperature"),    QStringLiteral("substrate_humidity"),
        QStringLiteral("substrate_ph"),             QStringLiteral("substrate_ec"),
        QStringLiteral("leaf_surface_temperature"), QStringLiteral("leaf_surface_humidity"),
        QStringLiteral("leaf_stomatal_resistance"), QStringLiteral("irrigation_amount"),
        QStringLiteral("drainage_amount"),          QStringLiteral("drainage_ph"),
        QStringLiteral("drainage_ec"),              QStringLiteral("solution_ph"),
        QStringLiteral("solution_ec"),              QStringLiteral("solution_temperature"),
        QStringLiteral("water_temperature"),        QStringLiteral("dissolved_oxygen"),
        QStringLiteral("brix_level"),               QStringLiteral("irradiance"),
        QStringLiteral("irradiance_outside"),       QStringLiteral("illuminance"),
        QStringLiteral("ppfd"),                     QStringLiteral("g_heat_flux"),
        QStringLiteral("energy_consumption"),       QStringLiteral("heating_supply_temperature"),
        QStringLiteral("heating_return_temperature"), QStringLiteral("vpd"),
        QStringLiteral("dpd"),                      QStringLiteral("dew_point"),
        QStringLiteral("radiation_exposure"),       QStringLiteral("radiation_exposure_outside"),
    };
    return codes;
}

// Sensor, manual, weather service and formula, in the order the request carries them.
inline const QList<SourceType> &allSourceTypes()
{
    static const QList<SourceType> types{SourceType::sensor, SourceType::manual, SourceType::meteo,
                                         SourceType::calculated};
    return types;
}

} // namespace PlotQueryLists
