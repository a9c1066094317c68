#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// A link written inside a notification, read the way the feed follows it.
class NotificationLink {
public:
    NotificationLink() = delete;

    // {"type": a link type or "unknown", "params": the query as text to text, and
    // "companyId" when the path holds a "companies" segment}. Only the path counts: the
    // host of an absolute address is no segment. A text that is no address at all is
    // "unknown" without parameters.
    static QVariantMap parse(const QString &href);
    // The link types the feed knows, in the order they are recognised.
    static const QStringList &types();

    // Whether a value taken from a link has the form of the backend's ids (letters, digits,
    // "-" and "_", at most 64), so that it can name a record in a request. Anything else
    // would change what the request addresses.
    static bool isBackendId(const QString &value);
};
