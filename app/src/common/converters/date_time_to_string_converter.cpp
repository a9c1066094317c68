/*
 * Builds a translated date text from numbers and looked-up words, converting the value first so
 * that day, month, year and clock all agree.
 */
#include "common/converters/date_time_to_string_converter.h"

#include "common/converters/chart_time_transformer.h"
#include "common/utils/translation_lookup.h"

QString DateTimeToStringConverter::formatDateTime(const DateTime &value)
{
    // Translation keys in calendar order, as month() - 1 picks the entry.
    static const char *const monthKeys[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                            "jul", "aug", "sep", "oct", "nov", "dec"};
    const DateTime local = ChartTimeTransformer::toCurrentTimeZone(value);
    QString month = TranslationLookup::text(QLatin1String(monthKeys[local.month() - 1]));
    if (local.month() != 5)
        month += u'.';
    return QString::number(local.day()) + u' ' + month + u' ' + QString::number(local.year()) + u' '
        + TranslationLookup::text(u"at"_qs) + u' ' + local.format(u"HH:mm"_qs);
}
