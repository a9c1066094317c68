#pragma once

#include <QCoroTask>

#include <functional>

// What the two checks show and ask beyond the connection kinds: the explanatory
// dialogs (opened, not awaited) and whether the location service is on.
struct MyConnectivityServices {
    std::function<void()> showNoWifiDialog;
    std::function<void()> showNoLocationDialog;
    std::function<bool()> isLocationServiceEnabled;
};

// Checks made before connecting a control unit over Wi-Fi and before choosing a
// sunrise-based schedule; each explains a negative answer with a dialog.
class MyConnectivity {
public:
    static void setServices(MyConnectivityServices services);

    // True only on Wi-Fi without a mobile connection beside it.
    static QCoro::Task<bool> checkIsWifiConnected();
    static QCoro::Task<bool> isLocationEnabled();
};
