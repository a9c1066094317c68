#include "common/models/registry/registry_consts/registry_section_key.h"

#include "common/models/registry/registry_consts/registry_enum_text.h"

namespace {

constexpr const char *kValueNames[] = {
    "groupingSubobject", "cultureBio",    "areas",     "plants",        "equipment",
    "yieldSection",      "outputSection", "qualityKg", "qualityPieces", "stemLength",
    "datesPhases",       "extra",         "location",
};

static_assert(std::size(kValueNames) == static_cast<size_t>(RegistrySectionKey::location) + 1);

} // namespace

QString textForm(RegistrySectionKey key)
{
    return registryEnumText("RegistrySectionKey", kValueNames[static_cast<int>(key)]);
}
