#pragma once

#include <QLoggingCategory>

// Developer log of the technological-map editor.
Q_DECLARE_LOGGING_CATEGORY(lcTechMaps)
