/*
 * Turns a section key into its text by using the enumerator's value as an index into a table of
 * names.
 */
#include "common/models/registry/registry_consts/registry_section_key.h"

#include "common/models/registry/registry_consts/registry_enum_text.h"

namespace {

constexpr const char *kSectionKeyValueNames[] = {
    "groupingSubobject", "cultureBio",    "areas",     "plants",        "equipment",
    "yieldSection",      "outputSection", "qualityKg", "qualityPieces", "stemLength",
    "datesPhases",       "extra",         "location",
};

// Compares the count alone (12 + 1 = 13 names), so the order must be kept by hand, with location
// last.
static_assert(std::size(kSectionKeyValueNames) == static_cast<size_t>(RegistrySectionKey::location) + 1);

} // namespace

QString textForm(RegistrySectionKey key)
{
    return registryEnumText("RegistrySectionKey", kSectionKeyValueNames[static_cast<int>(key)]);
}
