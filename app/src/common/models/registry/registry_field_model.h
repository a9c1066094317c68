#pragma once

#include <QJsonObject>
#include <QString>

// One column of a registry's schema.
struct RegistryFieldModel {
    QString name; // a system column's API name, a reserved row key or a user column's name
    QString type; // the backend's data type, passed through and never interpreted

    // Never fails: "name" and "type" read as the text form of their values, empty when missing.
    static RegistryFieldModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const RegistryFieldModel &) const = default;
};
