#pragma once

#include "common/models/control_unit_model.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The pure rules of the equipment tab.
namespace EquipmentRules {

// The 25 kinds of greenhouse equipment a control unit can serve, as translation keys.
const QStringList &defaultEquipmentKinds();
// The channel names of an attached unit as they are, else the default kinds translated.
QStringList names(bool hasControlUnit, const QList<AvailableControlUnitChannel> &channels);
// The desktop status card's width for a window `windowWidth` wide: the columns of 260 that
// fit beside the side menu (290 from 1024, else 100), then 260 or 536 for one or two
// columns and 366 from three on.
int statusCardWidth(double windowWidth, bool largeScreen);
// The card size: 260 x 120 above 550, else half the width less the gap, 80 high.
QSize cardSize(double windowWidth, int availableWidth);

} // namespace EquipmentRules
