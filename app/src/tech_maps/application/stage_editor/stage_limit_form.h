#pragma once

#include "common/models/stage_model.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The two texts of one limit row as typed.
struct StageLimitTexts {
    QString min;
    QString max;
    friend bool operator==(const StageLimitTexts &, const StageLimitTexts &) = default;
};

// What a limit row's texts can be sent as.
enum class StageLimitPairState {
    empty,      // both sides empty: the limit is removed
    valid,      // min ≤ max
    oneSide,    // only one side holds a number: the stored limit stays
    reversed,   // min > max: the stored limit stays
};

// Everything the stage editor lets the grower change, as the fields hold it.
struct StageFormValues {
    QString name;
    QString description;
    QString wateringDescription;
    int durationDays = 0;
    std::optional<int> lightHours;
    QMap<QString, StageLimitTexts> limits; // every editable key

    static StageFormValues fromStage(const StageModel &stage);
    // Texts trimmed and limits read as numbers: two forms that send the same stage compare equal.
    bool sameContent(const StageFormValues &other) const;
};

// The rules between a stage's limits and the texts of its limit rows.
class StageLimitForm {
public:
    static constexpr int maxDurationDays = 365;
    static constexpr int maxLightHours = 24;

    // The 42 limit keys with a row, marks first, then watering; "light_hours" has none.
    static const QStringList &editableKeys();
    // Whether the key is typed with decimals.
    static bool isDecimalKey(const QString &key);
    // A decimal key up to 1000 in size: up to three decimals without trailing zeros; any
    // other value: rounded to a whole number.
    static QString formatForInput(const QString &key, std::optional<double> value);
    // Trimmed, "," read as ".", C locale; empty, unreadable or not finite is no number.
    static std::optional<double> parseInput(const QString &text);
    static StageLimitPairState pairState(const StageLimitTexts &texts);

    // The stage the form describes. A side whose text is still the one its stored value is
    // shown as sends the stored value (the rounding is for the eye only). A pair that cannot
    // be sent keeps the stage's stored limit; "light_hours" changes only when the daylight
    // length differs from the one the stage started with (`initialLightHours`), so an
    // untouched range is sent back as it is.
    static StageModel toStageModel(const StageModel &stage, const StageFormValues &form,
                                   std::optional<int> initialLightHours);
    // The whole daylight hours of a stage's "light_hours" (its lower side), none without one.
    static std::optional<int> lightHoursOf(const StageModel &stage);
    // Whether the limits of an editable key differ ("light_hours", the daylight length, does
    // not count).
    static bool indicatorsDiffer(const StageModel &a, const StageModel &b);
    // The keys whose rows the grower made unsendable (one side, or min > max), in row order. A
    // row that still reads as the stage stores it (`stored` holds a one-sided or reversed limit)
    // sends that limit back unchanged, so nothing of it is left unsent and it is not counted.
    static QStringList invalidKeys(const StageFormValues &form, const StageModel &stored);
};
