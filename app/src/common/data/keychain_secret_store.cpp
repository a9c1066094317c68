#include "common/data/keychain_secret_store.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>
#include <QDBusConnection>

#include <memory>

namespace {

// The desktop's keychain services are reached over the session bus; without one there is
// no keychain at all (the job would fail with a bus error, not "no backend").
void requireSessionBus()
{
    if (!QDBusConnection::sessionBus().isConnected())
        throw SecretStoreError(QStringLiteral("No session bus to reach a keychain service"), true);
}

// Starts the job and waits for its end; the caller owns the job.
QCoro::Task<> runJob(QKeychain::Job *job)
{
    requireSessionBus();
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // never a clear-text file in place of the keychain
    bool done = false;
    QObject::connect(job, &QKeychain::Job::finished, job, [&done] { done = true; });
    job->start();
    if (!done)
        co_await qCoro(job, &QKeychain::Job::finished);
}

void throwOnFailure(const QKeychain::Job &job)
{
    const QKeychain::Error error = job.error();
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
        return;
    const bool unavailable = error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented;
    throw SecretStoreError(job.errorString(), unavailable);
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service)
    : _service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(_service);
    job->setKey(key);
    auto running = runJob(job.get());
    co_await std::move(running);
    throwOnFailure(*job);
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    co_return job->textData();
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(_service);
    job->setKey(key);
    job->setTextData(value);
    auto running = runJob(job.get());
    co_await std::move(running);
    throwOnFailure(*job);
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(_service);
    job->setKey(key);
    auto running = runJob(job.get());
    co_await std::move(running);
    throwOnFailure(*job);
}
