/*
 * Chooses the day word for a count or a typed text through StepDuration, so a number and the same
 * number as text take the same word.
 */
#include "tech_maps/application/stage_editor/step_duration_controller.h"

#include "platform/translations/translations.h"
#include "tech_maps/application/stage_texts.h"

#include <QLocale>

#include <cmath>

QString StepDurationController::getDayForm(std::optional<int> days)
{
    return translate(StepDuration::dayWordKey(days));
}

QString StepDurationController::getStepDurationName(const QString &number)
{
    // Read as a number and truncated toward zero: "1.9" takes the word of 1.
    bool ok = false;
    const double value = QLocale::c().toDouble(number.trimmed(), &ok);
    // The size is checked before the cast because converting a double outside int's range is
    // undefined; "1e12" is passed on as no number.
    const bool whole = ok && std::isfinite(value) && std::abs(value) < 1e9;
    return StepDuration::getStepDurationName(number, whole ? std::optional<int>(int(std::trunc(value))) : std::nullopt);
}
