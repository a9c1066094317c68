#include "common/models/registry/registry_field_model.h"

#include "common/models/registry/registry_json.h"

RegistryFieldModel RegistryFieldModel::fromJson(const QJsonObject &json)
{
    return {RegistryJson::textForm(json.value(QLatin1StringView("name"))),
            RegistryJson::textForm(json.value(QLatin1StringView("type")))};
}

QJsonObject RegistryFieldModel::toJson() const
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("type"), type}};
}
