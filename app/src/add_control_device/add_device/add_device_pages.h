#pragma once

#include "common/models/control_unit_model.h"
#include "common/widgets/controller_view.h"
#include "common/widgets/keyed_rows.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller.h"
#include "platform/navigation/page_on.h"
#include "platform/state/effect.h"

#include <QCoroTask>
#include <QPointer>
#include <QProperty>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class BlackButton;
class QLineEdit;

// What the add-device pages read of the open growing area, which the inner page holds. The
// composition root installs the answers; without them there is no area and no unit.
struct AddDeviceHooks {
    std::function<bool()> hasControlUnit;
    std::function<QString()> growingAreaName;
    // The growing-area wheel of the naming page: the names of the company's areas in the main
    // menu's order ("" for a nameless one) and the row of the open one.
    std::function<QStringList()> growingAreaNames;
    std::function<int()> openGrowingAreaRow;

    static AddDeviceHooks &installed();
};

// "/addControlDevicePage" {"deviceType": kind}: the choice of the connection technology.
class AddControlDevicePageController : public Controller {
    Q_OBJECT
public:
    QString deviceType;

    // Without a control unit, the offer to order one; else the ZigBee search for a device.
    void toConnectViaZigBeePage();
    void showInstructionBottomSheet();
    QString header() const;

protected:
    void onInit() override;
};

// "/deviceGeneratingPage": the name of a new device before it is connected.
class DeviceGeneratingPageController : public Controller {
    Q_OBJECT
public:
    QProperty<QString> name;
    QProperty<bool> isLoading{false};
    // The row of the growing-area wheel, from the open area on.
    QProperty<int> growingAreaIndex{0};

    // No request saves a named device yet: the loading ends at once and the failure
    // overlay says that nothing was saved, instead of a button that spins for ever.
    QCoro::Task<> postNewDevice();
    QString header() const;
    QStringList growingAreaNames() const;

protected:
    void onInit() override;
};

// "/connectionViaZigBeePage" {"typeOfDevice": "connect_sensor" | "connect_device"}: the
// pairing guide. The search finds nothing yet; it only waits.
class ConnectionViaZigBeeController : public Controller {
    Q_OBJECT
public:
    static inline const QString typeKey = QStringLiteral("typeOfDevice");
    static inline const QString connectSensor = QStringLiteral("connect_sensor");
    static inline const QString connectDevice = QStringLiteral("connect_device");
    static constexpr std::chrono::milliseconds searchTime{400};

    QString typeOfDevice;
    QProperty<bool> hasFoundDevices{false};
    QProperty<bool> isSearching{false};
    // What the search found: devices when pairing a device, sensor elements when pairing a
    // sensor. No request fills them yet.
    QProperty<QList<AvailableControlUnitChannel>> foundDevices;
    QProperty<QList<AvailableControlUnitSensor>> foundSensors;

    bool isValid() const { return _valid; }
    bool isSensor() const { return typeOfDevice == connectSensor; }
    QString title() const;
    void getDevicesFromServer();

protected:
    void onInit() override;

private:
    bool _valid = false;
    // The search's wait belongs to the page: it ends with the page instead of outliving it.
    std::unique_ptr<ClockTimer> _searchWait;
};

class AddControlDevicePage : public QWidget {
    Q_OBJECT
public:
    explicit AddControlDevicePage(AddControlDevicePageController &controller, QWidget *parent = nullptr);
};

class DeviceGeneratingPage : public QWidget {
    Q_OBJECT
public:
    explicit DeviceGeneratingPage(DeviceGeneratingPageController &controller, QWidget *parent = nullptr);

private:
    BlackButton *_connect;
    std::unique_ptr<Effect> _effect;
};

// The found list of the pairing guide: one card per found device, or per found sensor
// element; it follows the controller's lists.
class FoundSensorList : public ControllerView<ConnectionViaZigBeeController> {
    Q_OBJECT
public:
    explicit FoundSensorList(ConnectionViaZigBeeController &controller, QWidget *parent = nullptr);
    ~FoundSensorList() override;

private:
    // A found element (under its device) or device.
    struct FoundCard {
        QString key;
        QString title;
        QString subtitle;
        bool operator==(const FoundCard &) const = default;
    };

    void rebuild() override;

    std::unique_ptr<KeyedRows<FoundCard>> _cards;
};

class ConnectionViaZigBeePage : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionViaZigBeePage(ConnectionViaZigBeeController &controller, QWidget *parent = nullptr);

private:
    std::unique_ptr<Effect> _effect;
};

namespace AddDeviceRoutes {
PageSpec addControlDevicePage();
PageSpec deviceGeneratingPage();
PageSpec connectionViaZigBeePage();
ControllerRegistration addControlDeviceController();
ControllerRegistration deviceGeneratingController();
ControllerRegistration connectionViaZigBeeController();
} // namespace AddDeviceRoutes
