#pragma once

#include <QLoggingCategory>

// Developer-log categories of the backend road. Lines meant for the console are written
// at info level, everything else at debug level.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)        // request and response lines of the shared client
Q_DECLARE_LOGGING_CATEGORY(lcTokens)      // token storage and refresh
Q_DECLARE_LOGGING_CATEGORY(lcBackend)     // the provider frame: retries
Q_DECLARE_LOGGING_CATEGORY(lcGrowingArea) // growing-area provider and repository
Q_DECLARE_LOGGING_CATEGORY(lcSections)    // sections provider and repository
