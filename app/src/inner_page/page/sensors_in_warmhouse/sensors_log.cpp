#include "inner_page/page/sensors_in_warmhouse/sensors_log.h"

Q_LOGGING_CATEGORY(lcSensors, "zelvane.sensors")
