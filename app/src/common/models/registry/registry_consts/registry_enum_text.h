#pragma once

#include <QString>

// The text form shared by the registry enumerations: the enumeration's name, a point and
// the value name ("RegistryObjectType.berries").
inline QString registryEnumText(const char *enumName, const char *valueName)
{
    return QLatin1StringView(enumName) + u'.' + QLatin1StringView(valueName);
}
