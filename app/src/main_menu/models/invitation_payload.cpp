#include "main_menu/models/invitation_payload.h"

#include "build_settings.h"

#include <QRegularExpression>
#include <QUrlQuery>

QUrl InvitationPayload::invitationBase()
{
    return QUrl(QString::fromUtf8(build::inviteLinkUrl));
}

bool InvitationPayload::isBackendId(const QString &id)
{
    static const QRegularExpression form(QStringLiteral(R"(\A[A-Za-z0-9_-]{1,128}\z)"));
    return form.match(id).hasMatch();
}

namespace {

// A value as the invitation link writes it: a blank as "+", other characters
// percent-encoded, so a "+" is read back as a blank and "%2B" as a plus.
QString formValue(const QUrlQuery &query, const QString &key)
{
    QString encoded = query.queryItemValue(key, QUrl::FullyEncoded);
    encoded.replace(QLatin1Char('+'), QStringLiteral("%20"));
    return QUrl::fromPercentEncoding(encoded.toLatin1());
}

} // namespace

std::optional<InvitationPayload> InvitationPayload::fromLinkData(const QVariantMap &linkData)
{
    return fromLinkData(linkData, invitationBase());
}

std::optional<InvitationPayload> InvitationPayload::fromLinkData(const QVariantMap &linkData, const QUrl &invitationBase)
{
    const QString text = linkData.value(QStringLiteral("deepLink")).toMap().value(QStringLiteral("link")).toString();
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QUrl link(text.trimmed(), QUrl::StrictMode);
    if (!link.isValid() || link.scheme().isEmpty())
        return std::nullopt;
    // QUrl lower-cases scheme and host, so differently cased links of the same address pass.
    if (link.scheme() != invitationBase.scheme() || link.host().isEmpty() || link.host() != invitationBase.host()
        || link.port() != invitationBase.port() || !link.userInfo().isEmpty())
        return std::nullopt;
    const QUrlQuery query(link);
    const QString code = formValue(query, QStringLiteral("code"));
    const QString role = formValue(query, QStringLiteral("role"));
    if (code.isEmpty() || role.trimmed().isEmpty() || !isBackendId(code))
        return std::nullopt;
    return InvitationPayload{code, role, formValue(query, QStringLiteral("company"))};
}
