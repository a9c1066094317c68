/*
 * Defines the wizard's log category, with debug messages off by default.
 */
#include "wizard/wizard_log.h"

Q_LOGGING_CATEGORY(lcWizard, "zelvane.wizard", QtInfoMsg)
