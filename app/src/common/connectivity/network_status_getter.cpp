/*
 * Keeps the network state in one shared set of observable properties, created on first access. The
 * accessors hand out references to them, so bindings and writers meet at the same objects.
 * setOnlineStatus is the grouped way to publish a change and leaves the company id alone.
 */
#include "common/connectivity/network_status_getter.h"

namespace {

struct NetworkStatus {
    QProperty<bool> isOnline{true};
    QProperty<AppConnectionMode> connectionMode{AppConnectionMode::online};
    QProperty<SyncState> syncState{SyncState::idle};
    QProperty<QString> syncMessage;
    QProperty<QString> currentCompanyId;
};

NetworkStatus &status()
{
    static NetworkStatus shared;
    return shared;
}

} // namespace

QString toText(AppConnectionMode mode)
{
    return mode == AppConnectionMode::online ? QStringLiteral("AppConnectionMode.online")
                                             : QStringLiteral("AppConnectionMode.offline");
}

// The parameter is unused because idle is the sole value; a new SyncState value needs a branch
// here.
QString toText(SyncState)
{
    return QStringLiteral("SyncState.idle");
}

QProperty<bool> &NetworkStatusGetter::isOnline()
{
    return status().isOnline;
}

QProperty<AppConnectionMode> &NetworkStatusGetter::connectionMode()
{
    return status().connectionMode;
}

QProperty<SyncState> &NetworkStatusGetter::syncState()
{
    return status().syncState;
}

QProperty<QString> &NetworkStatusGetter::syncMessage()
{
    return status().syncMessage;
}

QProperty<QString> &NetworkStatusGetter::currentCompanyId()
{
    return status().currentCompanyId;
}

void NetworkStatusGetter::setOnlineStatus(bool online)
{
    // Readers see the four values change together.
    Qt::beginPropertyUpdateGroup();
    status().isOnline = online;
    // Independent of the argument: setOnlineStatus(false) clears isOnline, yet the mode still
    // reads online. Code that must notice a lost connection has to read isOnline.
    status().connectionMode = AppConnectionMode::online;
    status().syncState = SyncState::idle;
    status().syncMessage = QString();
    Qt::endPropertyUpdateGroup();
}
