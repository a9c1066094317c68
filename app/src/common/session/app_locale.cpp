/*
 * Replaces outdated language and country codes, builds locale names and finds the computer's
 * locale. Codes pass through the two tables once, in the constructor, so a locale built from
 * codes, by computer() too, holds the replaced ones and can be compared text by text. A locale set
 * for testing sits in one shared optional that computer() consults before it asks Qt.
 */
#include "common/session/app_locale.h"

#include <QHash>
#include <QLocale>

namespace {

// Deprecated language subtags of the IANA Language Subtag Registry with a preferred value.
const QHash<QString, QString> &deprecatedLanguages()
{
    // No preferred value is itself a key, so one lookup is enough. Keep that when adding rows: if
    // "a" led to "b" and "b" to "c", a lookup of "a" would stop at "b".
    static const QHash<QString, QString> table = {
        {u"in"_qs, u"id"_qs}, {u"iw"_qs, u"he"_qs}, {u"ji"_qs, u"yi"_qs}, {u"jw"_qs, u"jv"_qs}, {u"mo"_qs, u"ro"_qs}, {u"aam"_qs, u"aas"_qs},
        {u"adp"_qs, u"dz"_qs}, {u"ajp"_qs, u"apc"_qs}, {u"ajt"_qs, u"aeb"_qs}, {u"asd"_qs, u"snz"_qs}, {u"aue"_qs, u"ktz"_qs},
        {u"ayx"_qs, u"nun"_qs}, {u"bgm"_qs, u"bcg"_qs}, {u"bic"_qs, u"bir"_qs}, {u"bjd"_qs, u"drl"_qs}, {u"blg"_qs, u"iba"_qs},
        {u"ccq"_qs, u"rki"_qs}, {u"cjr"_qs, u"mom"_qs}, {u"cka"_qs, u"cmr"_qs}, {u"cmk"_qs, u"xch"_qs}, {u"coy"_qs, u"pij"_qs},
        {u"cqu"_qs, u"quh"_qs}, {u"dek"_qs, u"sqm"_qs}, {u"dit"_qs, u"dif"_qs}, {u"drh"_qs, u"khk"_qs}, {u"drr"_qs, u"kzk"_qs},
        {u"drw"_qs, u"prs"_qs}, {u"gav"_qs, u"dev"_qs}, {u"gfx"_qs, u"vaj"_qs}, {u"ggn"_qs, u"gvr"_qs}, {u"gli"_qs, u"kzk"_qs},
        {u"gti"_qs, u"nyc"_qs}, {u"guv"_qs, u"duz"_qs}, {u"hrr"_qs, u"jal"_qs}, {u"ibi"_qs, u"opa"_qs}, {u"ilw"_qs, u"gal"_qs},
        {u"jeg"_qs, u"oyb"_qs}, {u"kgc"_qs, u"tdf"_qs}, {u"kgh"_qs, u"kml"_qs}, {u"kgm"_qs, u"plu"_qs}, {u"koj"_qs, u"kwv"_qs},
        {u"krm"_qs, u"bmf"_qs}, {u"ktr"_qs, u"dtp"_qs}, {u"kvs"_qs, u"gdj"_qs}, {u"kwq"_qs, u"yam"_qs}, {u"kxe"_qs, u"tvd"_qs},
        {u"kxl"_qs, u"kru"_qs}, {u"kzj"_qs, u"dtp"_qs}, {u"kzt"_qs, u"dtp"_qs}, {u"lak"_qs, u"ksp"_qs}, {u"lii"_qs, u"raq"_qs},
        {u"llo"_qs, u"ngt"_qs}, {u"lmm"_qs, u"rmx"_qs}, {u"meg"_qs, u"cir"_qs}, {u"mst"_qs, u"mry"_qs}, {u"mwj"_qs, u"vaj"_qs},
        {u"myd"_qs, u"aog"_qs}, {u"myt"_qs, u"mry"_qs}, {u"nad"_qs, u"xny"_qs}, {u"ncp"_qs, u"kdz"_qs}, {u"nns"_qs, u"nbr"_qs},
        {u"nnx"_qs, u"ngv"_qs}, {u"nom"_qs, u"cbr"_qs}, {u"nte"_qs, u"eko"_qs}, {u"nts"_qs, u"pij"_qs}, {u"nxu"_qs, u"bpp"_qs},
        {u"oun"_qs, u"vaj"_qs}, {u"pat"_qs, u"kxr"_qs}, {u"pcr"_qs, u"adx"_qs}, {u"pmc"_qs, u"huw"_qs}, {u"pmk"_qs, u"crr"_qs},
        {u"pmu"_qs, u"phr"_qs}, {u"ppa"_qs, u"bfy"_qs}, {u"ppr"_qs, u"lcq"_qs}, {u"prp"_qs, u"gu"_qs}, {u"pry"_qs, u"prt"_qs},
        {u"puz"_qs, u"pub"_qs}, {u"sca"_qs, u"hle"_qs}, {u"skk"_qs, u"oyb"_qs}, {u"smd"_qs, u"kmb"_qs}, {u"snb"_qs, u"iba"_qs},
        {u"szd"_qs, u"umi"_qs}, {u"tdu"_qs, u"dtp"_qs}, {u"thc"_qs, u"tpo"_qs}, {u"thw"_qs, u"ola"_qs}, {u"thx"_qs, u"oyb"_qs},
        {u"tie"_qs, u"ras"_qs}, {u"tkk"_qs, u"twm"_qs}, {u"tlw"_qs, u"weo"_qs}, {u"tmk"_qs, u"tdg"_qs}, {u"tmp"_qs, u"tyj"_qs},
        {u"tne"_qs, u"kak"_qs}, {u"tnf"_qs, u"prs"_qs}, {u"tpw"_qs, u"tpn"_qs}, {u"tsf"_qs, u"taj"_qs}, {u"uok"_qs, u"ema"_qs},
        {u"xba"_qs, u"cax"_qs}, {u"xia"_qs, u"acn"_qs}, {u"xkh"_qs, u"waw"_qs}, {u"xrq"_qs, u"dmw"_qs}, {u"xss"_qs, u"zko"_qs},
        {u"ybd"_qs, u"rki"_qs}, {u"yma"_qs, u"lrr"_qs}, {u"ymt"_qs, u"mtm"_qs}, {u"yos"_qs, u"zom"_qs}, {u"yuu"_qs, u"yug"_qs},
        {u"zir"_qs, u"scv"_qs}, {u"zkb"_qs, u"kjh"_qs},
    };
    return table;
}

const QHash<QString, QString> &deprecatedRegions()
{
    // Here too no value is a key: "TP" gives "TL", which has no row.
    static const QHash<QString, QString> table = {
        {u"BU"_qs, u"MM"_qs}, {u"DD"_qs, u"DE"_qs}, {u"FX"_qs, u"FR"_qs},
        {u"TP"_qs, u"TL"_qs}, {u"YD"_qs, u"YE"_qs}, {u"ZR"_qs, u"CD"_qs},
    };
    return table;
}

std::optional<AppLocale> &computerOverride()
{
    // Absent until a test sets it; callers get a reference to this one object, so an assignment
    // through it lasts.
    static std::optional<AppLocale> locale;
    return locale;
}

} // namespace

