#pragma once

#include "common/widgets/containers/text_cards.h"

#include <QString>
#include <QWidget>

class OverlayEntry;

// The three steps of pairing a new sensor, and of connecting a new device.
QWidget *instructionSensor(QWidget *parent = nullptr);
QWidget *instructionDevice(QWidget *parent = nullptr);

namespace DeviceConnectionDialogs {
// Offers to order a control unit: "later" closes, "order" (and Enter) closes and opens the
// shop page; a shop page that cannot be opened shows the failure overlay.
OverlayEntry *showOrderControlBoxFirst();
// The video on connecting automation, in the interface's language.
OverlayEntry *showDeviceVideoGuide();
} // namespace DeviceConnectionDialogs
