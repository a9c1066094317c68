/*
 * Keeps the installed function in a function-local static, so it is constructed on first use, even
 * from another static's initializer.
 */
#include "common/models/model_texts.h"

namespace {

ModelTexts::Lookup &installedLookup()
{
    static ModelTexts::Lookup lookup;
    return lookup;
}

} // namespace

QString ModelTexts::tr(const QString &key, const Params &params)
{
    const Lookup &lookup = installedLookup();
    return lookup ? lookup(key, params) : key;
}

void ModelTexts::setLookup(Lookup lookup)
{
    installedLookup() = std::move(lookup);
}
