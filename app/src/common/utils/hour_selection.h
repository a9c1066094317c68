#pragma once

#include <QString>

#include <optional>

// The plural rule of the hour words: singular for 1, 21, 101…; the few form for 2–4,
// 22–24…; the many form for 0, 5–20, 11–14, 111–114… A number counts by its whole part.
class HourSelection {
public:
    enum class Form { singular, few, many };

    static Form formOf(double hours);
    static Form formOfWhole(long long number);
    // For running text after a number ("hour_small", …).
    static QString getHourForm(double hours);
    // Capitalised ("hour", …); none gives the many form.
    static QString getHourFormWithZeroHours(std::optional<double> hours);
};
