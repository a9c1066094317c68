/*
 * Maps one column record to and from JSON under the same two keys; a missing type is therefore
 * written back as an empty text.
 */
#include "common/models/registry/registry_field_model.h"

#include "common/models/json_read.h"

RegistryFieldModel RegistryFieldModel::fromJson(const QJsonObject &json)
{
    return {JsonRead::textOrEmpty(json.value(QLatin1StringView("name"))),
            JsonRead::textOrEmpty(json.value(QLatin1StringView("type")))};
}

QJsonObject RegistryFieldModel::toJson() const
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("type"), type}};
}
