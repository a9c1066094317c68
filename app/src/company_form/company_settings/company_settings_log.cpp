/*
 * Defines the logging category that the header only declares, once for all its users.
 */
#include "company_form/company_settings/company_settings_log.h"

Q_LOGGING_CATEGORY(lcCompanySettings, "zelvane.company")
