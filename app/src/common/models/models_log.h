#pragma once

#include <QLoggingCategory>

// Developer-log lines of the shared records' readers.
Q_DECLARE_LOGGING_CATEGORY(lcModels)
