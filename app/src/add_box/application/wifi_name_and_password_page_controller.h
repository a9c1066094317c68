#pragma once

#include "add_box/application/add_box_types.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>

class TextEditingController;

// "/wifiLoginAndPasswordInputPage" ({"connectionNavigation", "ssid"}): the chosen network's
// name (read-only) and its password; Connect opens the process page.
class WifiNameAndPasswordPageController : public Controller {
    Q_OBJECT
public:
    // Which of the two fields holds the keyboard focus; the page reports every change.
    enum class Focus { none, networkName, password };

    WifiNameAndPasswordPageController();
    ~WifiNameAndPasswordPageController() override;

    BoxConnectionNavigation connectionNavigation = BoxConnectionNavigation::connection;
    QString ssid;
    QProperty<bool> isEnable{false};
    // Both stay hidden until the focus first changes.
    QProperty<bool> showNetworkNameHint{false};
    QProperty<bool> showPasswordHint{false};

    TextEditingController &networkNameController() const { return *_networkName; }
    TextEditingController &passwordController() const { return *_password; }

    bool isValid() const { return _valid; }

    // A password may be empty: Connect needs a network name only.
    void onSsidChanged(const QString &text);
    void setIsEnable(bool value) { isEnable = value; }
    // A field shows its hint while it does not hold the focus.
    void focusChanged(Focus focus);
    QCoro::Task<> connectViaSSH();

protected:
    void onInit() override;

private:
    TextEditingController *_networkName;
    TextEditingController *_password;
    bool _valid = false;
};
