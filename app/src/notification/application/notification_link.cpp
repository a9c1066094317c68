/*
 * Reads a notification's link into a type, its parameters and, for a company link, the company's
 * id. The address is split into decoded path segments and query values; a "companies" segment
 * decides first, otherwise the first segment is looked up in types(). Values come back as the link
 * has them, so a caller passes one through isBackendId before it goes into a request.
 */
#include "notification/application/notification_link.h"
#include "platform/text/outside_text.h"

#include "common/domain/support/domain_log.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

const QStringList &NotificationLink::types()
{
    static const QStringList list{
        QStringLiteral("company"),
        QStringLiteral("next_step"),
        QStringLiteral("add_new_sensor"),
        QStringLiteral("indicator_norm_deviated"),
        QStringLiteral("indicator_back_to_norm"),
        QStringLiteral("all_tasks_are_closed"),
        QStringLiteral("not_all_tasks_were_closed"),
        QStringLiteral("control_device_not_configured"),
    };
    return list;
}

namespace {

// Split before decoding, so an encoded "/" inside a segment stays inside it.
QStringList pathSegments(const QUrl &url)
{
    QStringList segments;
    const QStringList encoded = url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
    for (const QString &segment : encoded)
        segments.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    return segments;
}

QVariantMap queryParameters(const QUrl &url)
{
    QVariantMap params;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &[key, value] : items) {
        // A repeated key keeps its first value: a=1&a=2 gives 1.
        if (!params.contains(key))
            params.insert(key, value);
    }
    return params;
}

} // namespace

QVariantMap NotificationLink::parse(const QString &href)
{
    const QUrl url(href, QUrl::StrictMode);
    // An empty href is invalid too and ends here.
    if (!url.isValid()) {
        qCInfo(lcNotifications).noquote() << "Error parsing link " + OutsideText::forLog(href) + ": " + OutsideText::forLog(url.errorString());
        return {{QStringLiteral("type"), QStringLiteral("unknown")}, {QStringLiteral("params"), QVariantMap()}};
    }
    const QVariantMap params = queryParameters(url);
    const QStringList segments = pathSegments(url);
    if (segments.isEmpty())
        return {{QStringLiteral("type"), QStringLiteral("unknown")}, {QStringLiteral("params"), params}};

    // The whole path is searched, so /app/companies/42 gives company 42. A path that ends in
    // "companies" still has the type "company", with an empty id.
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (segments.at(i).toLower() == u"companies") {
            const QString companyId = i + 1 < segments.size() ? segments.at(i + 1) : QString();
            return {{QStringLiteral("type"), QStringLiteral("company")},
                    {QStringLiteral("companyId"), companyId},
                    {QStringLiteral("params"), params}};
        }
    }
    // Capitals and dashes are levelled before the lookup: /Next-Step becomes next_step. Later
    // segments play no part.
    QString type = segments.first().toLower().replace(u'-', u'_');
    if (!types().contains(type))
        type = QStringLiteral("unknown");
    return {{QStringLiteral("type"), type}, {QStringLiteral("params"), params}};
}

bool NotificationLink::isBackendId(const QString &value)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return form.match(value).hasMatch();
}
