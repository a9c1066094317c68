#include "tech_maps/application/stage_editor/step_duration_controller.h"

#include "platform/translations/translations.h"
#include "tech_maps/application/stage_texts.h"

QString StepDurationController::getDayForm(std::optional<int> days)
{
    return translate(StepDuration::dayWordKey(days));
}

QString StepDurationController::getStepDurationName(const QString &number)
{
    bool ok = false;
    const int days = number.trimmed().toInt(&ok);
    return StepDuration::getStepDurationName(number, ok ? std::optional<int>(days) : std::nullopt);
}
