#pragma once

#include "common/widgets/controller_view.h"

#include "platform/state/effect.h"

#include <QWidget>

#include <memory>

class DonePurpleButton;
class QVBoxLayout;
class WifiNameAndPasswordPageController;
class WifiSelectionController;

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
