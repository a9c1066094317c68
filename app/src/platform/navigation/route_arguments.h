#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Reads the argument map of a route by type, for the one reader of each route's arguments.
// A key that is missing (or holds an empty QVariant) reads as absent, and the reader's own
// rule for a missing value applies. A value of another type is a programming error of the
// opener: it is logged as critical, naming the arguments and the key, and reads as absent —
// never as a quiet stand-in value.
class RouteArgumentReader {
public:
    // `what` names the arguments in the log ("WizardArguments").
    RouteArgumentReader(const char *what, QVariantMap arguments);

    template<typename T>
    std::optional<T> get(const QString &key) const
    {
        const QVariant value = _arguments.value(key);
        if (!value.isValid())
            return std::nullopt;
        if (value.metaType() != QMetaType::fromType<T>()) {
            reportWrongType(key, value, QMetaType::fromType<T>().name());
            return std::nullopt;
        }
        return value.value<T>();
    }

    // The raw value, for a key that may hold one of several types; invalid when missing.
    QVariant raw(const QString &key) const { return _arguments.value(key); }
    // Logs a value of none of the types `expected` names.
    void reportWrongType(const QString &key, const QVariant &value, const char *expected) const;

private:
    const char *_what;
    QVariantMap _arguments;
};
