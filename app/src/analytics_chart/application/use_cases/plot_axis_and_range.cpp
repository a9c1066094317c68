/*
 * Works out the geometry the analytics plot is drawn in: the value axis, the time window with its
 * pan step, and the stage markers inside that window. For the axis, the drawn points give a raw
 * range, paddedBounds widens it by the limits and some air, and niceAxis moves both ends onto
 * round steps. The three classes keep no state between calls; the window's ends also serve as the
 * filter for the stage markers.
 */
#include "analytics_chart/application/use_cases/plot_axis_and_range.h"

#include "charts/data/nice_step.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

AxisBounds paddedBounds(double lo, double hi, const QList<MeasurementIndicatorLimit> &limits)
{
    for (const MeasurementIndicatorLimit &limit : limits) {
        lo = std::min(lo, limit.min);
        hi = std::max(hi, limit.max);
    }
    // Data wholly below zero still keeps the zero line in view: -30..-10 is padded as -30..0.
    hi = std::max(hi, 0.0);
    if (lo >= 0) {
        if (hi > lo) {
            // 20..30 gets a pad of 2 and becomes 18..32. For 0.5..1 a fifth of the span is just
            // 0.1, so the pad is 1 and the bottom stops at 0.
            const double pad = std::max((hi - lo) * 0.2, 1.0);
            return {std::max(lo - pad, 0.0), hi + pad};
        }
        // A single value has no span to pad: 5 gives 0..6, and zeros alone give 0..1.
        return {0, std::max(hi + 1, 1.0)};
    }
    const double span = std::max(hi - lo, 1.0);
    const double topPad = std::max(span * 0.1, 1.0);
    // A range of -4..10 gets a quarter of 4 below and a tenth of 14 above, so -5..11.4; niceAxis
    // then takes its compact branch and puts the bottom at -10.
    const double bottomPad = hi > 0 && lo >= -50 ? std::max(std::abs(lo) * 0.25, 0.5) : std::max(span * 0.05, 1.0);
    return {lo - bottomPad, hi + topPad};
}

} // namespace

AxisBounds CalculatePlotAxisUseCase::call(const QList<MeasurementIndicatorLimit> &limits,
                                          const std::optional<QString> &focusedSeriesKey,
                                          const LimitsLookup &limitsLookup,
                                          const QList<AnalyticsChartSeries> &series) const
{
    const AxisBounds empty{0, 110};
    if (series.isEmpty())
        return empty;
    const AnalyticsChartSeries *focused = nullptr;
    // A key that matches no series leaves `focused` null, and the axis then covers the whole list
    // with the caller's limits.
    if (focusedSeriesKey) {
        const auto found = std::find_if(series.cbegin(), series.cend(),
                                        [&](const AnalyticsChartSeries &s) { return s.key == *focusedSeriesKey; });
        if (found != series.cend())
            focused = &*found;
    }
    // The lowest and highest drawn value, read in place: a pan asks for this with every
    // slice of tens of thousands of points.
    std::optional<std::pair<double, double>> range;
    const auto take = [&range](const AnalyticsChartSeries &s) {
        for (const AnalyticsChartPoint &point : s.points) {
            if (!range)
                range = std::pair(point.value, point.value);
            range->first = std::min(range->first, point.value);
            range->second = std::max(range->second, point.value);
        }
    };
    QList<MeasurementIndicatorLimit> usedLimits = limits;
    if (focused) {
        // With a focused series the passed limits are dropped for those of its own indicator;
        // without a lookup it gets none.
        usedLimits = limitsLookup ? limitsLookup(focused->indicator) : QList<MeasurementIndicatorLimit>();
        take(*focused);
    } else {
        for (const AnalyticsChartSeries &s : series)
            take(s);
    }
    // Limits alone do not make an axis: series without points end here too.
    if (!range)
        return empty;
    const AxisBounds padded = paddedBounds(range->first, range->second, usedLimits);
    return niceAxis(padded.min, padded.max);
}

AxisBounds CalculatePlotAxisUseCase::boundsWithPadding(const QList<double> &values,
                                                       const QList<MeasurementIndicatorLimit> &limits)
{
    // Needs at least one value, because both iterators are dereferenced.
    return paddedBounds(*std::min_element(values.cbegin(), values.cend()), *std::max_element(values.cbegin(), values.cend()),
                        limits);
}