AppLocale::AppLocale(const QString &languageCode, const QString &countryCode)
    : _languageCode(canonicalLanguageCode(languageCode))
    , _countryCode(canonicalCountryCode(countryCode))
{
}

QString AppLocale::name() const
{
    return _countryCode.isEmpty() ? _languageCode : _languageCode + u'_' + _countryCode;
}

QLocale AppLocale::toQLocale() const
{
    // QLocale picks a territory itself when the name has none, so "ru" becomes Russian for Russia:
    // the result can say more than this object holds.
    return QLocale(name());
}

QString AppLocale::canonicalLanguageCode(const QString &code)
{
    // The second argument is the fallback: a code without a row, the empty one included, comes
    // back unchanged. The match is case-sensitive: "iw" gives "he", but "IW" stays "IW".
    return deprecatedLanguages().value(code, code);
}

QString AppLocale::canonicalCountryCode(const QString &code)
{
    return deprecatedRegions().value(code, code);
}

AppLocale AppLocale::computer()
{
    if (computerOverride())
        return *computerOverride();
    // "pt_PT", "ru_KZ", "C": the language, then the territory when there is one.
    const QStringList parts = QLocale::system().name().split(u'_');
    // value(1) gives an empty text when there is no second part, so "C" becomes language "C"
    // without a country instead of an index out of range. The constructor still replaces old
    // codes: "iw_IL" gives "he" and "IL".
    return AppLocale(parts.value(0), parts.value(1));
}

void AppLocale::setComputerLocaleForTesting(std::optional<AppLocale> locale)
{
    // std::nullopt removes the override, and computer() asks the system again.
    computerOverride() = std::move(locale);
}
