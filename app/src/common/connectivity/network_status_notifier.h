#pragma once

#include <QCoroTask>
#include <QObject>
#include <QProperty>

#include <functional>
#include <optional>

// The pages that follow the network: the open growing area's page (reloaded without
// waiting, and only while it is visible) and the main menu, and whether registration
// is finished (nothing reloads before).
struct NetworkReloadTargets {
    std::function<bool()> registrationFinished;
    std::function<void()> reloadVisibleInnerPage;
    std::function<QCoro::Task<>()> reloadMainMenu;
};

// Watches the internet connection while the main menu lives: publishes what each probe
// answered to NetworkStatusGetter and reloads the visible pages when the connection
// comes back after having been lost.
class NetworkStatusNotifier : public QObject {
    Q_OBJECT

public:
    explicit NetworkStatusNotifier(QObject *parent = nullptr);
    ~NetworkStatusNotifier() override;

    // The pages every watcher reloads; set once when the application starts.
    static void setReloadTargets(NetworkReloadTargets targets);

    void dispose();
    QCoro::Task<> reloadPageData();

    const QProperty<bool> &isOnline() const { return _isOnline; }

signals:
    // Each change of the watcher's online flag.
    void statusChanged(bool online);

private:
    QCoro::Task<> _init();
    QCoro::Task<> _checkInitialStatus();
    QCoro::Task<> _onMonitorStatusChanged();
    QCoro::Task<> _probeAndUpdate(bool isInitial);
    QCoro::Task<> _updateNetworkStatus(bool online);

    QProperty<bool> _isOnline{false};
    std::optional<bool> _published;
    QMetaObject::Connection _subscription;
    quint64 _probesStarted = 0;
    quint64 _probeApplied = 0;
    bool _disposed = false;
};
