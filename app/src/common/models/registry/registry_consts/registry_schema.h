#pragma once

#include "common/models/registry/registry_consts/registry_object_type.h"
#include "common/models/registry/registry_consts/registry_section_schema.h"

// The fixed sections of every object type, in display order. Each type begins with the
// column-less grouping section; every typed system column stands in exactly one section of
// its own type, and the three general columns in none.
class RegistrySchema {
public:
    RegistrySchema() = delete;

    // The type's sections, shared by every caller and never changed; empty for a type the
    // table lacks.
    static const QList<RegistrySectionSchema> &forType(RegistryObjectType type);
};
