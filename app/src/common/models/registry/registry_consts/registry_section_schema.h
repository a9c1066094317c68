#pragma once

#include "common/models/registry/registry_consts/registry_column.h"
#include "common/models/registry/registry_consts/registry_section_key.h"

#include <QList>
#include <QString>

#include <variant>

// A section's reference to one system column; the settings page selects and sends the
// column's API name.
struct SupportedFieldRef {
    RegistryColumn column;

    QString titleKey() const;
};

// A column reference in a section. The family is closed: today its only kind is a
// reference to a system column.
using RegistryFieldRef = std::variant<SupportedFieldRef>;

// One section of an object type with its columns in display order (possibly none).
struct RegistrySectionSchema {
    RegistrySectionKey key;
    QList<RegistryFieldRef> fields;
};
