#pragma once

#include "add_box/application/add_box_types.h"
#include "common/connectivity/app_lifecycle.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>

#include <memory>
#include <optional>

// "/controlBoxByCablePage" ({"connectionNavigation"}): a unit brought online by cable in
// three steps: wait until the computer is on the unit's network, read the unit's key, and
// after Connect wait for the internet to come back. The first step has no way to tell that
// the computer joined, so the page stays in it. Once the page is closed nothing of its flow
// acts any more: no navigation, overlay or error bar.
class ControlBoxByCablePageController : public Controller {
    Q_OBJECT
public:
    static constexpr int internetWaitLimit = 300;

    BoxConnectionNavigation connectionNavigation = BoxConnectionNavigation::connection;
    QProperty<bool> isConnectingToBox{true};
    QProperty<bool> isWaitingForResponse{false};
    QProperty<bool> isConnectEnabled{false};
    QProperty<bool> isConnectLoading{false};
    QProperty<int> internetWaitSeconds{internetWaitLimit};

    bool isValid() const { return _valid; }
    bool hasRegistrationKey() const { return _registrationKey.has_value(); }

    void didChangeAppLifecycleState(AppLifecycleState state);
    void connectionButtonClick();

protected:
    void onInit() override;
    void onClose() override;

private:
    QCoro::Task<> startFlow();
    // Whether the computer has joined the unit's network: nothing can tell yet, so false.
    QCoro::Task<bool> waitForBoxWifi();
    QCoro::Task<bool> getRegistrationKey();
    void onUserPressedContinue();
    void connectionFailed(const QString &reason);

    bool _valid = false;
    bool _isFlowRunning = false;
    bool _isCancelled = false;
    std::optional<QString> _registrationKey;
    std::unique_ptr<ClockTimer> _internetWait;
};
