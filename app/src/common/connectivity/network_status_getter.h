#pragma once

#include <QProperty>
#include <QString>

enum class AppConnectionMode { online, offline };
enum class SyncState { idle };

// "AppConnectionMode." / "SyncState." followed by the value name.
QString toText(AppConnectionMode mode);
QString toText(SyncState state);

// The application-wide network state that screens and controllers read; every change
// notifies the bindings that read it. The application works online: the connection
// mode stays online and the synchronisation idle.
class NetworkStatusGetter {
public:
    static QProperty<bool> &isOnline();
    static QProperty<AppConnectionMode> &connectionMode();
    static QProperty<SyncState> &syncState();
    static QProperty<QString> &syncMessage();
    // The id of the company selected in the main menu, "" when none; the task snapshots
    // are written only while it is set.
    static QProperty<QString> &currentCompanyId();

    // Publishes the online flag; resets the mode to online and the sync state.
    static void setOnlineStatus(bool online);
};
