/*
 * Registers a unit with the backend while a page shows a countdown, then shows one of two endings
 * on the inner page. The page's controller reads the route, starts the countdown and launches the
 * sequence, keeping only a weak pointer to it, so closing the page does not stop the registration.
 * Inside the sequence registerUnit does the talking to the unit and the backend, and a reload of
 * the area's unit then decides between connectionSuccess and connectionFailed. The reload writes
 * its result into the open area and the verdict is read back from there, so the two must stay in
 * that order. The waits hang on the application object, not on the page.
 */
#include "add_box/application/connection_process_page_controller.h"
#include "platform/text/outside_text.h"

#include "add_box/presentation/add_box_sheets.h"
#include "analytics/analytics_events.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/endable_sleep.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QWidget>

#include <exception>

using namespace std::chrono_literals;

namespace {

// The failures are logged by kind: no reply of the unit or the backend reaches the log.
template<typename Failure>
QString kindOf(const Failure &failure)
{
    return enumName(failure.kind());
}

} // namespace

// --- the sequence ---------------------------------------------------------------------

ConnectionSequence::ConnectionSequence(Input input)
    : _input(std::move(input))
    , _area(AddBoxHooks::area())
    , _backend(AddBoxHooks::backend())
{
}

QPointer<ConnectionSequence> ConnectionSequence::start(Input input)
{
    // Created without a parent: the sequence owns itself, and the deleteLater in run frees it.
    auto *sequence = new ConnectionSequence(std::move(input));
    const QPointer<ConnectionSequence> handle(sequence);
    launch(sequence->run(), QStringLiteral("ConnectionSequence.connectViaBox"));
    return handle;
}

QCoro::Task<> ConnectionSequence::run()
{
    // Whatever ends the chain, the sequence goes once it has shown its ending.
    struct DeleteLater {
        // A local's destructor runs on a normal return and on an exception alike. deleteLater puts
        // the deletion off to the event loop, so the coroutine can still unwind while the object
        // exists.
        ConnectionSequence *sequence;
        ~DeleteLater() { sequence->deleteLater(); }
    } const cleanUp{this};
    co_await connectViaBox();
}

QCoro::Task<> ConnectionSequence::connectViaBox()
{
    AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::boxConnectionButtonClick);
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    qCInfo(lcAddBox) << "🚀 connectViaBox START";
    // False means that the wait was cut short; the sequence then stops without showing an ending.
    if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 100ms); !slept)
        co_return;

    bool registered = false;
    QString unexpected;
    // A catch block may not contain co_await, so the handlers only keep the error's text and the
    // ending is chosen after them.
    try {
        registered = co_await registerUnit();
    } catch (const std::exception &error) {
        unexpected = QString::fromUtf8(error.what());
    } catch (...) {
        unexpected = QStringLiteral("unknown error");
    }
    if (!unexpected.isEmpty()) {
        qCWarning(lcAddBox).noquote() << "❗️[FATAL] The connection failed unexpectedly:" << unexpected;
        if (Navigator *navigator = Navigator::instance())
            navigator->closePage(RouteName::connectionProcessPage);
        // The exception may have come after the backend took the registration, so the backend is
        // asked before the ending is chosen. A plain false from registerUnit skips this question
        // and goes straight to the failure.
        const bool connected = co_await isBoxConnectedServerInformation();
        if (connected)
            co_await connectionSuccess();
        else
            co_await connectionFailed();
        co_return;
    }
    if (!registered) {
        co_await connectionFailed();
        co_return;
    }

    // Counted from the backend's answer. With the 200 ms pause that ends the reload, the verdict
    // comes at least 5.2 seconds after the registration.
    if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 5s); !slept)
        co_return;
    qCInfo(lcAddBox) << "⏱ [STEP 5] Checking the unit five seconds after its registration...";
    if (const bool connected = co_await isBoxConnectedServerInformation(); connected) {
        qCInfo(lcAddBox) << "✅ [STEP 5] The unit is connected";
        co_await connectionSuccess();
    } else {
        qCInfo(lcAddBox) << "❌ [STEP 5] The unit is not connected";
        co_await connectionFailed();
    }
}

