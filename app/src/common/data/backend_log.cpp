/*
 * Defines each logging category once, so logging rules can switch them separately by name.
 */
#include "common/data/backend_log.h"

Q_LOGGING_CATEGORY(lcHttp, "zelvane.http")
Q_LOGGING_CATEGORY(lcTokens, "zelvane.tokens")
Q_LOGGING_CATEGORY(lcBackend, "zelvane.backend")
Q_LOGGING_CATEGORY(lcGrowingArea, "zelvane.growingarea")
Q_LOGGING_CATEGORY(lcSections, "zelvane.sections")
