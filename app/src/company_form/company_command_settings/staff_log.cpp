/*
 * Defines the logging category that the staff code shares.
 */
#include "company_form/company_command_settings/staff_log.h"

Q_LOGGING_CATEGORY(lcStaff, "zelvane.staff")
