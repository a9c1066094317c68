/*
 * Turns addresses, JSON bodies and headers into log text with the secrets taken out. Bodies are
 * redacted as JSON values first and only then written as text and passed to OutsideText, so hiding
 * works on whole fields. Addresses keep their query keys, while credential headers vanish
 * entirely, name included.
 */
#include "common/data/log_redactor.h"

#include "platform/http/http_headers.h"
#include "platform/text/outside_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace {

bool isCookieField(const QByteArray &name)
{
    return name.compare("Cookie", Qt::CaseInsensitive) == 0 || name.compare("Set-Cookie", Qt::CaseInsensitive) == 0
        || name.compare("Proxy-Authorization", Qt::CaseInsensitive) == 0;
}

} // namespace

QString LogRedactor::address(const QUrl &url)
{
    QUrl shown = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    QString text = shown.toString(QUrl::FullyEncoded);
    if (!url.hasQuery())
        return text;
    QStringList keys;
    // Keys stay percent-encoded, so an encoded & inside one cannot look like a separator. A query
    // of page=2&sort=up is shown as page=*&sort=*.
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyEncoded);
    for (const auto &item : items)
        keys << item.first + QStringLiteral("=*");
    return text + QLatin1Char('?') + keys.join(QLatin1Char('&'));
}

QString LogRedactor::address(const QString &url)
{
    return address(QUrl(url));
}

bool LogRedactor::isSecretField(QStringView key)
{
    // Matching ignores case: accessToken is caught by the part "token". Short words need a tighter
    // match, so otp_code is secret but hotpot is not, and key counts only as the whole name.
    const QString name = key.toString().toLower();
    if (name.contains(u"token") || name.contains(u"password") || name.contains(u"secret"))
        return true;
    if (name == u"otp" || name.startsWith(u"otp_") || name.endsWith(u"_otp"))
        return true;
    return name == u"key" || name == u"registration_key" || name == u"authorization";
}

QJsonValue LogRedactor::redacted(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        // A secret field is replaced whole, even when it holds an object or list. Null stays
        // visible, so the log shows that no value was there.
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = isSecretField(it.key()) && !it.value().isNull() ? QJsonValue(hidden) : redacted(it.value());
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = redacted(*it);
        return array;
    }
    return value;
}

QString LogRedactor::body(const QJsonValue &body)
{
    return OutsideText::forLog(bodyText(redacted(body)), OutsideText::bodyLogLength);
}

QString LogRedactor::bodyText(const QJsonValue &shown)
{
    if (shown.isObject())
        return QString::fromUtf8(QJsonDocument(shown.toObject()).toJson(QJsonDocument::Compact));
    if (shown.isArray())
        return QString::fromUtf8(QJsonDocument(shown.toArray()).toJson(QJsonDocument::Compact));
    if (shown.isString())
        return shown.toString();
    if (shown.isBool())
        return shown.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Seventeen significant digits are enough to identify a double exactly, though 0.1 then reads
    // 0.10000000000000001.
    if (shown.isDouble())
        return QString::number(shown.toDouble(), 'g', 17);
    // An undefined value ends up here too.
    return QStringLiteral("null");
}

QString LogRedactor::headers(const HttpHeaders &headers)
{
    HttpHeaders shown;
    for (const auto &[name, value] : headers.fields()) {
        if (!HttpHeaders::isCredential(name) && !isCookieField(name))
            shown.add(name, value);
    }
    return shown.toLogString();
}
