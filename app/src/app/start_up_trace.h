#pragma once

#include <QLoggingCategory>

// Timed marks of the start, behind the category zelvane.startup.trace, which is off unless
// turned on (QT_LOGGING_RULES="zelvane.startup.trace.info=true"). Each mark logs the time
// since the library was loaded, the time since the previous mark and the resident memory,
// so a slow or heavy step shows by itself. Off, a mark costs one category check.
Q_DECLARE_LOGGING_CATEGORY(lcStartUpTrace)

class StartUpTrace {
public:
    StartUpTrace() = delete;

    static void mark(const char *step);
};
