/*
 * Defines the crop code's logging category under the name that filter rules match.
 */
#include "crop/crop_log.h"

Q_LOGGING_CATEGORY(lcCrop, "zelvane.crop")
