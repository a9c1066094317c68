/*
 * Puts together an invitation as plain text: the link with its query, the expiry date and the
 * message around the link. build hands its three pairs to encodeQuery, which encodes each key and
 * value through encodeComponent. Nothing is stored between calls, and the current time is passed
 * in by the caller.
 */
#include "company_form/company_command_settings/invite_link.h"

#include "platform/translations/translations.h"

#include "build_settings.h"

namespace InviteLink {

QString encodeComponent(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString encoded;
    const QByteArray bytes = text.toUtf8();
    encoded.reserve(bytes.size());
    for (const char c : bytes) {
        // char can be signed; without the cast a byte above 0x7F would be negative and the shift
        // below would index before the start of the hex table.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
                                || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_'
                                || byte == '~';
        if (unreserved) {
            encoded.append(QLatin1Char(static_cast<char>(byte)));
        } else if (byte == ' ') {
            encoded.append(u'+');
        } else {
            // One byte gives two digits, high half first: "é" is the bytes C3 A9 in UTF-8 and
            // becomes "%C3%A9".
            encoded.append(u'%');
            encoded.append(QLatin1Char(hex[byte >> 4]));
            encoded.append(QLatin1Char(hex[byte & 0x0F]));
        }
    }
    return encoded;
}

QString encodeQuery(const QList<std::pair<QString, QString>> &pairs)
{
    QStringList parts;
    for (const auto &[key, value] : pairs) {
        // With an empty role the query reads "code=a&role&company=b", without a "=" after the key.
        if (value.isEmpty())
            parts.append(encodeComponent(key));
        else
            parts.append(encodeComponent(key) + u'=' + encodeComponent(value));
    }
    return parts.join(u'&');
}

QString build(const QUrl &base, const QString &code, const QString &role, const QString &companyName)
{
    // The query is written by hand: QUrl would leave a space as "%20" and keep some
    // reserved characters as they are.
    const QString address = base.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::FullyEncoded);
    const QList<std::pair<QString, QString>> pairs{
        {QStringLiteral("code"), code}, {QStringLiteral("role"), role}, {QStringLiteral("company"), companyName}};
    return address + u'?' + encodeQuery(pairs);
}

QUrl base()
{
    return QUrl(QString::fromUtf8(build::inviteLinkUrl));
}

// 1,209,600 is 14 × 86,400. If the clocks go forward in between, 23:30 becomes 00:30 of the
// fifteenth day. The ISO text has a "T" between date and time, and the part before it is kept.
QString expirationDate(const QDateTime &localNow)
{
    // Fourteen days of seconds, not calendar days: that is what the backend expects, so an
    // evening before a clock change can land a day further.
    return localNow.addSecs(1209600).toString(Qt::ISODate).section(u'T', 0, 0);
}

QString message(const QString &companyName, const QString &link)
{
    // The text has two places for a link, and both get the same one.
    return translate(QStringLiteral("invite_message"), {{QStringLiteral("companyName"), companyName},
                                                        {QStringLiteral("linkDownload"), link},
                                                        {QStringLiteral("linkInvite"), link}});
}

} // namespace InviteLink
