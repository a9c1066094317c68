/*
 * Keeps one lookup for the whole program in a function-local static, so it exists whenever
 * install() or text() first asks.
 */
#include "common/utils/translation_lookup.h"

namespace {

TranslationLookup::Function &installed()
{
    static TranslationLookup::Function lookup;
    return lookup;
}

} // namespace

void TranslationLookup::install(Function lookup)
{
    installed() = std::move(lookup);
}

QString TranslationLookup::text(const QString &key)
{
    return installed() ? installed()(key) : key;
}
