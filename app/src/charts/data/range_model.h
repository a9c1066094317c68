#pragma once

#include "common/converters/date_time.h"

#include <QString>

#include <chrono>
#include <optional>

// The range keys of every chart: how far back from "now" a chart looks. They are compared as
// exact texts and never shown; two of them carry Cyrillic letters, so sources stay UTF-8.
struct RangeKeys {
    static inline const QString hours12 = QStringLiteral(u"12Ч");
    static inline const QString hours24 = QStringLiteral(u"24Ч");
    static inline const QString hours72 = QStringLiteral(u"72Ч");
    static inline const QString days7 = QStringLiteral(u"7Д");
    static inline const QString days30 = QStringLiteral(u"30Д");
    static inline const QString customRange = QStringLiteral("CUSTOM_RANGE");
};

// A chart window and the request step (in minutes) that goes with its length. Times are
// area wall clock, like everything GrowingAreaTimeConverter hands out.
struct PlotRange {
    DateTime start;
    DateTime end;
    int stepMinutes = 1;

    friend bool operator==(const PlotRange &, const PlotRange &) = default;
};

// The titles of a range key, looked up in the current language. An unknown key reads as "12Ч".
class RangeModel {
public:
    RangeModel() = delete;

    static QString getTitle(const QString &key);
    static QString getFullTitle(const QString &key);
};

// A range key as a window, a request step, an axis step and a label pattern. Pure: "now" is
// the caller's, or the growing area's current wall-clock time when none is given (the
// computer's own zone is never read).
class RangeModelHelper {
public:
    RangeModelHelper() = delete;

    static PlotRange buildPlotRange(const QString &key, std::optional<DateTime> now = std::nullopt);
    // 1 up to a day, 15 up to seven days, 30 up to 183 days, 60 beyond (bounds inclusive).
    static int stepForSpan(std::chrono::microseconds span);
    static std::chrono::microseconds axisStep(const QString &key);
    // "HH", "dd" or "dd.MM", for DateTime::format of each tick.
    static QString labelPattern(const QString &key);
};
