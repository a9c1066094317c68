/*
 * Builds the paths of two sets of PEM files, each a CA, a server file and a server key. Every
 * getter goes through path, which does not check that the file exists.
 */
#pragma once

#include <QString>

// The certificates the build makes for the TLS tests (see make_test_certificates.cmake).
struct TestCertificates {
    static QString path(const QString &fileName);

    static QString testCa() { return path(QStringLiteral("test-ca.pem")); }
    static QString server() { return path(QStringLiteral("server.pem")); }
    static QString serverKey() { return path(QStringLiteral("server-key.pem")); }
    static QString otherCa() { return path(QStringLiteral("other-ca.pem")); }
    static QString otherServer() { return path(QStringLiteral("other-server.pem")); }
    static QString otherServerKey() { return path(QStringLiteral("other-server-key.pem")); }
};
