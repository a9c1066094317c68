#pragma once

#include "language_and_region/language/data/app_region.h"

#include <QList>

#include <optional>

// The eleven regions, in the order the lists show them. "GB" is the global region.
const QList<AppRegion> &regions();

std::optional<AppRegion> regionWithCode(const QString &code);
