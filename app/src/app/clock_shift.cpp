#include "app/clock_shift.h"

#include "platform/async/real_clock.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <memory>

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
    // Installed for the rest of the process: the clock must outlive everything that reads it.
    static std::unique_ptr<RealClock> shifted;
    shifted = std::make_unique<RealClock>(std::chrono::seconds(seconds));
    Clock::setInstance(shifted.get());
    qCInfo(lcClock).noquote() << QStringLiteral("[Clock] shifted by %1 s: now reads %2")
                                     .arg(seconds)
                                     .arg(shifted->now().toString(Qt::ISODate));
}
