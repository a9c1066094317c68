#pragma once

#include "backend_fixture.h"

#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "registration/application/main_menu_user_handover.h"

#include <QJsonObject>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// A main menu that records what it was handed.
class RecordingMainMenu final : public MainMenuUserSink {
public:
    QStringList calls;
    QCoro::Task<> setUserData(Me user) override;
    void ensureSelectedCompanyRole() override { calls.append(QStringLiteral("ensureSelectedCompanyRole")); }
    void markNeedsRefreshOnNextPageOpen() override { calls.append(QStringLiteral("markNeedsRefreshOnNextPageOpen")); }
};

// The backend fixture, a manual clock, and the application's route table in a navigator on
// the application's registry, opened on the given first route.
class SignInFixture {
public:
    explicit SignInFixture(const QString &firstRoute = QStringLiteral("/loginPage"));
    ~SignInFixture();

    Navigator &navigator() { return *_navigator; }
    QWidget &host() { return _host; }
    ControllerRegistry &registry() { return ControllerRegistry::instance(); }
    FakeBackend &backend() { return fixture.backend; }

    template<typename T>
    T *controller()
    {
        return registry().find<T>();
    }

    // Advances the manual clock in small steps, letting replies and queued work run, until
    // the condition holds (or the test fails after the given virtual time).
    bool advanceUntil(const std::function<bool()> &condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(120));
    // Advances the clock by the duration, letting the event loop run between steps.
    void advance(std::chrono::milliseconds by);
    // The analytics events sent since the fixture was made, in order.
    QStringList events() const;

    // Goes back from the current page the moment the answer to a request for `path` comes in,
    // before the page's controller resumes: the controller is closed by then but deleted only
    // on a later turn of the event loop, as when the answer was already queued when the user
    // left. `requestsWhenLeft` holds how many requests the backend had received then.
    void leaveWhenAnswered(const QString &path);
    std::optional<qsizetype> requestsWhenLeft;
    // Opens the page over the current one, runs `start` on it and goes back the moment the
    // answer to `answered` comes in; then checks that nothing followed from the page: no
    // overlay, no other page, no further request.
    void checkLeavingAsAnswered(const QString &page, const QVariantMap &arguments, const QString &answered,
                                const std::function<void(SignInFixture &)> &start);

    // Replies of the backend.
    void answerAvailability(bool available);
    void answerCodeRequest(int status = 201);
    void answerUser(const QString &email, bool withRole);

    BackendFixture fixture;
    ManualClock clock;
    RecordingMainMenu mainMenu;

private:
    QWidget _host;
    std::unique_ptr<Navigator> _navigator;
    qsizetype _firstLogLine = 0;
};

// What a test does on a page, as a column of a table.
using PageStep = std::function<void(SignInFixture &)>;
Q_DECLARE_METATYPE(PageStep)

// The frame of each test class: the log capture and the English texts; at the end, the check
// that no credential reached the log.
void startSignInTestClass();
void finishSignInTestClass();

// The body of a reply with both tokens; the tokens carry the secret mark.
QJsonObject tokenReply();