QCoro::Task<bool> ConnectionSequence::registerUnit()
{
    // The order of the steps matters: the key has to be read while the unit is still reachable on
    // its own network, because the Wi-Fi command may end that link. Each failure but that of the
    // Wi-Fi command returns false.
    const ControlUnitLocalRepository unit = AddBoxHooks::unit();

    qCInfo(lcAddBox) << "📡 [STEP 1] Reading the unit's registration key...";
    const auto key = co_await unit.getRegistrationKey();
    if (!key.isSuccess()) {
        qCWarning(lcAddBox).noquote() << "❌ [STEP 1] The registration key could not be read:" << kindOf(key.failure());
        co_return false;
    }
    _registrationKey = key.value().key;
    qCInfo(lcAddBox) << "🔑 [STEP 1] Registration key received";

    qCInfo(lcAddBox).noquote() << "📶 [STEP 2] Sending the Wi-Fi command: ssid=" + OutsideText::forLog(_input.ssid);
    // Copies are moved into the call, so _input keeps its own values.
    QString password = _input.password;
    QString ssid = _input.ssid;
    const auto command = co_await unit.connectToWifi(std::move(password), std::move(ssid));
    // The unit leaves its access point to join the network and may drop the link before it
    // answers, so the outcome never stops the sequence.
    if (command.isSuccess())
        qCInfo(lcAddBox) << "✅ [STEP 2] Wi-Fi command sent (the unit may have left the link)";
    else
        qCInfo(lcAddBox).noquote() << "⚠️ [STEP 2] The Wi-Fi command failed, going on:" << kindOf(command.failure());

    qCInfo(lcAddBox) << "🏗 [STEP 3] Reading the open growing area's id...";
    // Read only now, after waits in which the inner page may have closed. In that case the
    // registration fails here although the unit has already been sent the Wi-Fi command.
    const QString areaId = _area && _area->isAlive() ? _area->growingAreaId() : QString();
    if (areaId.isEmpty()) {
        qCWarning(lcAddBox) << "❌ [STEP 3] No growing area is open on the inner page";
        co_return false;
    }
    qCInfo(lcAddBox).noquote() << "🏗 [STEP 3] growingAreaId =" << areaId;

    qCInfo(lcAddBox) << "📦 [STEP 4] Registering the unit with the backend...";
    // Holds a value at this point, since step 1 returns early when the key could not be read.
    QString registrationKey = *_registrationKey;
    QString id = areaId;
    const auto created = co_await _backend.createControlUnit(std::move(id), std::move(registrationKey));
    if (!created.isSuccess()) {
        qCWarning(lcAddBox).noquote() << "❌ [STEP 4] The backend did not register the unit:"
                                      << kindOf(created.failure());
        co_return false;
    }
    qCInfo(lcAddBox).noquote() << "📦 [STEP 4] Control unit created: mac=" + created.value().mac
                                      + ", status=" + enumWire(created.value().status);
    co_return true;
}

QCoro::Task<> ConnectionSequence::fetchControlUnits()
{
    // With no area open there is no request, but the pause at the end still runs.
    const QString areaId = _area && _area->isAlive() ? _area->growingAreaId() : QString();
    if (!areaId.isEmpty()) {
        QString id = areaId;
        const auto result = co_await _backend.getControlUnitByGrowingArea(std::move(id));
        // A failed request and an area without a unit both become an empty optional, so the caller
        // cannot tell them apart and treats both as not connected.
        const std::optional<ControlUnit> unit = result.isSuccess() ? result.value() : std::nullopt;
        qCInfo(lcAddBox) << "The area's control unit reloaded:" << (unit ? "found" : "none");
        // Tested again because the page may have closed while the request was under way.
        if (_area->isAlive())
            _area->setControlUnit(unit);
    }
    if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 200ms); !slept)
        co_return;
}