AxisBounds CalculatePlotAxisUseCase::niceAxis(double min, double max)
{
    // Opens up a zero span, which would otherwise give a step width of zero: 5 becomes 4.5..5.5
    // and 0 becomes -1..1.
    if (min == max) {
        const double pad = std::abs(min) >= 1 ? std::abs(min) * 0.1 : 1;
        min -= pad;
        max += pad;
    }
    // Aims at about ten steps. With a step of 5, 18..32 would end up as 15..35.
    const double step = niceStep(std::abs(max - min) / 10);
    double lower = std::floor(min / step) * step;
    // Replaces the floor computed above when the axis crosses zero and reaches no lower than -50.
    if (min < 0 && 0 < max && std::abs(min) <= 50)
        lower = compactNegativeLowerBound(std::abs(min));
    if (min >= 0)
        lower = std::max(lower, 0.0);
    double upper = std::ceil(max / step) * step;
    if (upper <= lower)
        upper = lower + step;
    // Clears rounding residue and negative zero, so that the zero line is exactly 0.
    const auto zeroed = [](double v) { return std::abs(v) < 1e-9 ? 0.0 : v; };
    return {zeroed(lower), zeroed(upper)};
}

double CalculatePlotAxisUseCase::compactNegativeLowerBound(double magnitude)
{
    // A magnitude of 4 is lifted to 10 before rounding, 12 goes in as 18, and 40 goes in as 60 but
    // is capped at 50.
    return -std::min(niceStep(std::max(magnitude * 1.5, 10.0)), 50.0);
}

PlotRange ResolvePlotRangeUseCase::call(const std::optional<DateTime> &customEnd,
                                        const std::optional<DateTime> &customStart,
                                        const std::optional<DateTime> &anchor, const QString &rangeKey) const
{
    // The custom key with one date missing falls through to the helper like the fixed ranges.
    if (rangeKey == RangeKeys::customRange && customStart && customEnd)
        return {*customStart, *customEnd,
                RangeModelHelper::stepForSpan(std::chrono::microseconds(customEnd->microsecondsSince(*customStart)))};
    return RangeModelHelper::buildPlotRange(rangeKey, anchor);
}

std::chrono::microseconds ResolvePlotRangeUseCase::panShiftDuration(const std::optional<DateTime> &windowEnd,
                                                                    const std::optional<DateTime> &windowStart,
                                                                    const QString &rangeKey) const
{
    using namespace std::chrono;
    if (rangeKey == RangeKeys::customRange && windowEnd && windowStart) {
        // A window of 8 hours pans by 2. Whole milliseconds are kept, and the minimum of 1 below
        // still gives a step for windows shorter than 4 ms.
        const qint64 quarterMs = windowEnd->microsecondsSince(*windowStart) / 4 / 1000;
        return milliseconds(std::max<qint64>(quarterMs, 1));
    }
    if (rangeKey == RangeKeys::hours24)
        return hours(4);
    if (rangeKey == RangeKeys::hours72)
        return hours(12);
    if (rangeKey == RangeKeys::days7 || rangeKey == RangeKeys::customRange)
        return hours(24);
    if (rangeKey == RangeKeys::days30)
        return hours(72);
    return hours(2);
}

QList<AnalyticsStageTransition> ResolveStageTransitionsForPlotUseCase::call(const DateTime &windowEnd,
                                                                           const SectionModel &section,
                                                                           const DateTime &windowStart) const
{
    QList<AnalyticsStageTransition> result;
    for (const StageTransition &transition : section.stageTransitions) {
        // Backend times in UTC must become area wall clock before they are compared with the
        // window; others are taken as wall clock already.
        const DateTime start =
            transition.start.isUtc() ? GrowingAreaTimeConverter::fromBackendUtc(transition.start) : transition.start;
        // Filtering comes before merging, so a stage that began before the window and again inside
        // it is marked at the later start.
        if (start < windowStart || start > windowEnd)
            continue;
        const auto same = std::find_if(result.begin(), result.end(), [&](const AnalyticsStageTransition &kept) {
            return kept.stageId == transition.id;
        });
        if (same == result.end())
            result.append({transition.id, section.getStageLabelById(transition.id), start});
        else if (start < same->time)
            same->time = start;
    }
    // Merging can move a start earlier, so sorting has to wait until the loop is done; stages with
    // equal starts keep their order of appearance.
    std::stable_sort(result.begin(), result.end(),
                     [](const AnalyticsStageTransition &a, const AnalyticsStageTransition &b) { return a.time < b.time; });
    return result;
}
