#pragma once

#include <QCoroTask>
#include <QObject>
#include <QProperty>

#include <functional>

// The pages that follow the network: the open growing area's page (reloaded without
// waiting, and only while it is visible) and the main menu, and whether registration
// is finished (nothing reloads before).
struct NetworkReloadTargets {
    std::function<bool()> registrationFinished;
    std::function<void()> reloadVisibleInnerPage;
    std::function<QCoro::Task<>()> reloadMainMenu;
};

// Watches the internet connection while the main menu lives. Its first report turns the
// application online (once; it never turns it offline again), and the start and every
// change the monitor reports, a loss included, reload the visible pages: a network that
// changes under a loaded page (Wi-Fi to Ethernet, a VPN coming up, a short loss) may have
// left it with stale or failed data. The probe's answer changes neither.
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
    // The watcher's status stream: true, once, when it turns online.
    void statusChanged(bool online);

private:
    QCoro::Task<> _init();
    QCoro::Task<> _checkInitialStatus();
    QCoro::Task<> _onMonitorStatusChanged();
    QCoro::Task<> _updateNetworkStatus(bool hasInternet, bool isInitial = false);

    QProperty<bool> _isOnline{false};
    QMetaObject::Connection _subscription;
    bool _disposed = false;
};
