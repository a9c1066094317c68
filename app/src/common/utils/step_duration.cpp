/*
 * Builds a duration text from a number that is already formatted and a translated day word, whose
 * plural form follows the separate day count.
 */
#include "common/utils/step_duration.h"

#include "common/utils/hour_selection.h"
#include "platform/translations/translations.h"

QString StepDuration::dayWordKey(std::optional<int> days)
{
    if (!days)
        return QStringLiteral("days_plural_form_2");
    switch (HourSelection::formOfWhole(*days)) {
    case HourSelection::Form::singular:
        return QStringLiteral("days");
    case HourSelection::Form::few:
        return QStringLiteral("days_plural_form_1");
    case HourSelection::Form::many:
        // Leaves the switch for the return below, which an absent count shares.
        break;
    }
    return QStringLiteral("days_plural_form_2");
}

QString StepDuration::getStepDurationName(const QString &number, std::optional<int> days)
{
    return number + u' ' + translate(dayWordKey(days));
}
