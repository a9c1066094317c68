/*
 * Builds the display texts of a stage's limit rows and of the yield and variety block. A limit row
 * goes through valueText(), which takes the unit from one of two key tables and formats the sides
 * with number(), where the set of fractional keys decides whether decimals may show. The yield row
 * goes through formatNumber(), whose empty text marks an absent side. The tables are built on
 * first use and then only read; nothing else is kept between calls.
 */
#include "tech_maps/application/stage_texts.h"

#include "platform/translations/translations.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace {

// The translation key of each marks key's unit: the unit key of the indicator the limit
// bounds, so the unit reads in the grower's language.
const QHash<QString, QString> &markSymbolKeys()
{
    // A key missing here still displays, only without a unit, so a new marks key needs an entry to
    // show one.
    static const QHash<QString, QString> keys{
        {QStringLiteral("air_temperature_outside_day"), QStringLiteral("celsius_symbol")},
        {QStringLiteral("air_temperature_outside_night"), QStringLiteral("celsius_symbol")},
        {QStringLiteral("air_temperature_day"), QStringLiteral("celsius_symbol")},
        {QStringLiteral("air_temperature_night"), QStringLiteral("celsius_symbol")},
        {QStringLiteral("substrate_temperature_day"), QStringLiteral("celsius_symbol")},
        {QStringLiteral("substrate_temperature_night"), QStringLiteral("celsius_symbol")},
        {QStringLiteral("air_humidity_outside_day"), QStringLiteral("percent_symbol")},
        {QStringLiteral("air_humidity_outside_night"), QStringLiteral("percent_symbol")},
        {QStringLiteral("air_humidity_day"), QStringLiteral("percent_symbol")},
        {QStringLiteral("air_humidity_night"), QStringLiteral("percent_symbol")},
        {QStringLiteral("substrate_humidity_day"), QStringLiteral("percent_symbol")},
        {QStringLiteral("substrate_humidity_night"), QStringLiteral("percent_symbol")},
        {QStringLiteral("vpd"), QStringLiteral("vpd_symbol")},
        {QStringLiteral("dpd"), QStringLiteral("celsius_symbol")},
        {QStringLiteral("irradiance_outside"), QStringLiteral("w_per_m2_symbol")},
        {QStringLiteral("irradiance"), QStringLiteral("w_per_m2_symbol")},
        {QStringLiteral("radiation_exposure_outside"), QStringLiteral("j_per_cm2_symbol")},
        {QStringLiteral("radiation_exposure"), QStringLiteral("j_per_cm2_symbol")},
        {QStringLiteral("illuminance"), QStringLiteral("lx_symbol")},
        {QStringLiteral("ppfd"), QStringLiteral("ppfd_symbol")},
        {QStringLiteral("air_velocity_outside"), QStringLiteral("wind_speed_symbol")},
        {QStringLiteral("air_velocity_day"), QStringLiteral("wind_speed_symbol")},
        {QStringLiteral("air_velocity_night"), QStringLiteral("wind_speed_symbol")},
        {QStringLiteral("co2_concentration"), QStringLiteral("ppm_symbol")},
        {QStringLiteral("drainage_ec"), QStringLiteral("ec_symbol")},
        {QStringLiteral("solution_ec"), QStringLiteral("ec_symbol")},
        {QStringLiteral("solution_temperature"), QStringLiteral("celsius_symbol")},
        {QStringLiteral("water_temperature"), QStringLiteral("celsius_symbol")},
        {QStringLiteral("substrate_ec"), QStringLiteral("ec_symbol")},
        {QStringLiteral("dissolved_oxygen"), QStringLiteral("mg_per_l_symbol")},
        {QStringLiteral("min_leaf_stomatal_resistance"), QStringLiteral("s_per_m_symbol")},
        {QStringLiteral("air_humidity_deficit"), QStringLiteral("g_per_m3_symbol")},
    };
    return keys;
}

// The translation key of each watering key's unit.
const QHash<QString, QString> &wateringMeasureKeys()
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("watering_rate_per_plant"), QStringLiteral("ml_plant_day")},
        {QStringLiteral("watering_rate_per_area"), QStringLiteral("l_per_m2_symbol")},
        {QStringLiteral("watering_dose"), QStringLiteral("ml_drops")},
        {QStringLiteral("watering_root_depth"), QStringLiteral("sm")},
        {QStringLiteral("drainage_percent"), QStringLiteral("percent_symbol")},
        {QStringLiteral("watering_count"), QStringLiteral("times_in_day")},
    };
    return keys;
}

QString translatedUnit(const QHash<QString, QString> &keys, const QString &key)
{
    // A key without an entry gives an empty string, which is returned as it is instead of going
    // through translate().
    const QString unitKey = keys.value(key);
    return unitKey.isEmpty() ? QString() : translate(unitKey);
}

