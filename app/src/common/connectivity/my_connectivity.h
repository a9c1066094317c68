#pragma once

#include <QCoroTask>

#include <functional>

// What the two checks show and ask beyond the connection kinds: the explanatory
// dialogs (opened, not awaited) and whether the location service is on.
struct MyConnectivityServices {
    std::function<void()> showNoWifiDialog;
    std::function<void()> showNoLocationDialog;
    std::function<bool()> isLocationServiceEnabled;
    // Whether connecting a control unit asks for location access and a position source.
    // Platforms that reveal Wi-Fi names only with location access need both; here the
    // network list comes from the unit itself and most desktops have no position source,
    // so the checks would refuse every connection: off unless a platform asks for it.
    bool controlUnitRoadNeedsLocation = false;
};

// Checks made before connecting a control unit over Wi-Fi and before choosing a
// sunrise-based schedule; each explains a negative answer with a dialog.
class MyConnectivity {
public:
    static void setServices(MyConnectivityServices services);

    // True only on Wi-Fi without a mobile connection beside it.
    static QCoro::Task<bool> checkIsWifiConnected();
    static QCoro::Task<bool> isLocationEnabled();
    static bool controlUnitRoadNeedsLocation();
};
