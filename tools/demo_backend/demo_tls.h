#pragma once

#include <QSslConfiguration>
#include <QString>

// The demo backend's certificate, made with openssl at the first start in <data>/tls:
// ca.pem (a root made for this one server), server.pem (127.0.0.1 and localhost, signed by
// that root) and server-key.pem (readable by the owner only). The root's private key is
// deleted as soon as the server certificate is signed, so a client that trusts ca.pem trusts
// this one server certificate and nothing else.
struct DemoTlsFiles {
    QString caPath;
    QString certificatePath;
    QString keyPath;

    // Makes the files when they are missing; throws DemoStoreError when openssl fails. The
    // root's subject names what the root stands for.
    static DemoTlsFiles ensure(const QString &dataDirectory,
                               const QString &rootName = QStringLiteral("Zelvane demo backend root"));

    // The server side of the files: the certificate and its key, no client certificates
    // asked, HTTP/1.1. Throws DemoStoreError when the files cannot be read.
    QSslConfiguration serverConfiguration() const;
};
