/*
 * Turns UTC-flagged times into the growing area's wall clock and formats short labels from them;
 * every label converts first, so its day may differ from the UTC day of the value passed in.
 */
#include "common/converters/chart_time_transformer.h"

#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

DateTime ChartTimeTransformer::toCurrentTimeZone(const DateTime &value)
{
    return value.isUtc() ? GrowingAreaTimeConverter::fromBackendUtc(value) : value;
}

QString ChartTimeTransformer::formatDayMonth(const DateTime &value)
{
    return toCurrentTimeZone(value).format(u"dd.MM"_qs);
}

QString ChartTimeTransformer::formatDay(const DateTime &value)
{
    return toCurrentTimeZone(value).format(u"dd"_qs);
}

QString ChartTimeTransformer::formatHourMinute(const DateTime &value)
{
    return toCurrentTimeZone(value).format(u"HH:mm"_qs);
}
