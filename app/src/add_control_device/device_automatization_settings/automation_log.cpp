/*
 * Defines, once for the program, the category the header only declares.
 */
#include "add_control_device/device_automatization_settings/automation_log.h"

Q_LOGGING_CATEGORY(lcAutomation, "zelvane.automation")
