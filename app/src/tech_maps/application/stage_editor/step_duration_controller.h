#pragma once

#include <QString>

#include <optional>

// The wording of a stage's length in days, shared by every place that shows one.
class StepDurationController {
public:
    // The translated day word for the number: none counts as many.
    static QString getDayForm(std::optional<int> days);
    // The number as typed, a blank and its day word; a text that is no number takes the
    // many form.
    static QString getStepDurationName(const QString &number);
};
