#pragma once

#include "backend_fixture.h"

#include "platform/async/retry.h"
#include "user_profile/application/main_menu_access.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

// A main menu for the tests: the signed-in user in memory and the growing areas opened.
class RecordingMainMenu final : public MainMenuAccess {
public:
    // Shared between the installed menu and the test, which reads here what the code under test
    // did.
    struct State {
        SignedInUser user;
        // Calls in order, each with an area id and its section, or an empty optional when no
        // section was given.
        QList<std::pair<QString, std::optional<QString>>> opened;
        QStringList avatarUpdates;
        int userUpdates = 0;
    };

    explicit RecordingMainMenu(std::shared_ptr<State> state)
        : _state(std::move(state))
    {
    }

    bool isRegistered() const override { return true; }
    SignedInUser user() const override { return _state->user; }
    void setUser(const SignedInUser &user) override
    {
        // The id survives an update: setting a user with an empty id while "u1" is signed in
        // leaves "u1" in place.
        const QString id = _state->user.id;
        _state->user = user;
        _state->user.id = id;
        ++_state->userUpdates;
    }
    void setAvatarUrl(const QString &address) override
    {
        // Counted apart from userUpdates, so a test can tell an avatar change from a change of the
        // whole user.
        _state->user.avatarUrl = address;
        _state->avatarUpdates.append(address);
    }
    QCoro::Task<> goToInnerGrowingAreaPage(QString growingAreaId, std::optional<QString> sectionId) override
    {
        _state->opened.append({growingAreaId, sectionId});
        co_return;
    }

    // Installs a recording main menu for the life of the returned state's owner.
    static std::shared_ptr<State> install(SignedInUser user = {})
    {
        // The menu takes its own share of the state, so a caller may ignore the returned pointer.
        // The menu stays installed until another install() replaces it.
        auto state = std::make_shared<State>();
        state->user = std::move(user);
        MainMenuAccess::install(std::make_unique<RecordingMainMenu>(state));
        return state;
    }

private:
    std::shared_ptr<State> _state;
};

// A fake backend with a signed-in ApiClient; providers built on it try once, so a failure
// is answered at once.
struct ProfileBackend {
    ProfileBackend() { fixture.signIn(secret("access"), secret("refresh")); }
    // Also takes away a menu that a test installed while this backend was alive.
    ~ProfileBackend() { MainMenuAccess::install(nullptr); }

    HttpClient &client() const { return fixture.api().httpClient(); }
    static RetryOptions once()
    {
        RetryOptions options;
        options.maxAttempts = 1;
        return options;
    }

    BackendFixture fixture;
    FakeBackend &backend() { return fixture.backend; }
};

#include "company_form/application/logout/log_out.h"
#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "widget_helpers.h"

#include <QWidget>

// A session end that only records that it ran and where it went.
struct RecordingLogOut {
    struct State {
        int runs = 0;
        QStringList navigations;
    };

    RecordingLogOut()
    {
        // The steps capture this copy of the pointer instead of the object, so they don't depend
        // on where it lives.
        auto state = _state;
        auto nothing = [] () -> QCoro::Task<> { co_return; };
        // The steps are matched by position, so their order must follow the members of
        // LogOutSteps. Just two of them record: one counts runs, one keeps the routes.
        LogOutSteps steps{
            [state] { return true; },
            [] { return QString(); },
            [](QString) -> QCoro::Task<> { co_return; },
            [state]() -> QCoro::Task<> {
                ++state->runs;
                co_return;
            },
            [](QString) -> QCoro::Task<> { co_return; },
            nothing,
            nothing,
            [] {},
            nothing,
            nothing,
            [] {},
            [] {},
            [] { return QString(); },
            [state](QString route) { state->navigations.append(route); },
            [] { return QString(); },
        };
        LogOut::install(std::make_unique<LogOut>(std::move(steps)));
    }
    ~RecordingLogOut() { LogOut::install(nullptr); }

    const State &state() const { return *_state; }

private:
    std::shared_ptr<State> _state = std::make_shared<State>();
};

// A window with a navigator whose routes are empty pages, on a manual clock.
struct NavigatorWindow {
    // Members are built in this order and destroyed in reverse: the navigator needs the host and
    // registry first, and the clock outlasts them all.
    ManualClock clock;
    QWidget host;
    ControllerRegistry registry;
    Navigator navigator{&host, registry};

    explicit NavigatorWindow(const QStringList &routes, QSize size = QSize(1280, 800))
    {
        // Installed before the routes are set and the host is shown. The destructor removes it
        // while the clock still exists.
        Clock::setInstance(&clock);
        QList<RouteDefinition> definitions;
        for (const QString &name : routes)
            definitions.append({.name = name, .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        navigator.setRoutes(definitions);
        widget_helpers::showOffscreen(host, size);
    }
    ~NavigatorWindow() { Clock::setInstance(nullptr); }
};
