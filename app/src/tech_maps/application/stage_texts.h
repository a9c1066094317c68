#pragma once

#include "common/models/stage_model.h"
#include "common/models/techmap_model.h"
#include "common/models/variety_model.h"
#include "common/utils/hour_selection.h"
#include "common/utils/step_duration.h"

#include <QString>

#include <optional>

// The value texts of a stage's limit rows.
class StageLimitText {
public:
    // The unit of a marks key in the current language ("mS/cm", "мСм/см"), "" for pH keys,
    // the daylight key and unknown keys.
    static QString markSymbol(const QString &key);
    // The unit of a watering key in the current language, "" for the crop coefficient and
    // unknown keys.
    static QString wateringMeasure(const QString &key);
    static bool isFractional(const QString &key);
    // A limit side: "—" when absent; two decimals for the fractional keys when not whole,
    // else the whole part (toward zero).
    static QString number(const QString &key, std::optional<double> value);
    // The row's value: "18-24 °C", "1 kPa", "—-24 °C", "14 hours".
    static QString valueText(const QString &key, TechmapIndicatorGroup group, const StageMinMax &limit);
};

// The yield row of the kind signs.
class KindSignsText {
public:
    // "" for none, one decimal when fractional, else the whole number.
    static QString formatNumber(std::optional<double> value);
    // "5–7.5" (en dash), "5", "—" without a forecast or with neither side.
    static QString yieldRange(const std::optional<YieldForecast> &forecast);
    // The translated title of the map's yield unit; unknown or missing counts as kg per bush.
    static QString yieldMeasureTitle(const TechmapModel &map);
    // The variety's non-blank features joined with ", ".
    static QString features(const TechmapModel &map);
    static bool hasNonBlankFeature(const TechmapModel &map);
    // Whether the block shows at all: the wide form counts blank features, the narrow one not.
    static bool showsWide(const TechmapModel &map);
    static bool showsNarrow(const TechmapModel &map);
};
