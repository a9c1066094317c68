#pragma once

#include "common/application/app_lifecycle_state.h"

#include <QObject>

// The one source of the application's lifecycle changes for the pages that wait for the
// user to come back (from the desktop's network settings, say). It follows the window
// system's application state; tests report states themselves.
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
