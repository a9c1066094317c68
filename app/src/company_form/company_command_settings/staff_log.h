#pragma once

#include <QLoggingCategory>

// The staff pages, the profiles and the invitation dialog.
Q_DECLARE_LOGGING_CATEGORY(lcStaff)
