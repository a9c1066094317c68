#include "tech_maps/application/stage_texts.h"

#include "platform/translations/translations.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace {

const QHash<QString, QString> &markSymbols()
{
    static const QHash<QString, QString> symbols{
        {QStringLiteral("air_temperature_outside_day"), QStringLiteral("°С")},
        {QStringLiteral("air_temperature_outside_night"), QStringLiteral("°С")},
        {QStringLiteral("air_temperature_day"), QStringLiteral("°С")},
        {QStringLiteral("air_temperature_night"), QStringLiteral("°С")},
        {QStringLiteral("substrate_temperature_day"), QStringLiteral("°С")},
        {QStringLiteral("substrate_temperature_night"), QStringLiteral("°С")},
        {QStringLiteral("air_humidity_outside_day"), QStringLiteral("%")},
        {QStringLiteral("air_humidity_outside_night"), QStringLiteral("%")},
        {QStringLiteral("air_humidity_day"), QStringLiteral("%")},
        {QStringLiteral("air_humidity_night"), QStringLiteral("%")},
        {QStringLiteral("substrate_humidity_day"), QStringLiteral("%")},
        {QStringLiteral("substrate_humidity_night"), QStringLiteral("%")},
        {QStringLiteral("vpd"), QStringLiteral("кПа")},
        {QStringLiteral("dpd"), QStringLiteral("°С")},
        {QStringLiteral("irradiance_outside"), QStringLiteral("Вт/м²")},
        {QStringLiteral("irradiance"), QStringLiteral("Вт/м²")},
        {QStringLiteral("radiation_exposure_outside"), QStringLiteral("Дж/см²")},
        {QStringLiteral("radiation_exposure"), QStringLiteral("Дж/см²")},
        {QStringLiteral("illuminance"), QStringLiteral("lx")},
        {QStringLiteral("ppfd"), QStringLiteral("мкмоль/м²/с")},
        {QStringLiteral("air_velocity_outside"), QStringLiteral("м/с")},
        {QStringLiteral("air_velocity_day"), QStringLiteral("м/с")},
        {QStringLiteral("air_velocity_night"), QStringLiteral("м/с")},
        {QStringLiteral("co2_concentration"), QStringLiteral("ppm")},
        {QStringLiteral("drainage_ec"), QStringLiteral("мСм/см")},
        {QStringLiteral("solution_ec"), QStringLiteral("мСм/см")},
        {QStringLiteral("solution_temperature"), QStringLiteral("°С")},
        {QStringLiteral("water_temperature"), QStringLiteral("°С")},
        {QStringLiteral("substrate_ec"), QStringLiteral("мСм/см")},
        {QStringLiteral("dissolved_oxygen"), QStringLiteral("мг/л")},
        {QStringLiteral("min_leaf_stomatal_resistance"), QStringLiteral("с/м")},
        {QStringLiteral("air_humidity_deficit"), QStringLiteral("г/м³")},
    };
    return symbols;
}

const QHash<QString, QString> &wateringMeasures()
{
    static const QHash<QString, QString> measures{
        {QStringLiteral("watering_rate_per_plant"), QStringLiteral("мл/раст/сут")},
        {QStringLiteral("watering_rate_per_area"), QStringLiteral("л/м²")},
        {QStringLiteral("watering_dose"), QStringLiteral("мл/кап")},
        {QStringLiteral("watering_root_depth"), QStringLiteral("см")},
        {QStringLiteral("drainage_percent"), QStringLiteral("%")},
        {QStringLiteral("watering_count"), QStringLiteral("раз/сут")},
    };
    return measures;
}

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
    return value != std::trunc(value);
}

} // namespace

QString StageLimitText::markSymbol(const QString &key)
{
    return markSymbols().value(key);
}

QString StageLimitText::wateringMeasure(const QString &key)
{
    return wateringMeasures().value(key);
}

bool StageLimitText::isFractional(const QString &key)
{
    return fractionalLimitKeys().contains(key);
}

QString StageLimitText::number(const QString &key, std::optional<double> value)
{
    if (!value)
        return QStringLiteral("—");
    if (isFractional(key) && hasFraction(*value))
        return QString::number(*value, 'f', 2);
    return QString::number(static_cast<long long>(std::trunc(*value)));
}

QString StageLimitText::valueText(const QString &key, TechmapIndicatorGroup group, const StageMinMax &limit)
{
    if (key == QStringLiteral("light_hours")) {
        const std::optional<double> hours = limit.min ? limit.min : limit.max;
        if (!hours)
            return QStringLiteral("—");
        const double whole = std::trunc(*hours);
        return QString::number(static_cast<long long>(whole)) + u' ' + HourSelection::getHourForm(whole);
    }
    const QString unit = group == TechmapIndicatorGroup::watering ? wateringMeasure(key) : markSymbol(key);
    const QString unitPart = unit.isEmpty() ? QString() : u' ' + unit;
    QString text;
    if (limit.min && limit.max && *limit.min == *limit.max)
        text = number(key, limit.min) + unitPart;
    else
        text = number(key, limit.min) + u'-' + number(key, limit.max) + unitPart;
    return text.trimmed();
}

QString KindSignsText::formatNumber(std::optional<double> value)
{
    if (!value)
        return {};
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
        if (!feature.trimmed().isEmpty())
            kept.append(feature);
    }
    return kept.join(QStringLiteral(", "));
}

bool KindSignsText::hasNonBlankFeature(const TechmapModel &map)
{
    return !features(map).isEmpty();
}

bool KindSignsText::showsWide(const TechmapModel &map)
{
    return map.yieldForecast.has_value() || !map.variety.features.isEmpty();
}

bool KindSignsText::showsNarrow(const TechmapModel &map)
{
    return map.yieldForecast.has_value() || hasNonBlankFeature(map);
}
