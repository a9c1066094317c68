#pragma once

#include "common/application/analytics_lifecycle_repository.h"
#include "common/application/app_lifecycle_state.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// Records an analytics event when the application goes to the background (naming the
// first-run step the user was on) and when it comes back to the sign-in code page. It
// follows the application's state for the whole run.
class LifecycleController : public Controller {
    Q_OBJECT
public:
    void didChangeAppLifecycleState(AppLifecycleState state);

    // The wizard or map-editor route that the route name contains (arguments may follow
    // the name), else the name itself.
    static QString transformCurrentRoute(const QString &routeName);

    // Sends the close event for the current route, if that route has a text.
    QCoro::Task<> applicationIsCloseEvent();
    // The text after "Закрытие приложения: " for a route (already transformed); absent when
    // the route sends nothing.
    static QCoro::Task<std::optional<QString>> closeEventText(QString routeName);

protected:
    void onInit() override;

private:
    void applicationStateChanged(Qt::ApplicationState state);
    static QCoro::Task<QString> startPageText();
    static QString currentRouteName();

    AnalyticsLifecycleRepository _repository;
    // Each change is told once: the window system may report several states in a row that
    // mean the same (inactive, then hidden).
    AppLifecycleState _state = AppLifecycleState::resumed;
};
