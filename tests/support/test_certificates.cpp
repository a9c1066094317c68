/*
 * Joins a file name to a directory fixed at compile time.
 */
#include "test_certificates.h"

QString TestCertificates::path(const QString &fileName)
{
    return QStringLiteral(ZELVANE_TEST_CERT_DIR "/") + fileName;
}
