/*
 * Defines the log category that inner page code writes to.
 */
#include "inner_page/inner_page_log.h"

Q_LOGGING_CATEGORY(lcInnerPage, "zelvane.innerpage")
