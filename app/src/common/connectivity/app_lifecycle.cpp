/*
 * Maps the window system's state reports and emits them as stateChanged, repeats included.
 */
#include "common/connectivity/app_lifecycle.h"

#include <QGuiApplication>

AppLifecycle::AppLifecycle()
{
    // Nothing is connected without a QGuiApplication, so instance() must first be called after
    // that object exists.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { report(appLifecycleStateFor(state)); });
    }
}

AppLifecycle &AppLifecycle::instance()
{
    static AppLifecycle lifecycle;
    return lifecycle;
}

void AppLifecycle::report(AppLifecycleState state)
{
    emit stateChanged(state);
}
