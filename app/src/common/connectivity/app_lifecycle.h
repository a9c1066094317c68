#pragma once

#include <QObject>

// Where the application stands towards the user: in front (resumed), shown but not in
// front (inactive), or gone from view (paused).
enum class AppLifecycleState { resumed, inactive, paused };

// The one source of the application's lifecycle changes. It follows the window system's
// application state; tests report states themselves.
class AppLifecycle : public QObject {
    Q_OBJECT

public:
    static AppLifecycle &instance();

    // Tells every observer of a change; the window system's changes arrive here too.
    void report(AppLifecycleState state);

signals:
    void stateChanged(AppLifecycleState state);

private:
    AppLifecycle();
};
