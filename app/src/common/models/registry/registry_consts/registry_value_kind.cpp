/*
 * Names a value kind by indexing a table with the enumerator's value.
 */
#include "common/models/registry/registry_consts/registry_value_kind.h"

#include "common/models/registry/registry_consts/registry_enum_text.h"

namespace {

// Follows the order of the enumerators: percent is 1 and must find its name at position 1.
constexpr const char *kValueKindValueNames[] = {
    "number", "percent", "text", "date", "list", "relationTechmap", "location",
};

static_assert(std::size(kValueKindValueNames) == static_cast<size_t>(RegistryValueKind::location) + 1);

} // namespace

QString textForm(RegistryValueKind kind)
{
    return registryEnumText("RegistryValueKind", kValueKindValueNames[static_cast<int>(kind)]);
}
