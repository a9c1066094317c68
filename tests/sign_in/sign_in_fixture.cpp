/*
 * Runs the application's own route table in an offscreen window against canned backend replies and
 * a manual clock. The constructor installs the clock and opens the first page; the destructor
 * takes the same global state down again in a fixed order. In between, a test registers replies,
 * starts an action on a controller and calls advance or advanceUntil, which alternate event loop
 * turns with clock steps. One log capture serves a whole test class: startSignInTestClass creates
 * it, a fixture remembers where its own part begins, and finishSignInTestClass searches all of it
 * for credentials.
 */
#include "sign_in_fixture.h"

#include "log_capture.h"

#include "common/styles/app_theme.h"
#include "common/utils/custom_size_selection.h"
#include "localisation/language.h"
#include "main_menu/application/main_menu_controller.h"
#include "platform/http/http_client.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"
#include "routes.h"
#include "widget_helpers.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLocale>
#include <QUrl>

#include <utility>

namespace {

// Runs `leave` when the answer (or the failure) of a request for the path comes in, before
// whoever sent it resumes.
class LeaveWhenAnswered final : public HttpInterceptor {
public:
    LeaveWhenAnswered(QString path, std::function<void()> leave)
        : _path(std::move(path))
        , _leave(std::move(leave))
    {
    }

    QCoro::Task<ResponseStep> onResponse(HttpResponse response) override
    {
        answered(response.request);
        co_return ResponseStep(std::move(response));
    }
    QCoro::Task<ErrorStep> onError(HttpError error) override
    {
        answered(error.request());
        co_return ErrorStep(std::move(error));
    }

private:
    void answered(const HttpRequest &request)
    {
        // The path is compared without the query. The exchange empties _leave before the callback
        // runs, so a second answer for the same path, even one arriving during the callback, does
        // not leave twice.
        if (_leave && QUrl(request.url).path() == _path)
            std::exchange(_leave, {})();
    }

    QString _path;
    std::function<void()> _leave;
};

} // namespace

namespace {

// What the running test class has logged.
std::unique_ptr<LogCapture> &classLog()
{
    static std::unique_ptr<LogCapture> log;
    return log;
}

} // namespace

QCoro::Task<> RecordingMainMenu::setUserData(Me user)
{
    calls.append(QStringLiteral("setUserData ") + user.email);
    co_return;
}

SignInFixture::SignInFixture(const QString &firstRoute)
{
    // Lines of earlier tests in the class stay in the log; events() skips them by this index.
    _firstLogLine = classLog() ? classLog()->size() : 0;
    // Set before the first page opens, so that timers started by its controller land on the manual
    // clock.
    Clock::setInstance(&clock);
    widget_helpers::showOffscreen(_host, QSize(1280, 800));
    CustomSizeSelection::setNavigatorContext(&_host);
    _navigator = std::make_unique<Navigator>(&_host, registry());
    QList<RouteDefinition> routes;
    for (const AppRoute &route : getRadavivuvuPages())
        routes.append(route.definition(registry()));
    _navigator->setRoutes(routes);
    _navigator->toNamed(firstRoute);
    widget_helpers::settle();
}

SignInFixture::~SignInFixture()
{
    // A road that ends on the main menu leaves its first load in flight; let it land so no
    // suspended request outlives the registry.
    if (auto *menu = registry().isCreated<MainMenuController>() ? controller<MainMenuController>() : nullptr)
        advanceUntil([menu] { return !menu->isLoading.value(); }, std::chrono::seconds(5));
    // The lookup may hold a reference to the test's fixture, which is about to go.
    MainMenuUserHandover::setLookup({});
    // The navigator was built on the registry and the host, so it goes first; settling then runs
    // what the teardown queued while the clock is still installed. The clock is a member, so the
    // global pointer has to be cleared before it dies.
    _navigator.reset();
    registry().clear();
    widget_helpers::settle();
    Clock::setInstance(nullptr);
    CustomSizeSelection::setNavigatorContext(nullptr);
}

