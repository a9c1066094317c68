#pragma once

#include "add_box/application/add_box_types.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>

// "/controlBoxConnectionSelectionPage": Wi-Fi or cable for a new unit; both open the stories.
class ControlBoxConnectionSelectionPageController : public Controller {
    Q_OBJECT
public:
    void toConnectViaWifi();
    void toConnectViaCable();
    void showInstructionBottomSheet();
};

// "/selectCurrentConnectionTypePage": how an attached unit is connected now.
class SelectCurrentConnectionTypePageController : public Controller {
    Q_OBJECT
public:
    void connectedByWifi();
    void connectedByCable();
};

// "/changeConnectionTypePage": the change of an attached unit's network, from the present
// connection ({"connectionType"}).
class ChangeConnectionTypePageController : public Controller {
    Q_OBJECT
public:
    QProperty<ConnectionType> connectionType{ConnectionType::wifi};

    // False when the arguments had no connection type: the page is then left unopened.
    bool isValid() const { return _valid; }

    // Opens the instruction of a change that ends on Wi-Fi, or on Ethernet.
    void connectedByWifi(ConnectionSubtype subtype);
    void connectedByCable(ConnectionSubtype subtype);
    static void sendConnectionAnalytics(ConnectionSubtype subtype);

protected:
    void onInit() override;

private:
    void openInstruction(ConnectionType target, ConnectionSubtype subtype);

    bool _valid = false;
};

// "/connectionInstructionPage": what to do for one change ({"connectionNavigation": the
// target kind, "connectionSubtype"}) and the button that starts it.
class ConnectionInstructionPageController : public Controller {
    Q_OBJECT
public:
    QProperty<ConnectionType> connectionType{ConnectionType::wifi};
    QProperty<ConnectionSubtype> connectionSubtype{ConnectionSubtype::wifiToWifi};
    // True while the change runs; the Change button then shows its dots and ignores taps.
    QProperty<bool> isPopUpRequest{false};

    bool isValid() const { return _valid; }

    // The open growing area's name; empty when none can be read.
    QString getWarmhouseTitle() const;

    void setIsPopUpRequest(bool value) { isPopUpRequest = value; }
    QCoro::Task<> moveToConnection();
    QCoro::Task<> startBoxReconnectionProcess(ConnectionType target);
    // The unit is told nothing: a unit on Ethernet only needs its cable pulled (200); taking
    // a unit off its Wi-Fi has no command yet (500).
    QCoro::Task<int> disconnectFromTheNetwork() const;
    // "Got it": closes the page.
    void gotIt();

protected:
    void onInit() override;

private:
    bool _valid = false;
};
