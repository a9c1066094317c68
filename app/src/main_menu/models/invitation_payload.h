#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// An invitation as its link carries it: the invitation id, the role it grants and the
// inviting company's name as written in the link (display only: the link is outside input).
struct InvitationPayload {
    QString invitationId;
    QString role;
    QString company;

    // The payload of link data {"deepLink": {"link": "<link>"}}. Only links of the
    // invitation address's scheme and host are taken, with an id of the backend's form
    // (letters, digits, "-" and "_") and a role; anything else gives none.
    static std::optional<InvitationPayload> fromLinkData(const QVariantMap &linkData);
    static std::optional<InvitationPayload> fromLinkData(const QVariantMap &linkData, const QUrl &invitationBase);
    // The invitation address of the build.
    static QUrl invitationBase();

    static bool isBackendId(const QString &id);
};
