/*
 * Turns a stored stage into the texts an editor shows and turns those texts back into a stage to
 * send. `fromStage` fills one pair of texts per editable limit, `pairState` judges each pair, and
 * `toStageModel` lays the form over the stored stage. Shown numbers may be rounded, so the stored
 * stage is needed on the way back too: it supplies exact values for texts left alone and the old
 * limit for a row that cannot be sent. `editableKeys` sets which limits have rows and their order
 * throughout.
 */
#include "tech_maps/application/stage_editor/stage_limit_form.h"

#include "common/models/indicator.h"
#include "common/utils/number_text.h"
#include "tech_maps/application/stage_texts.h"

#include <cmath>

namespace {

const QString lightHoursKey = QStringLiteral("light_hours");

StageMinMax limitOf(const StageLimitTexts &texts)
{
    return {StageLimitForm::parseInput(texts.min), StageLimitForm::parseInput(texts.max)};
}

// One side of a limit as it goes out. The field shows a stored value rounded (18.6 °C as
// "19"); a text the grower left as shown sends the stored number, only an edited one is read.
std::optional<double> sideToSend(const QString &key, const QString &text, std::optional<double> stored)
{
    if (stored && text == StageLimitForm::formatForInput(key, stored))
        return stored;
    return StageLimitForm::parseInput(text);
}

} // namespace

const QStringList &StageLimitForm::editableKeys()
{
    // Built on the first call and then kept, marks before watering. The empty limits serve only to
    // give `ordered` every key to sort.
    static const QStringList keys = [] {
        // The registry's display order of each group, read off a stage holding every code.
        StageLimits every;
        for (const IndicatorMeta &meta : IndicatorRegistry::byKey())
            every.insert(meta.code, StageMinMax{});
        QStringList all;
        for (const TechmapIndicatorGroup group : {TechmapIndicatorGroup::marks, TechmapIndicatorGroup::watering}) {
            for (const auto &[key, limit] : IndicatorRegistry::ordered(every, group))
                all.append(key);
        }
        return all;
    }();
    return keys;
}

bool StageLimitForm::isDecimalKey(const QString &key)
{
    return StageLimitText::isFractional(key);
}

// A missing or non-finite value gives an empty text. Fractional keys keep up to three decimals
// while the size is at most 1000, so 1.23456 shows as "1.235"; otherwise the value is rounded to a
// whole number, 1500.4 to "1500".
QString StageLimitForm::formatForInput(const QString &key, std::optional<double> value)
{
    if (!value || !std::isfinite(*value))
        return {};
    if (isDecimalKey(key) && std::abs(*value) <= 1000)
        return NumberText::withoutTrailingZeros(QString::number(*value, 'f', 3));
    return QString::number(static_cast<long long>(std::llround(*value)));
}

std::optional<double> StageLimitForm::parseInput(const QString &text)
{
    return NumberText::parseDecimal(text);
}

// Compares stored numbers exactly, not as shown. A key that is absent equals one with neither side
// set.
bool StageLimitForm::indicatorsDiffer(const StageModel &a, const StageModel &b)
{
    for (const QString &key : editableKeys()) {
        const StageMinMax left = a.limits.value(key).value_or(StageMinMax{});
        const StageMinMax right = b.limits.value(key).value_or(StageMinMax{});
        if (left.min != right.min || left.max != right.max)
            return true;
    }
    return false;
}

// Judges the numbers read from the texts, so a side that gives no number counts as blank. Equal
// sides are valid: 20 and 20 is a range of one value.
StageLimitPairState StageLimitForm::pairState(const StageLimitTexts &texts)
{
    const StageMinMax limit = limitOf(texts);
    if (!limit.min && !limit.max)
        return StageLimitPairState::empty;
    if (!limit.min || !limit.max)
        return StageLimitPairState::oneSide;
    return *limit.min > *limit.max ? StageLimitPairState::reversed : StageLimitPairState::valid;
}

// The lower side stands for the daylight length, cut to whole hours: 16.5 gives 16.
std::optional<int> StageLimitForm::lightHoursOf(const StageModel &stage)
{
    const std::optional<StageMinMax> limit = stage.limits.value(lightHoursKey);
    if (!limit || !limit->min)
        return std::nullopt;
    return static_cast<int>(std::trunc(*limit->min));
}

