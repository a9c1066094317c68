#pragma once

#include <QDateTime>
#include <QString>

// Sensor readings made up from the clock: every indicator follows a day/night curve of the
// growing area's local time (warm and bright by day, cool, humid and dark by night) with
// smooth noise. A value depends only on the seed, the sensor, the indicator and the minute,
// so the same seed always gives the same history, and a chart asked twice shows the same line.
namespace demo_readings {

// The value at that moment; tzOffsetSeconds is the growing area's offset from UTC.
double value(quint32 seed, const QString &sensorKey, const QString &indicator, const QDateTime &utc,
             int tzOffsetSeconds);

// "+03:00", "-0530", "+0100": the offset in seconds; 0 for anything else.
int offsetSeconds(const QString &tzOffset);

} // namespace demo_readings
