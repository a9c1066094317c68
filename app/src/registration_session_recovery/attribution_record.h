#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The cleaning every attribution text goes through: trimmed; the empty text and the
// placeholders "string", "unknown", "null" and "undefined" (any letter case) are absent.
class AttributionSanitizer {
public:
    AttributionSanitizer() = delete;

    static std::optional<QString> _sanitizeString(const std::optional<QString> &text);
    // A value that is not text is first turned into its text form.
    static std::optional<QString> _sanitizeDynamic(const QVariant &value);
};

// A small attribution record: optional texts under fixed JSON keys, in a fixed order.
class AttributionRecord {
public:
    // Every field cleaned; keys of absent values are left out.
    QJsonObject toJson() const;
    bool isEmpty() const { return toJson().isEmpty(); }

    std::optional<QString> value(const QString &key) const;
    void setValue(const QString &key, const std::optional<QString> &value);

    friend bool operator==(const AttributionRecord &, const AttributionRecord &) = default;

protected:
    explicit AttributionRecord(QList<const char *> keys);
    void readJson(const QJsonObject &json);

    // A fresh record of the given kind with every field read from the JSON.
    template<typename Record>
    static Record readRecord(const QJsonObject &json)
    {
        Record record;
        record.readJson(json);
        return record;
    }

private:
    QList<const char *> _keys;
    QList<std::optional<QString>> _values;
};

// The marketing touch: where a user came from.
class TouchAttributionModel : public AttributionRecord {
public:
    TouchAttributionModel();
    static TouchAttributionModel fromJson(const QJsonObject &json);

    std::optional<QString> source() const { return value(QStringLiteral("source")); }
    std::optional<QString> medium() const { return value(QStringLiteral("medium")); }
    std::optional<QString> campaign() const { return value(QStringLiteral("campaign")); }
    std::optional<QString> content() const { return value(QStringLiteral("content")); }
    std::optional<QString> term() const { return value(QStringLiteral("term")); }
};

// Advertising click ids, each under its own key ("gclid", "yclid", …).
class ClickIdsModel : public AttributionRecord {
public:
    ClickIdsModel();
    static ClickIdsModel fromJson(const QJsonObject &json);
    static const QList<const char *> &keys();
};

// Attribution sub-parameters "af_sub1" to "af_sub5".
class AfSubsModel : public AttributionRecord {
public:
    AfSubsModel();
    static AfSubsModel fromJson(const QJsonObject &json);
    static const QList<const char *> &keys();
};