// `initialLightHours` is the value the form started from; the daylight limit is rewritten only
// when the form's hours differ from it.
StageModel StageLimitForm::toStageModel(const StageModel &stage, const StageFormValues &form,
                                        std::optional<int> initialLightHours)
{
    StageModel built = stage;
    built.name = form.name;
    built.description = form.description;
    built.wateringDescription = form.wateringDescription;
    built.durationDays = form.durationDays;
    built.solutions.clear();
    built.taskTemplates.clear();

    StageLimits limits;
    // Limits without a row of their own travel on unchanged, in their order.
    for (const auto &[key, limit] : stage.limits) {
        if (!form.limits.contains(key))
            limits.insert(key, limit);
    }
    for (const QString &key : editableKeys()) {
        const StageLimitTexts texts = form.limits.value(key);
        switch (pairState(texts)) {
        // Adding nothing here removes the limit: blanking both sides is how a row is deleted.
        case StageLimitPairState::empty:
            break;
        case StageLimitPairState::valid: {
            const StageMinMax stored = stage.limits.value(key).value_or(StageMinMax{});
            limits.insert(key, StageMinMax{sideToSend(key, texts.min, stored.min), sideToSend(key, texts.max, stored.max)});
            break;
        }
        case StageLimitPairState::oneSide:
        case StageLimitPairState::reversed:
            // A row that cannot be sent keeps its stored limit, so the other fields can still go
            // out. With 18 to 24 stored and the upper text cleared, 18 to 24 is sent.
            if (const std::optional<StageMinMax> stored = stage.limits.value(key))
                limits.insert(key, *stored);
            break;
        }
    }
    // Unchanged hours leave the stored limit as it is, so 16.5 shown as 16 is not cut by a save of
    // something else. Changed hours replace both sides, 18 becoming 18 to 18, inserted last;
    // cleared hours drop the limit.
    if (form.lightHours != initialLightHours) {
        StageLimits withHours;
        for (const auto &[key, limit] : limits) {
            if (key != lightHoursKey)
                withHours.insert(key, limit);
        }
        if (form.lightHours)
            withHours.insert(lightHoursKey, StageMinMax{double(*form.lightHours), double(*form.lightHours)});
        limits = withHours;
    }
    built.limits = limits;
    return built;
}

QStringList StageLimitForm::invalidKeys(const StageFormValues &form, const StageModel &stored)
{
    QStringList keys;
    for (const QString &key : editableKeys()) {
        const StageLimitTexts texts = form.limits.value(key);
        const StageLimitPairState state = pairState(texts);
        if (state != StageLimitPairState::oneSide && state != StageLimitPairState::reversed)
            continue;
        const StageMinMax limit = stored.limits.value(key).value_or(StageMinMax{});
        // The stored limit goes through the same rounding before the comparison. A stored lower
        // side of 18.6 with no upper one shows "19" and a blank, which matches, so a row that was
        // already one-sided is not reported until it is edited.
        const bool asStored = parseInput(texts.min) == parseInput(formatForInput(key, limit.min))
                           && parseInput(texts.max) == parseInput(formatForInput(key, limit.max));
        if (!asStored)
            keys.append(key);
    }
    return keys;
}

StageFormValues StageFormValues::fromStage(const StageModel &stage)
{
    StageFormValues form;
    form.name = stage.name;
    form.description = stage.description;
    form.wateringDescription = stage.wateringDescription;
    form.durationDays = stage.durationDays.value_or(0);
    form.lightHours = StageLimitForm::lightHoursOf(stage);
    for (const QString &key : StageLimitForm::editableKeys()) {
        const StageMinMax limit = stage.limits.value(key).value_or(StageMinMax{});
        // Every editable key gets an entry, even without a stored limit; `toStageModel` tells by
        // the entry that the key has a row.
        form.limits.insert(key, {StageLimitForm::formatForInput(key, limit.min), StageLimitForm::formatForInput(key, limit.max)});
    }
    return form;
}

bool StageFormValues::sameContent(const StageFormValues &other) const
{
    if (name.trimmed() != other.name.trimmed() || description.trimmed() != other.description.trimmed()
        || wateringDescription.trimmed() != other.wateringDescription.trimmed() || durationDays != other.durationDays
        || lightHours != other.lightHours)
        return false;
    for (const QString &key : StageLimitForm::editableKeys()) {
        // Limits are compared as numbers, so "6.5" and "6.50" are the same content.
        if (!(limitOf(limits.value(key)) == limitOf(other.limits.value(key))))
            return false;
    }
    return true;
}
