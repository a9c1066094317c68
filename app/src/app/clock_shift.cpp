/*
 * Reads a number of seconds from the environment and hands it to the app-wide clock as its shift.
 * Text that is empty or no whole number returns early, before the clock is touched.
 */
#include "app/clock_shift.h"

#include "platform/async/wall_time.h"

#include <QDateTime>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcClock, "zelvane.clock")

} // namespace

void ClockShift::installFromEnvironment()
{
    const QByteArray text = qgetenv(environmentVariable);
    if (text.isEmpty())
        return;
    bool ok = false;
    const qlonglong seconds = text.trimmed().toLongLong(&ok);
    if (!ok) {
        qCWarning(lcClock).noquote() << QStringLiteral("%1=%2 is not a whole number of seconds; the clock stays real")
                                            .arg(QLatin1String(environmentVariable), QString::fromLatin1(text));
        return;
    }
    wall_time::setShift(std::chrono::seconds(seconds));
    // The time printed is the current UTC time plus the shift: with -3600 it is one hour back.
    qCInfo(lcClock).noquote() << QStringLiteral("[Clock] shifted by %1 s: now reads %2")
                                     .arg(seconds)
                                     .arg(QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODate));
}
