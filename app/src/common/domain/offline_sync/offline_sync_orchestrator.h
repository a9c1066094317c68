#pragma once

#include "common/database/offline_local_repository_v2.h"
#include "platform/async/retry.h"

#include <QSet>
#include <QString>

class HttpClient;

// The backend road of an offline synchronisation: the HTTP client of ApiClient, taken when a
// call is made (so a client installed later is the one used), under the standard retry
// options. No call exists yet: the application works online and sends every change itself.
class OfflineSyncProvider {
public:
    explicit OfflineSyncProvider(RetryOptions retryOptions = {});

    HttpClient &httpClient() const;
    const RetryOptions &retryOptions() const { return _retryOptions; }

private:
    RetryOptions _retryOptions;
};

// The results of an offline synchronisation over its provider; no operation yet.
class OfflineSyncRepository {
public:
    explicit OfflineSyncRepository(OfflineSyncProvider provider);

    const OfflineSyncProvider &provider() const { return _provider; }

private:
    OfflineSyncProvider _provider;
};

// The one holder, for the whole process, of what a synchronisation of queued offline work
// would need: the offline store, the sync repository and the ids of the tasks being sent.
// It has no operations; it is created at its first use (the main menu's controller takes it
// when it is built) and lives until the process ends.
class OfflineSyncOrchestrator {
public:
    static OfflineSyncOrchestrator &instance();

    OfflineLocalRepositoryV2 &localRepository() { return _localRepository; }
    const OfflineSyncRepository &syncRepository() const { return _syncRepository; }
    const QSet<QString> &tasksInFlight() const { return _tasksInFlight; }

    OfflineSyncOrchestrator(const OfflineSyncOrchestrator &) = delete;
    OfflineSyncOrchestrator &operator=(const OfflineSyncOrchestrator &) = delete;

private:
    OfflineSyncOrchestrator();

    OfflineLocalRepositoryV2 _localRepository;
    OfflineSyncRepository _syncRepository;
    QSet<QString> _tasksInFlight;
};
