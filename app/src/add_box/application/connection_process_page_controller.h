#pragma once

#include "add_box/application/add_box_hooks.h"
#include "add_box/application/add_box_types.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QProperty>

#include <memory>
#include <optional>

// One registration of a unit over its access point: the unit's key, the Wi-Fi command, the
// open area's id, the backend's registration, and five seconds later the reload that
// decides the ending. It outlives the process page (its endings close that page) and deletes
// itself once it has shown its ending; it reaches the inner page only through the open
// area, which holds that page weakly.
class ConnectionSequence : public QObject {
    Q_OBJECT
public:
    struct Input {
        QString ssid;
        QString password;
        BoxConnectionNavigation navigation = BoxConnectionNavigation::connection;
    };

    // Starts a sequence nobody awaits; the pointer turns null when it has ended.
    static QPointer<ConnectionSequence> start(Input input);

    QCoro::Task<> connectViaBox();
    // Reloads the area's unit into the inner page; true only when the reload returned one.
    QCoro::Task<bool> isBoxConnectedServerInformation();
    QCoro::Task<> fetchControlUnits();
    QCoro::Task<> connectionSuccess();
    QCoro::Task<> connectionFailed();
    static void returnToInnerPage();

private:
    explicit ConnectionSequence(Input input);
    QCoro::Task<> run();
    // Steps 1 to 4; false when one failed and the failure ending is due.
    QCoro::Task<bool> registerUnit();

    Input _input;
    std::shared_ptr<OpenGrowingArea> _area;
    ControlUnitBackendRepository _backend;
    std::optional<QString> _registrationKey;
};

// "/connectionProcessPage" ({"ssid", "password", "connection"}): waits for the sequence it
// starts when it is first built, with a countdown that only drives the page's stage line.
class ConnectionProcessPageController : public Controller {
    Q_OBJECT
public:
    static constexpr int countdownSeconds = 150;

    QString ssid;
    BoxConnectionNavigation connectionNavigation = BoxConnectionNavigation::connection;
    QProperty<int> secondsLeft{countdownSeconds};

    QPointer<ConnectionSequence> sequence() const { return _sequence; }
    // Whether the route gave the network the unit is to join.
    bool isValid() const { return _valid; }

    void startConnectionCountdown();

protected:
    void onInit() override;
    void onClose() override;

private:
    std::unique_ptr<ClockTimer> _countdownTimer;
    QPointer<ConnectionSequence> _sequence;
    bool _valid = false;
};
