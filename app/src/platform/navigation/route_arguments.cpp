/*
 * Stores a route's arguments and writes the critical log line that reports a value of the wrong
 * type.
 */
#include "platform/navigation/route_arguments.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcRouteArguments, "zelvane.navigation")
}

// Only the pointer `what` is kept, so its text must outlive the reader, as a literal does.
RouteArgumentReader::RouteArgumentReader(const char *what, QVariantMap arguments)
    : _what(what)
    , _arguments(std::move(arguments))
{
}

void RouteArgumentReader::reportWrongType(const QString &key, const QVariant &value, const char *expected) const
{
    qCCritical(lcRouteArguments).noquote()
        << QStringLiteral("%1: \"%2\" holds a %3 where a %4 belongs; the opener wrote it wrongly")
               .arg(QString::fromLatin1(_what), key, QString::fromLatin1(value.metaType().name()),
                    QString::fromLatin1(expected));
}
