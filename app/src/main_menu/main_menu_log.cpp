/*
 * Defines the logging category that the header declares.
 */
#include "main_menu/main_menu_log.h"

Q_LOGGING_CATEGORY(lcMainMenu, "zelvane.mainmenu")
