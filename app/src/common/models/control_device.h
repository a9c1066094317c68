#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One automated device of a control unit (a watering valve, a lamp group, a heater …), as
// far as the control tab's rules and the automation pages read it. Nothing creates these
// from a backend reply yet: the record carries exactly what the status rules need.
struct ControlDevice
{
    QString id;
    QString name;
    QString kind; // "watering", "lighting", "heating", "venting", "vents", "cooling", "drying"
    bool isOn = false;
    bool isUnavailable = false;
    bool isRunning = false;
    bool isManual = false;

    bool operator==(const ControlDevice &) const = default;
};

Q_DECLARE_METATYPE(ControlDevice)

// The device kinds of the control tab, in the order it lists them.
inline const QStringList controlDeviceKinds{QStringLiteral("watering"), QStringLiteral("lighting"),
                                            QStringLiteral("heating"),  QStringLiteral("venting"),
                                            QStringLiteral("vents"),    QStringLiteral("cooling"),
                                            QStringLiteral("drying")};
