#pragma once

#include "common/models/measurement_model.h"

#include <QList>

// The operations of the analytics prefetch cache on plot items. Points are kept sorted by
// time, so a window's slice is two binary searches and a merge is one walk over both lists.
namespace PlotItemCache {

// The items with each item's points sorted by time (stable: equal times keep their order).
QList<MeasurementPlotItem> sortedByTime(QList<MeasurementPlotItem> items);

// One item per indicator code, old codes first: the points of both (old first) with equal
// points kept once, the later one winning, sorted by time; the limits the same way, sorted
// by start. Two points are equal when their time to the millisecond, source, sensor id,
// sensor name, status and value are; an absent text counts as the empty one. Expects
// points sorted by time.
QList<MeasurementPlotItem> merge(const QList<MeasurementPlotItem> &older, const QList<MeasurementPlotItem> &newer);

// The points inside start..end (both included) and the limits that touch it; items left
// without points are dropped. Expects points sorted by time.
QList<MeasurementPlotItem> slice(const QList<MeasurementPlotItem> &items, const DateTime &start, const DateTime &end);

} // namespace PlotItemCache
