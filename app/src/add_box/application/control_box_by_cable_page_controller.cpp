/*
 * Drives the cable connection as one coroutine, startFlow, with the stages published in properties
 * the page can show. The flow first waits for the unit's network, then reads the registration key,
 * and after that enables Connect; pressing it starts a countdown of internetWaitLimit seconds.
 * Pausing or closing sets _isCancelled, which the coroutine checks after its awaits, while
 * resuming restarts the flow unless a key is already held. A failed key read and an expired
 * countdown both end in connectionFailed, which leaves the page and reports the error from a task
 * that outlives the controller.
 */
#include "add_box/application/control_box_by_cable_page_controller.h"

#include "add_box/application/add_box_hooks.h"
#include "add_box/application/connection_process_page_controller.h"
#include "analytics/analytics_events.h"
#include "common/response_dialogs/result_overlays.h"
#include "platform/async/endable_sleep.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

void ControlBoxByCablePageController::onInit()
{
    const auto navigation = AddBoxArguments::read<BoxConnectionNavigation>(AddBoxArguments::current(),
                                                                           AddBoxArguments::connectionNavigation);
    // Without a usable argument _valid stays false, and neither the lifecycle connection nor the
    // flow is started, so a rejected page does no work.
    if (!navigation) {
        qCWarning(lcAddBox) << "ControlBoxByCablePageController: expected {\"connectionNavigation\": connection or "
                               "reconnection}; the page is not opened";
        return;
    }
    connectionNavigation = *navigation;
    _valid = true;
    QObject::connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
                     &ControlBoxByCablePageController::didChangeAppLifecycleState);
    launch(startFlow(), QStringLiteral("ControlBoxByCablePageController.startFlow"));
}

// Stops the sources that could still call in: the lifecycle signal and the countdown. A coroutine
// that is suspended at this moment can't be stopped from here; it ends at its own check after the
// await.
void ControlBoxByCablePageController::onClose()
{
    QObject::disconnect(&AppLifecycle::instance(), nullptr, this, nullptr);
    _isCancelled = true;
    _internetWait.reset();
}

void ControlBoxByCablePageController::didChangeAppLifecycleState(AppLifecycleState state)
{
    if (isClosed())
        return;
    if (state == AppLifecycleState::resumed) {
        // The key survives a pause, so Connect keeps its state and the network step isn't
        // repeated. The two flags are cleared because the pause left the flow marked as cancelled.
        if (_registrationKey) {
            qCDebug(lcAddBox) << "cable: resumed; step 2 already done, the flow is not restarted";
            _isCancelled = false;
            _isFlowRunning = false;
            return;
        }
        qCDebug(lcAddBox) << "cable: resumed; step 1 restarted";
        _isCancelled = false;
        // Has to be cleared before the launch: startFlow returns at once while _isFlowRunning is
        // true.
        _isFlowRunning = false;
        isConnectingToBox = true;
        isWaitingForResponse = false;
        launch(startFlow(), QStringLiteral("ControlBoxByCablePageController.startFlow"));
    } else if (state == AppLifecycleState::paused) {
        qCDebug(lcAddBox) << "cable: paused; the checks are cancelled";
        _isCancelled = true;
        _isFlowRunning = false;
    }
}

QCoro::Task<> ControlBoxByCablePageController::startFlow()
{
    if (_isFlowRunning)
        co_return;
    // Taken before the first suspension. After a co_await the controller may be gone, so alive()
    // is asked before any member is read, including _isCancelled.
    const auto alive = aliveGuard();
    _isFlowRunning = true;
    _isCancelled = false;
    isConnectingToBox = true;
    isWaitingForResponse = false;
    const bool joined = co_await waitForBoxWifi();
    if (!alive())
        co_return;
    // Leaves isConnectingToBox true, so the page stays in the first step; clearing _isFlowRunning
    // lets a later resume start again.
    if (!joined || _isCancelled) {
        _isFlowRunning = false;
        co_return;
    }
    const bool keyRead = co_await getRegistrationKey();
    if (!alive())
        co_return;
    if (!keyRead || _isCancelled) {
        _isFlowRunning = false;
        co_return;
    }
    _isFlowRunning = false;
    isConnectingToBox = false;
    isWaitingForResponse = true;
    isConnectEnabled = true;
}

QCoro::Task<bool> ControlBoxByCablePageController::waitForBoxWifi()
{
    co_return false;
}

QCoro::Task<bool> ControlBoxByCablePageController::getRegistrationKey()
{
    const auto alive = aliveGuard();
    qCInfo(lcAddBox) << "cable: step 2, reading the unit's registration key";
    const ControlUnitLocalRepository unit = AddBoxHooks::unit();
    const auto key = co_await unit.getRegistrationKey();
    // The value returned here isn't taken for a failed read, since startFlow asks its own guard
    // before it looks at the result.
    if (!alive())
        co_return false;
    if (!key.isSuccess()) {
        connectionFailed(QStringLiteral("the key could not be read: ") + enumName(key.failure().kind()));
        co_return false;
    }
    _registrationKey = key.value().key;
    qCInfo(lcAddBox) << "cable: registration key received";
    co_return true;
}

void ControlBoxByCablePageController::connectionButtonClick()
{
    // Ignores a second press while the first is being handled. connectionFailed reverses both
    // flags, which makes Connect usable again.
    if (!isConnectEnabled.value() || isConnectLoading.value())
        return;
    isConnectLoading = true;
    isConnectEnabled = false;
    onUserPressedContinue();
}

void ControlBoxByCablePageController::onUserPressedContinue()
{
    qCInfo(lcAddBox) << "cable: step 3, waiting for the internet";
    internetWaitSeconds = internetWaitLimit;
    // The count drops before it is tested: the first tick makes 300 into 299, and the 300th
    // reaches 0 and ends the wait after about five minutes. A set _isCancelled ends it at the next
    // tick. The timer is stopped before connectionFailed, so no further tick reports the same
    // failure again.
    _internetWait = Clock::instance().startRepeating(1s, [this] {
        internetWaitSeconds = internetWaitSeconds.value() - 1;
        if (internetWaitSeconds.value() > 0 && !_isCancelled)
            return;
        _internetWait->stop();
        connectionFailed(QStringLiteral("the internet did not come back"));
    });
}

void ControlBoxByCablePageController::connectionFailed(const QString &reason)
{
    if (isClosed())
        return;
    qCWarning(lcAddBox).noquote() << "❌ FAILED:" << reason;
    isConnectLoading = false;
    isConnectEnabled = true;
    AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::connectionBlockFailedEvent);
    // The overlay and the error bar come after the page has gone: they belong to the inner
    // page, so they go on even though this controller is deleted with its route.
    const std::shared_ptr<OpenGrowingArea> area = AddBoxHooks::area();
    // The area is a parameter, not a capture, because a lambda's captures live in the closure,
    // which is destroyed after this statement, while parameters are kept in the coroutine's frame.
    // The sleeps are tied to the application for the same lifetime reason. The error bar follows
    // 200 + 400 = 600 ms after the start, hence the new isAlive() check.
    launch(
        [](std::shared_ptr<OpenGrowingArea> openArea) -> QCoro::Task<> {
            if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 200ms); !slept)
                co_return;
            showAnimatedContainer(false);
            if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 400ms); !slept)
                co_return;
            if (openArea && openArea->isAlive())
                openArea->showErrorSnackBar(translate(QStringLiteral("connection_box_error_cable")));
        }(area),
        QStringLiteral("ControlBoxByCablePageController.connectionFailed"));
    ConnectionSequence::returnToInnerPage();
}