void SignInFixture::advance(std::chrono::milliseconds by)
{
    const auto step = std::chrono::milliseconds(50);
    for (auto done = std::chrono::milliseconds(0); done < by; done += step) {
        // The last step is cut to what remains: 120 ms are run as 50, 50 and 20, so the clock ends
        // exactly on the requested time.
        clock.advance(std::min(step, by - done));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    widget_helpers::settle();
}

bool SignInFixture::advanceUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    // Real time first, for the loopback replies; then virtual time, for the waits of the
    // screens and the retries.
    const auto step = std::chrono::milliseconds(100);
    QElapsedTimer wall;
    wall.start();
    // The bound on real time ends the loop when no timer is pending, since the virtual time then
    // stands still. A limit of 1 s allows up to eleven steps, from 0 to 1000 ms inclusive, so
    // virtual time can pass the limit by one step.
    for (auto done = std::chrono::milliseconds(0); done <= limit && wall.elapsed() < 30000;) {
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(2);
            if (condition())
                return true;
        }
        if (clock.pendingTimerCount() > 0) {
            clock.advance(step);
            done += step;
        }
    }
    return condition();
}

QStringList SignInFixture::events() const
{
    if (!classLog())
        qFatal("SignInFixture::events: the test class did not call startSignInTestClass");
    return classLog()->linesAfter(QStringLiteral("AnalyticsRepository event "), _firstLogLine);
}

void SignInFixture::leaveWhenAnswered(const QString &path)
{
    // The count is taken before going back, so a request caused by the leaving itself shows up as
    // a further one.
    fixture.api().httpClient().addInterceptor(std::make_shared<LeaveWhenAnswered>(path, [this] {
        requestsWhenLeft = backend().requests().size();
        _navigator->back();
    }));
}

void SignInFixture::checkLeavingAsAnswered(const QString &page, const QVariantMap &arguments, const QString &answered,
                                           const std::function<void(SignInFixture &)> &start)
{
    const QStringList stack = _navigator->stack();
    _navigator->toNamed(page, arguments);
    leaveWhenAnswered(answered);
    start(*this);
    QVERIFY(advanceUntil([this] { return requestsWhenLeft.has_value(); }));
    // Checked at once: a failure overlay would close itself after a second.
    QVERIFY(!_navigator->overlay().isDialogOpen());
    // Gives a late page change or request two seconds of virtual time to show up before the
    // comparisons.
    advance(std::chrono::seconds(2));
    QCOMPARE(_navigator->stack(), stack);
    QCOMPARE(backend().requests().size(), *requestsWhenLeft);
}

void SignInFixture::answerAvailability(bool available)
{
    backend().on("POST", QStringLiteral("/auth/api/v1/users/email-availability"),
                 FakeReply::json(201, QJsonObject{{QStringLiteral("is_available"), available}}));
}

void SignInFixture::answerCodeRequest(int status)
{
    backend().on("POST", QStringLiteral("/auth/api/v1/otp/login"), FakeReply::empty(status));
}

void SignInFixture::answerUser(const QString &email, bool withRole)
{
    QJsonArray roles;
    if (withRole)
        roles.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("owner")},
                                 {QStringLiteral("company"),
                                  QJsonObject{{QStringLiteral("id"), QStringLiteral("c1")},
                                              {QStringLiteral("name"), QStringLiteral("Farm")}}}});
    const QJsonObject me{{QStringLiteral("id"), QStringLiteral("u1")}, {QStringLiteral("email"), email}};
    backend().on("GET", QStringLiteral("/auth/api/v1/me"),
                 FakeReply::json(200, QJsonObject{{QStringLiteral("me"), me}, {QStringLiteral("roles"), roles}}));
}

QJsonObject tokenReply()
{
    return {{QStringLiteral("access_token"), secret(QStringLiteral("access"))},
            {QStringLiteral("refresh_token"), secret(QStringLiteral("refresh"))}};
}

void startSignInTestClass()
{
    classLog() = std::make_unique<LogCapture>();
    AppFonts::load(); // the pictures show the application's own font
    Language().installInto(Translations::instance());
    Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
}

void finishSignInTestClass()
{
    // Copied out first, so the capture is already gone when a failing QVERIFY2 returns early from
    // this function.
    const QStringList lines = classLog()->lines();
    classLog().reset();
    for (const QString &line : lines)
        QVERIFY2(!line.contains(secretMark), qPrintable(line));
}
