/*
 * Defines the logging category for the editor's messages, named zelvane.techmaps.
 */
#include "tech_maps/tech_maps_log.h"

Q_LOGGING_CATEGORY(lcTechMaps, "zelvane.techmaps")
