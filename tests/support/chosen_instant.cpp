/*
 * Works out how many whole seconds separate the real time from the chosen instant and installs
 * that as the clock shift.
 */
#include "chosen_instant.h"

#include "app/clock_shift.h"

#include <QDateTime>
#include <QString>

namespace zelvane_tests {

void useChosenInstant()
{
    // A shift already in the environment wins, so a started process keeps the inherited offset.
    if (!qEnvironmentVariableIsSet(ClockShift::environmentVariable)) {
        const QString chosen = qEnvironmentVariable(chosenInstantVariable, QString::fromLatin1(defaultInstant));
        if (chosen == u"now")
            return;
        const QDateTime instant = QDateTime::fromString(chosen, Qt::ISODate);
        if (!instant.isValid())
            qFatal("%s=%s is not an ISO 8601 date and time", chosenInstantVariable, qPrintable(chosen));
        qputenv(ClockShift::environmentVariable, QByteArray::number(QDateTime::currentDateTimeUtc().secsTo(instant)));
    }
    ClockShift::installFromEnvironment();
}

} // namespace zelvane_tests