QCoro::Task<bool> ConnectionSequence::isBoxConnectedServerInformation()
{
    // Must finish first: it stores the unit that hasControlUnit looks for below. If the inner page
    // is gone by then the answer is false, whatever the backend returned.
    co_await fetchControlUnits();
    // A registration the backend accepted is not yet a connection: only a unit the reload
    // finds on the area counts.
    co_return _area && _area->isAlive() && _area->hasControlUnit();
}

void ConnectionSequence::returnToInnerPage()
{
    // Both endings come through here before they show anything, so their messages appear over the
    // inner page.
    if (Navigator *navigator = Navigator::instance())
        navigator->until([](const QString &route) { return route == RouteName::innerPage; });
}

QCoro::Task<> ConnectionSequence::connectionSuccess()
{
    qCInfo(lcAddBox) << "The connection ended: success";
    returnToInnerPage();
    AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::connectionBlockSuccessEvent);
    // The confetti comes 500 ms after the return. A new unit also gets the result sheet another
    // 1150 ms later, 1650 ms after the return in all; a reconnection ends with the confetti.
    if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 500ms); !slept)
        co_return;
    if (!Navigator::instance())
        co_return;
    showAnimatedContainerWithTextAndConfetti(translate(QStringLiteral("connection_control_unit_is_success")));
    if (_input.navigation != BoxConnectionNavigation::connection)
        co_return;
    if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 1150ms); !slept)
        co_return;
    if (Navigator::instance())
        AddBoxSheets::showBoxConnectedPositiveResult();
}

QCoro::Task<> ConnectionSequence::connectionFailed()
{
    qCInfo(lcAddBox) << "The connection ended: failure";
    returnToInnerPage();
    AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::connectionBlockFailedEvent);
    // The animation comes after 150 ms and the error text 400 ms later, at 550 ms. The text goes
    // through the open area and is dropped when that page has closed; the animation does not
    // depend on it.
    if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 150ms); !slept)
        co_return;
    showAnimatedContainer(false);
    if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 400ms); !slept)
        co_return;
    if (_area && _area->isAlive())
        _area->showErrorSnackBar(translate(QStringLiteral("connection_box_error")));
}

// --- the page's controller ------------------------------------------------------------

void ConnectionProcessPageController::onInit()
{
    const QVariantMap arguments = AddBoxArguments::current();
    ssid = AddBoxArguments::text(arguments, AddBoxArguments::ssid);
    // A missing or unknown value counts as a new connection and does not make the page invalid;
    // only a missing network name does. A missing password is passed on as "".
    connectionNavigation = AddBoxArguments::read<BoxConnectionNavigation>(arguments, AddBoxArguments::connection)
                               .value_or(BoxConnectionNavigation::connection);
    // Without the network to give the unit there is nothing to send: the page leaves again.
    _valid = !AddBoxArguments::text(arguments, AddBoxArguments::ssid).isEmpty();
    if (!_valid) {
        qCWarning(lcAddBox) << "the connection process page needs the network's name; leaving it";
        return;
    }
    startConnectionCountdown();
    // The sequence gets its own copy of the input, so it needs nothing from this controller once
    // started.
    _sequence = ConnectionSequence::start({.ssid = ssid,
                                           .password = AddBoxArguments::text(arguments, AddBoxArguments::password),
                                           .navigation = connectionNavigation});
}

void ConnectionProcessPageController::onClose()
{
    // The timer's callback captures this, so the timer has to go when the page closes. The
    // sequence is left running.
    _countdownTimer.reset();
}

void ConnectionProcessPageController::startConnectionCountdown()
{
    secondsLeft = countdownSeconds;
    // Counts 150 down to 0 in 150 ticks; the next tick finds 0 and stops the timer, so the value
    // never turns negative. Reaching 0 has no effect on the sequence. A second call replaces the
    // earlier timer and starts again from 150.
    _countdownTimer = Clock::instance().startRepeating(1s, [this] {
        if (secondsLeft.value() <= 0) {
            _countdownTimer->stop();
            return;
        }
        secondsLeft = secondsLeft.value() - 1;
    });
}
