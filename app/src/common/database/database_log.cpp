/*
 * Defines the database logging category, which Qt logging rules filter by name.
 */
#include "common/database/database_log.h"

Q_LOGGING_CATEGORY(lcDatabase, "zelvane.database")
