#pragma once

#include <QLoggingCategory>

// Developer log of the task journal and its caches.
Q_DECLARE_LOGGING_CATEGORY(lcJournal)
