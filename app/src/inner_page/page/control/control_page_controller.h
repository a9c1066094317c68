#pragma once

#include "common/models/control_device.h"
#include "platform/controllers/controller.h"

#include <QHash>
#include <QList>
#include <QProperty>
#include <QString>

#include <memory>
#include <optional>

class ClockTimer;

// The control tab (tab 3): per device kind, whether to offer a connection or what the
// connected devices do. Registered lazily by "/innerPage"; its views find it by type.
//
// The device list has no source yet (no request lists devices), so it stays empty unless
// something sets it; the status rules and running texts already follow it.
class ControlPageController : public Controller {
    Q_OBJECT
public:
    static constexpr int dotIntervalMs = 400;

    QProperty<bool> isLoading{false};
    QProperty<QList<ControlDevice>> devices;

    // "on", "off", "unavailable" or "all_unavailable": the first rule that holds.
    static QString priorityStatus(const QList<ControlDevice> &devices, const QString &kind);
    static QList<ControlDevice> ofKind(const QList<ControlDevice> &devices, const QString &kind);

    QString getPriorityDeviceStatusByType(const QString &kind) const;
    // The kind's title, or while one of its devices runs, its running text with 1, 2, 3, 0
    // dots, one step every 400 ms on the app-wide clock.
    QProperty<QString> &getMainText(const QString &kind);
    // "Manual mode" when a device of this kind is in manual mode, else empty.
    QString getSubText(const QString &kind) const;
    bool hasRunningTimer(const QString &kind) const;

    // The device the start/stop button would switch (nothing is sent: no device command
    // exists yet).
    std::optional<ControlDevice> callAction(const QString &kind);
    void toSettingsPage(const QString &kind);
    void toInnerByTypePage(const QString &kind);
    // Owner or admin only; anyone else gets the no-access pop-up and stays.
    void toConnectDevicePage(const QString &kind);

protected:
    void onInit() override;
    void onClose() override;

private:
    struct KindText {
        QProperty<QString> text;
        QPropertyNotifier devicesWatch;
        int dotCount = 0;
        std::unique_ptr<ClockTimer> timer;
    };

    void getControlDevices();
    void updateText(const QString &kind);

    QHash<QString, std::shared_ptr<KindText>> _mainTexts;
    QList<std::shared_ptr<KindText>> _closedTexts;
};
