/*
 * Holds the fixed list of regions, built on the first call and shared by reference afterwards, and
 * looks one up by its code.
 */
#include "language_and_region/language/data/regions.h"

namespace {

// The flag is a bare file name: "global" becomes ":/assets/images/flags/global.svg".
AppRegion region(const char16_t *code, const char16_t *name, const char16_t *flag)
{
    return {QString::fromUtf16(code), QString::fromUtf16(name),
            u":/assets/images/flags/"_qs + QString::fromUtf16(flag) + u".svg"_qs};
}

} // namespace

const QList<AppRegion> &regions()
{
    static const QList<AppRegion> list{
        region(u"GB", u"Global", u"global"),
        region(u"MX", u"México", u"mexico"),
        region(u"BR", u"Brazil", u"brazil"),
        region(u"IN", u"India", u"india"),
        region(u"ID", u"Indonesia", u"indonesia"),
        region(u"RU", u"Россия", u"russia"),
        region(u"BY", u"Беларусь", u"belarus"),
        region(u"KZ", u"Қазақстан", u"kazakhstan"),
        region(u"CI", u"Côte d\u2019Ivoire", u"ivory_coast"),
        region(u"NG", u"Nigeria", u"nigeria"),
        region(u"SN", u"Sénégal", u"senegal"),
    };
    return list;
}

std::optional<AppRegion> regionWithCode(const QString &code)
{
    // The comparison is exact, so "gb" finds nothing, and neither does an empty code, which
    // callers may therefore pass.
    for (const AppRegion &region : regions())
        if (region.code == code)
            return region;
    return std::nullopt;
}
