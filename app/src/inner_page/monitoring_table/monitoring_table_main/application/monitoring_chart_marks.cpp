/*
 * Turns a parameter key into the chart it opens and the sources that chart reads. markFor tries
 * the renamed keys, then the ordered marks, then the parameter's own definition, and the first hit
 * wins. The mark it finds is what sourcesFor expects beside the key.
 */
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_chart_marks.h"

#include "common/models/indicator.h"
#include "inner_page/monitoring_table/models/monitoring_definitions.h"

#include <QHash>

namespace {

// The parameter keys that map to a chart mark of another name.
const QHash<QString, QString> &fixedMonitoringChartMarks()
{
    static const QHash<QString, QString> map{
        {QStringLiteral("leaf_temperature_average_c"), QStringLiteral("leaf_surface_temperature")},
        {QStringLiteral("leaf_humidity_average_percent"), QStringLiteral("leaf_surface_humidity")},
        {QStringLiteral("precipitation_last_mm"), QStringLiteral("precipitation")},
        {QStringLiteral("wind_direction_average_degree"), QStringLiteral("wind_direction")},
    };
    return map;
}

// Tried in this order: a longer mark comes before the mark it begins with.
const QStringList &orderedMonitoringChartMarks()
{
    // If air_temperature came before air_temperature_outside, the key air_temperature_outside_max
    // would match it first and open the wrong chart.
    static const QStringList marks{
        "heating_supply_temperature", "heating_return_temperature", "air_temperature_outside",
        "radiation_exposure_outside", "air_humidity_outside", "air_velocity_outside", "co2_concentration",
        "solution_temperature", "substrate_temperature", "substrate_humidity", "radiation_exposure",
        "atmospheric_pressure", "irrigation_amount", "drainage_amount", "solution_ec", "solution_ph", "substrate_ec",
        "substrate_ph", "drainage_ec", "drainage_ph", "water_temperature", "irradiance_outside", "illuminance",
        "irradiance", "air_temperature", "air_humidity", "air_velocity", "wind_direction", "precipitation", "vpd",
        "dpd", "ppfd"};
    return marks;
}

} // namespace

namespace MonitoringChartMarks {

std::optional<QString> markFor(const QString &parameterKey)
{
    const auto fixed = fixedMonitoringChartMarks().constFind(parameterKey);
    if (fixed != fixedMonitoringChartMarks().cend())
        return *fixed;
    for (const QString &mark : orderedMonitoringChartMarks()) {
        // The underscore keeps a mark from matching part of a word: vpd_average gives vpd, while
        // vpdx does not.
        if (parameterKey == mark || parameterKey.startsWith(mark + u'_'))
            return mark;
    }
    // A key without a definition, such as a custom one, has a chart only if a step above matched
    // it.
    const auto *definition = MonitoringDefinitions::parameterByKey(parameterKey);
    if (definition && definition->hasChart)
        return parameterKey;
    return std::nullopt;
}

QList<SourceType> sourcesFor(const QString &parameterKey, const QString &mark)
{
    const auto *definition = MonitoringDefinitions::parameterByKey(parameterKey);
    // This test comes before the formula test, so an outside climate parameter reads the weather
    // service even when its mark is formula-based. A key without a definition is judged by its
    // mark alone.
    if (definition && definition->category == MonitoringDefinitionCategory::externalClimate)
        return {SourceType::meteo};
    if (IndicatorHelper::isFormulaBased(mark))
        return {SourceType::calculated};
    return {SourceType::sensor};
}

} // namespace MonitoringChartMarks
