#pragma once

#include <QLoggingCategory>

// Developer log of the device-automation pages (schedules, time selection, lighting mode).
Q_DECLARE_LOGGING_CATEGORY(lcAutomation)
