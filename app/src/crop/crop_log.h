#pragma once

#include <QLoggingCategory>

// Developer log of the crop planting flow.
Q_DECLARE_LOGGING_CATEGORY(lcCrop)
