#pragma once

#include <QLoggingCategory>

// Developer log of the inner page of a growing area and its tabs' shell.
Q_DECLARE_LOGGING_CATEGORY(lcInnerPage)
