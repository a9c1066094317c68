#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

// Why a secret could not be read, written or removed. unavailable() is true when the
// system has no keychain service at all (the caller may keep its secrets in memory only);
// any other failure is a refusal or fault of a service that exists.
class SecretStoreError : public std::runtime_error {
public:
    SecretStoreError(const QString &message, bool unavailable);

    bool unavailable() const { return _unavailable; }

private:
    bool _unavailable;
};

// A place for secrets (the tokens) outside any file the application writes in clear
// text. Values are texts under keys; a missing key reads as absent and removing it is no
// failure. Failures are thrown as SecretStoreError.
class SecretStore {
public:
    virtual ~SecretStore();

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};
