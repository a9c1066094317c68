#pragma once

#include <QLoggingCategory>

// The company settings, the creation of a further company and the deletion code page.
Q_DECLARE_LOGGING_CATEGORY(lcCompanySettings)
