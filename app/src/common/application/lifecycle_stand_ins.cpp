/*
 * Answers every lifecycle read with a fixed value: no token, false for any step key, an amount of
 * 0 and an empty text. sendEvent only writes to the log, the optional line first.
 */
#include "common/application/lifecycle_stand_ins.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcLifecycleEvents, "zelvane.lifecycle")
}

namespace lifecycle_stand_ins {

void sendEvent(const QString &text, const std::optional<QString> &logLine)
{
    if (logLine)
        qCInfo(lcLifecycleEvents).noquote() << *logLine;
    qCInfo(lcLifecycleEvents).noquote() << QStringLiteral("AnalyticsRepository event ") + text;
}

std::optional<QString> getAuthTokenMain()
{
    return std::nullopt;
}

bool registrationStepFlag(const char *)
{
    return false;
}

qint64 warmhouseAmount()
{
    return 0;
}

QString registrationLastActionText()
{
    return {};
}

} // namespace lifecycle_stand_ins
