/*
 * Prepares the certificate files a local HTTPS server needs and turns them into its TLS settings.
 * The openssl program makes them in steps that pass files to each other in one folder: a root, a
 * signing request, then the server certificate signed by that root. A later call that finds the
 * three lasting files returns their paths without running anything. Loading reads the certificate
 * and key back from disk, so ensure has to come first.
 */
#include "demo_tls.h"

#include "demo_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslKey>

namespace {

// Blocks while openssl works. The arguments must not be empty, since the first one, such as req or
// x509, names the failed step in the message. Merging the channels puts what openssl writes to
// stderr into readAll, so the exception carries its explanation.
void runOpenssl(const QString &workingDirectory, const QStringList &arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(workingDirectory);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // The arguments go to the program as a list with no shell between, so a root name with spaces
    // stays one argument and needs no quoting.
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForStarted(10000))
        throw DemoStoreError("Cannot run openssl to make the demo backend's certificate (is it installed?).");
    openssl.waitForFinished(60000);
    if (openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        throw DemoStoreError(("openssl " + arguments.first() + QStringLiteral(" failed: ")
                              + QString::fromLocal8Bit(openssl.readAll()).trimmed())
                                 .toStdString());
}

} // namespace

DemoTlsFiles DemoTlsFiles::ensure(const QString &dataDirectory, const QString &rootName)
{
    const QDir dir(QDir(dataDirectory).filePath(QStringLiteral("tls")));
    const DemoTlsFiles files{dir.filePath(QStringLiteral("ca.pem")), dir.filePath(QStringLiteral("server.pem")),
                             dir.filePath(QStringLiteral("server-key.pem"))};
    // One missing file is enough to make the whole set again, because the certificates and the key
    // only work together.
    if (QFile::exists(files.caPath) && QFile::exists(files.certificatePath) && QFile::exists(files.keyPath))
        return files;
    if (!QDir().mkpath(dir.path()))
        throw DemoStoreError(QStringLiteral("Cannot create %1.").arg(dir.path()).toStdString());

    const QString work = dir.path();
    // -nodes leaves the keys without a passphrase: openssl has nothing to ask for, and
    // serverConfiguration can load the server key without one. The key type has to match the
    // QSsl::Ec given there.
    const QStringList curve{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    runOpenssl(work, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + curve
                         + QStringList{QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-keyout"),
                                       QStringLiteral("ca-key.pem"), QStringLiteral("-out"), QStringLiteral("ca.pem"),
                                       QStringLiteral("-subj"), QStringLiteral("/CN=") + rootName,
                                       QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                       QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    runOpenssl(work, QStringList{QStringLiteral("req")} + curve
                         + QStringList{QStringLiteral("-keyout"), QStringLiteral("server-key.pem"), QStringLiteral("-out"),
                                       QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")});
    QFile extensions(dir.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly))
        throw DemoStoreError(QStringLiteral("Cannot write %1.").arg(extensions.fileName()).toStdString());
    extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                     "basicConstraints=CA:FALSE\n"
                     "keyUsage=critical,digitalSignature,keyEncipherment\n"
                     "extendedKeyUsage=serverAuth\n");
    extensions.close();
    // Dropping one bit keeps the number below 2^63, so it stays positive as a signed 64-bit value:
    // ffffffffffffffff becomes 7fffffffffffffff.
    const QString serial = QString::number(QRandomGenerator::system()->generate64() >> 1, 16);
    runOpenssl(work, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                      QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca-key.pem"),
                      QStringLiteral("-set_serial"), QStringLiteral("0x") + serial, QStringLiteral("-days"), QStringLiteral("825"),
                      QStringLiteral("-extfile"), QStringLiteral("server.ext"), QStringLiteral("-out"), QStringLiteral("server.pem")});
    for (const QString &name : {QStringLiteral("ca-key.pem"), QStringLiteral("server.csr"), QStringLiteral("server.ext")})
        QFile::remove(dir.filePath(name));
    QFile::setPermissions(files.keyPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return files;
}

QSslConfiguration DemoTlsFiles::serverConfiguration() const
{
    QFile certificateFile(certificatePath);
    QFile keyFile(keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        throw DemoStoreError(QStringLiteral("Cannot read the certificate files in %1.").arg(certificatePath).toStdString());
    // Unreadable PEM text throws nothing here but gives a null object, hence the isNull checks
    // below.
    const QSslCertificate certificate(certificateFile.readAll(), QSsl::Pem);
    const QSslKey key(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
    if (certificate.isNull() || key.isNull())
        throw DemoStoreError(
            QStringLiteral("The certificate files next to %1 cannot be read; delete the tls folder to make new ones.")
                .arg(certificatePath)
                .toStdString());
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no certificate
    configuration.setAllowedNextProtocols({QByteArrayLiteral("http/1.1")});
    return configuration;
}
