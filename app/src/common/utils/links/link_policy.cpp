/*
 * Decides which link texts become addresses to open. The text is trimmed and parsed once, and the
 * parsed QUrl that passed the scheme rules is the one returned, so what was checked is what gets
 * opened.
 */
#include "common/utils/links/link_policy.h"

#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcLinks, "zelvane.links")

bool LinkPolicy::isAllowed(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme(); // QUrl keeps schemes in lower case
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    if (scheme == u"tel") {
        // At least one digit is required: "+1 (23) 4" matches, "*#" does not.
        static const QRegularExpression number(QStringLiteral("^\\+?[0-9*#;,=pw.\\-() ]*[0-9][0-9*#;,=pw.\\-() ]*$"));
        return number.match(url.path()).hasMatch();
    }
    if (scheme == u"tg" || scheme == u"whatsapp")
        return !url.host().isEmpty() || !url.path().isEmpty();
    return false;
}

std::optional<QUrl> LinkPolicy::openable(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    if (isAllowed(url))
        return url;
    qCWarning(lcLinks).noquote() << "Refused to open a link with the scheme"
                                 << (url.isValid() && !url.scheme().isEmpty() ? url.scheme() : QStringLiteral("(none)"));
    return std::nullopt;
}
