#include "common/domain/support/secret_scrub.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The secret as it stands inside a JSON text: quotes, backslashes and control characters
// escaped.
QString jsonEscaped(const QString &secret)
{
    const QString written = QString::fromUtf8(QJsonDocument(QJsonArray{secret}).toJson(QJsonDocument::Compact));
    return written.mid(2, written.size() - 4);
}

} // namespace

QString SecretScrub::hide(QString text, const QStringList &secrets)
{
    for (const QString &secret : secrets) {
        if (secret.isEmpty())
            continue;
        text.replace(secret, mask);
        const QString escaped = jsonEscaped(secret);
        if (escaped != secret)
            text.replace(escaped, mask);
    }
    return text;
}
