/*
 * Defines the logging category once; its name is what logging filter rules match.
 */
#include "common/models/models_log.h"

Q_LOGGING_CATEGORY(lcModels, "zelvane.models")
