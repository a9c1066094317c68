/*
 * Keeps no title with the reference: RegistryColumnX supplies it from the column.
 */
#include "common/models/registry/registry_consts/registry_section_schema.h"

#include "common/models/registry/registry_consts/registry_column_x.h"

QString SupportedFieldRef::titleKey() const
{
    return RegistryColumnX::trKey(column);
}
