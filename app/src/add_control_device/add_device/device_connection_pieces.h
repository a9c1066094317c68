#pragma once

#include <QString>
#include <QWidget>

class OverlayEntry;

// An icon in a 24-wide slot beside the title, the text below it, under the title.
class TextCard : public QWidget {
    Q_OBJECT
public:
    TextCard(const QString &title, const QString &text, const QString &iconAsset, QWidget *parent = nullptr);
};

// As TextCard on a grey box, the icon tinted purple in a 48-wide slot.
class ConnectionTextCard : public QWidget {
    Q_OBJECT
public:
    ConnectionTextCard(const QString &title, const QString &text, const QString &iconAsset, QWidget *parent = nullptr);
};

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
