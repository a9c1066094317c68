#pragma once

#include "common/models/measurement_model.h"

#include <QList>
#include <QString>

#include <optional>

// Which chart a parameter of the monitoring table opens, and from which sources.
namespace MonitoringChartMarks {

// The chart mark of a parameter key: a few keys have a mark of another name, the others are
// read by the mark they begin with (the longest first), else a parameter with a chart is its
// own mark. None: the parameter has no chart.
std::optional<QString> markFor(const QString &parameterKey);

// The sources the chart of `mark` reads for the parameter: the weather service for the outside
// climate, the calculation for a formula-based mark, else the sensors.
QList<SourceType> sourcesFor(const QString &parameterKey, const QString &mark);

} // namespace MonitoringChartMarks
