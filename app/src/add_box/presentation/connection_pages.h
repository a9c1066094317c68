#pragma once

#include "common/widgets/controller_view.h"
#include "platform/state/effect.h"

#include <QWidget>

#include <memory>

class BlackButton;
class ChangeConnectionTypePageController;
class ConnectControlBoxController;
class ConnectionInstructionPageController;
class ConnectionProcessPageController;
class ControlBoxByCablePageController;
class ControlBoxConnectionSelectionPageController;
class DonePurpleButton;
class KitButton;
class QLabel;
class QVBoxLayout;
class SelectCurrentConnectionTypePageController;
class WifiNameAndPasswordPageController;
class WifiSelectionController;

// "/controlBoxConnectionSelectionPage": Wi-Fi or cable for a new unit.
class ControlBoxConnectionSelectionPage : public QWidget {
    Q_OBJECT
public:
    explicit ControlBoxConnectionSelectionPage(ControlBoxConnectionSelectionPageController &controller,
                                               QWidget *parent = nullptr);
};

// "/selectCurrentConnectionTypePage": how the unit is connected now.
class SelectCurrentConnectionTypePage : public QWidget {
    Q_OBJECT
public:
    explicit SelectCurrentConnectionTypePage(SelectCurrentConnectionTypePageController &controller,
                                             QWidget *parent = nullptr);
};

// "/changeConnectionTypePage": the two changes that start from the present connection.
class ChangeConnectionTypePage : public QWidget {
    Q_OBJECT
public:
    explicit ChangeConnectionTypePage(ChangeConnectionTypePageController &controller, QWidget *parent = nullptr);
};

// "/connectionInstructionPage": the steps of one change and the button that starts it.
class ConnectionInstructionPage : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionInstructionPage(ConnectionInstructionPageController &controller, QWidget *parent = nullptr);

private:
    KitButton *_button = nullptr;
    std::unique_ptr<Effect> _effect;
};

// "/connectControlBoxPage": the unit's network with Connect, and the instructions.
class ConnectControlBoxPage : public QWidget {
    Q_OBJECT
public:
    explicit ConnectControlBoxPage(ConnectControlBoxController &controller, QWidget *parent = nullptr);

private:
    BlackButton *_connect = nullptr;
    std::unique_ptr<Effect> _effect;
};

// "/connectControlBoxPageWifiSelection": the networks the unit sees, its waiting box or the
// error block.
class WifiSelectionPage : public ControllerView<WifiSelectionController> {
    Q_OBJECT
public:
    explicit WifiSelectionPage(WifiSelectionController &controller, QWidget *parent = nullptr);

private:
    void rebuild() override;

    QVBoxLayout *_state = nullptr;
};

// "/wifiLoginAndPasswordInputPage": the chosen network and its password.
class WifiLoginAndPasswordPage : public QWidget {
    Q_OBJECT
public:
    explicit WifiLoginAndPasswordPage(WifiNameAndPasswordPageController &controller, QWidget *parent = nullptr);

private:
    DonePurpleButton *_connect = nullptr;
    std::unique_ptr<Effect> _effect;
};

// "/connectionProcessPage": waits for the connection; no way back.
class ConnectionProcessPage : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionProcessPage(ConnectionProcessPageController &controller, QWidget *parent = nullptr);

    // The stage line's key for the seconds left.
    static QString stageKey(int secondsLeft);

private:
    QLabel *_stage = nullptr;
    std::unique_ptr<Effect> _effect;
};

// "/controlBoxByCablePage": the cable steps.
class ControlBoxByCablePage : public ControllerView<ControlBoxByCablePageController> {
    Q_OBJECT
public:
    explicit ControlBoxByCablePage(ControlBoxByCablePageController &controller, QWidget *parent = nullptr);

private:
    void rebuild() override;

    QVBoxLayout *_body = nullptr;
    QVBoxLayout *_bottom = nullptr;
};
