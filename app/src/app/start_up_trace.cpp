/*
 * Logs timed marks of the start. One clock, started during static set-up, gives the total time;
 * the moment of the last logged mark gives the length of each step.
 */
#include "app/start_up_trace.h"

#include "app/first_page_probe.h"

#include <QElapsedTimer>

Q_LOGGING_CATEGORY(lcStartUpTrace, "zelvane.startup.trace", QtWarningMsg)

namespace {

struct TraceClock {
    QElapsedTimer sinceLoad;
    qint64 lastNs = 0;
    TraceClock() { sinceLoad.start(); }
};

// Started while the library's statics are set up, before the host's main runs.
TraceClock traceClock;

} // namespace

void StartUpTrace::mark(const char *step)
{
    if (!lcStartUpTrace().isInfoEnabled())
        return;
    const qint64 now = traceClock.sinceLoad.nsecsElapsed();
    qCInfo(lcStartUpTrace, "%8.2f ms  +%7.2f ms  %6lld kB  %s", double(now) / 1e6,
           double(now - traceClock.lastNs) / 1e6, static_cast<long long>(FirstPageProbe::memoryKb("VmRSS")), step);
    // Moved on only by a logged mark: marks made while the category is off leave the next
    // difference running from the last logged one.
    traceClock.lastNs = now;
}