// A key left out of this set loses its decimals on display: 18.7 for "air_temperature_day" reads
// "18".
const QSet<QString> &fractionalLimitKeys()
{
    static const QSet<QString> keys{
        QStringLiteral("vpd"), QStringLiteral("dpd"), QStringLiteral("air_velocity_outside"),
        QStringLiteral("air_velocity_day"), QStringLiteral("air_velocity_night"), QStringLiteral("substrate_ec"),
        QStringLiteral("substrate_ph"), QStringLiteral("drainage_ec"), QStringLiteral("drainage_ph"),
        QStringLiteral("solution_ec"), QStringLiteral("solution_ph"), QStringLiteral("irradiance_outside"),
        QStringLiteral("irradiance"), QStringLiteral("radiation_exposure_outside"), QStringLiteral("radiation_exposure"),
        QStringLiteral("dissolved_oxygen"), QStringLiteral("min_leaf_stomatal_resistance"),
        QStringLiteral("air_humidity_deficit"), QStringLiteral("watering_rate_per_plant"),
        QStringLiteral("watering_rate_per_area"), QStringLiteral("watering_dose"),
        QStringLiteral("watering_crop_coefficient"), QStringLiteral("watering_root_depth"),
        QStringLiteral("drainage_percent"),
    };
    return keys;
}

bool hasFraction(double value)
{
    // Cutting toward zero makes the test hold for negative values too: -0.5 counts as fractional,
    // -2.0 does not.
    return value != std::trunc(value);
}

} // namespace

QString StageLimitText::markSymbol(const QString &key)
{
    return translatedUnit(markSymbolKeys(), key);
}

QString StageLimitText::wateringMeasure(const QString &key)
{
    return translatedUnit(wateringMeasureKeys(), key);
}

bool StageLimitText::isFractional(const QString &key)
{
    return fractionalLimitKeys().contains(key);
}

QString StageLimitText::number(const QString &key, std::optional<double> value)
{
    if (!value)
        return QStringLiteral("—");
    // Once there is a fraction, two decimals are fixed: "vpd" shows 1.5 as "1.50" and 1.999 as
    // "2.00", but exactly 2 as "2".
    if (isFractional(key) && hasFraction(*value))
        return QString::number(*value, 'f', 2);
    // Reached by keys without decimals and by whole values of the fractional ones.
    return QString::number(static_cast<long long>(std::trunc(*value)));
}

QString StageLimitText::valueText(const QString &key, TechmapIndicatorGroup group, const StageMinMax &limit)
{
    if (key == QStringLiteral("light_hours")) {
        // Daylight is shown as one number, not a range: 16 to 18 shows 16, and the upper side is
        // used only when the lower is absent.
        const std::optional<double> hours = limit.min ? limit.min : limit.max;
        if (!hours)
            return QStringLiteral("—");
        // The hour word is chosen from the same cut number that is shown, so 13.9 shows 13 with
        // the word for 13.
        const double whole = std::trunc(*hours);
        return QString::number(static_cast<long long>(whole)) + u' ' + HourSelection::getHourForm(whole);
    }
    // Every group but watering reads the marks table, so a watering key passed with another group
    // gets no unit.
    const QString unit = group == TechmapIndicatorGroup::watering ? wateringMeasure(key) : markSymbol(key);
    const QString unitPart = unit.isEmpty() ? QString() : u' ' + unit;
    QString text;
    // The stored values are compared, not their texts: 18.2 and 18.7 for a key without decimals
    // read "18-18". With both sides absent the row reads "—-—" and its unit.
    if (limit.min && limit.max && *limit.min == *limit.max)
        text = number(key, limit.min) + unitPart;
    else
        text = number(key, limit.min) + u'-' + number(key, limit.max) + unitPart;
    return text.trimmed();
}

QString KindSignsText::formatNumber(std::optional<double> value)
{
    // Empty rather than a dash, so that yieldRange() can recognise an absent side and place the
    // dash itself.
    if (!value)
        return {};
    // Rounding can reach a whole number: 2.96 reads "3.0", while an exact 3 reads "3".
    if (hasFraction(*value))
        return QString::number(*value, 'f', 1);
    return QString::number(static_cast<long long>(*value));
}

QString KindSignsText::yieldRange(const std::optional<YieldForecast> &forecast)
{
    if (!forecast)
        return QStringLiteral("—");
    const QString a = formatNumber(forecast->min);
    const QString b = formatNumber(forecast->max);
    if (a.isEmpty() && b.isEmpty())
        return QStringLiteral("—");
    if (a.isEmpty())
        return b;
    // The texts are compared here, not the numbers: 7.46 and 7.5 both read "7.5" and collapse into
    // one value.
    if (!b.isEmpty() && b != a)
        return a + u'–' + b;
    return a;
}

QString KindSignsText::yieldMeasureTitle(const TechmapModel &map)
{
    return YieldUnitX::title(YieldUnitX::fromId(map.yieldMeasure.value_or(QString())));
}

QString KindSignsText::features(const TechmapModel &map)
{
    QStringList kept;
    for (const QString &feature : map.variety.features) {
        // Trimming serves only the test; a kept feature enters the text with its own spaces.
        if (!feature.trimmed().isEmpty())
            kept.append(feature);
    }
    return kept.join(QStringLiteral(", "));
}

bool KindSignsText::hasNonBlankFeature(const TechmapModel &map)
{
    // Kept features are never blank, so the joined text is empty exactly when none was kept.
    return !features(map).isEmpty();
}

bool KindSignsText::showsWide(const TechmapModel &map)
{
    // The same condition as TechmapLists::kindOffsetWide(), which shifts the stages by one for
    // this block; changing only one of them would put positions off by one.
    return map.yieldForecast.has_value() || !map.variety.features.isEmpty();
}

bool KindSignsText::showsNarrow(const TechmapModel &map)
{
    // Without a forecast, a variety whose only feature is " " shows no block here but does in
    // showsWide().
    return map.yieldForecast.has_value() || hasNonBlankFeature(map);
}
