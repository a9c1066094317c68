/*
 * Extends the process's default TLS configuration with the certificates of a PEM file, whose path
 * can come from the environment. The configuration is copied, changed and written back as the last
 * step; connections start from that default, so this has to run before the first one is made.
 */
#include "app/backend_trust.h"

#include "common/data/backend_log.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

void BackendTrust::installFromEnvironment()
{
    const QString path = qEnvironmentVariable(environmentVariable);
    if (!path.isEmpty())
        install(path);
}

bool BackendTrust::install(const QString &pemPath)
{
    QFile file(pemPath);
    // An unopenable file and one without PEM certificates both give an empty list, so a single
    // check covers them.
    const QList<QSslCertificate> roots =
        file.open(QIODevice::ReadOnly) ? QSslCertificate::fromData(file.readAll(), QSsl::Pem) : QList<QSslCertificate>();
    if (roots.isEmpty()) {
        qCWarning(lcHttp).noquote() << QStringLiteral("%1=%2 holds no readable certificate; the backend's certificate "
                                                      "must then be signed by a system root")
                                           .arg(QLatin1String(environmentVariable), pemPath);
        return false;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Setting the list turns off the on-demand loading of the system's roots, so they are
    // put in explicitly.
    configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + roots);
    QSslConfiguration::setDefaultConfiguration(configuration);
    qCInfo(lcHttp).noquote() << QStringLiteral("Trusting the backend root of %1").arg(pemPath);
    return true;
}
