#pragma once

#include <QString>

#include <optional>

// "14 days": the number and the day word in its plural form; none gives the many form.
class StepDuration {
public:
    static QString dayWordKey(std::optional<int> days);
    static QString getStepDurationName(const QString &number, std::optional<int> days);
};
