/*
 * Supplies the texts, units, icons and display order of indicators from fixed tables.
 * IndicatorExtension works on enum values and IndicatorHelper on text codes, which it resolves
 * through byCode() before reading indicatorTable; an unknown code gets a fallback instead of an
 * error. IndicatorRegistry serves the limits of a stage from limitTable, and ordered() arranges
 * them by the order lists. Nothing links the two tables, so a code added to one is not known to
 * the other. Tables hold translation keys, and the text is looked up at each call.
 */
#include "common/models/indicator.h"

#include "common/utils/translation_lookup.h"

#include <algorithm>

namespace {

// info() picks a row by the enum's index, so the rows must stand in the same order as the
// Indicator values; a moved row would give its neighbours the wrong title and unit. The number
// column is the position reported by getPosition() and is independent of the row: windDirection
// stands in row 21 but has position 41. The last column may be null, as for irrigationAmount, so
// check it before use. A new row needs the array size raised too.
constexpr std::array<IndicatorInfo, 41> indicatorTable = {{
    {Indicator::airTemperatureOutside, "air_temperature_outside_title", "celsius_symbol", IndicatorGroup::value, 1, "air_temperature_outside_instruction"},
    {Indicator::airTemperature, "air_temperature_title", "celsius_symbol", IndicatorGroup::value, 2, "air_temperature_instruction"},
    {Indicator::substrateTemperature, "substrate_temperature_title", "celsius_symbol", IndicatorGroup::value, 3, "substrate_temperature_instruction"},
    {Indicator::leafSurfaceTemperature, "leaf_surface_temperature_title", "celsius_symbol", IndicatorGroup::value, 4, "leaf_surface_temperature_instruction"},
    {Indicator::airHumidityOutside, "air_humidity_outside_title", "percent_symbol", IndicatorGroup::value, 5, "air_humidity_outside_instruction"},
    {Indicator::airHumidity, "air_humidity_title", "percent_symbol", IndicatorGroup::value, 6, "air_humidity_instruction"},
    {Indicator::substrateHumidity, "substrate_humidity_title", "percent_symbol", IndicatorGroup::value, 7, "substrate_humidity_instruction"},
    {Indicator::leafSurfaceHumidity, "leaf_surface_humidity_title", "percent_symbol", IndicatorGroup::value, 8, "leaf_surface_humidity_instruction"},
    {Indicator::vpd, "vpd_title", "vpd_symbol", IndicatorGroup::formula, 9, "vpd_instruction"},
    {Indicator::dpd, "dpd_title", "celsius_symbol", IndicatorGroup::formula, 10, "dpd_instruction"},
    {Indicator::dewPoint, "dew_point_title", "celsius_symbol", IndicatorGroup::formula, 11, "dew_point_instruction"},
    {Indicator::irradianceOutside, "irradiance_outside_title", "w_per_m2_symbol", IndicatorGroup::value, 12, "irradiance_outside_instruction"},
    {Indicator::radiationExposureOutside, "radiation_exposure_outside_title", "j_per_cm2_symbol", IndicatorGroup::formula, 13, "radiation_exposure_outside_instruction"},
    {Indicator::irradiance, "irradiance_title", "w_per_m2_symbol", IndicatorGroup::value, 14, "irradiance_instruction"},
    {Indicator::radiationExposure, "radiation_exposure_title", "j_per_cm2_symbol", IndicatorGroup::formula, 15, "radiation_exposure_instruction"},
    {Indicator::illuminance, "illuminance_title", "lx_symbol", IndicatorGroup::value, 16, "illuminance_instruction"},
    {Indicator::ppfd, "ppfd_title", "ppfd_symbol", IndicatorGroup::value, 17, "ppfd_instruction"},
    {Indicator::gHeatFlux, "g_heat_flux_title", "w_per_m2_symbol", IndicatorGroup::value, 18, "g_heat_flux_instruction"},
    {Indicator::airVelocity, "air_velocity_title", "wind_speed_symbol", IndicatorGroup::value, 19, "air_velocity_instruction"},
    {Indicator::airVelocityOutside, "air_velocity_outside_title", "wind_speed_symbol", IndicatorGroup::value, 20, "air_velocity_outside_instruction"},
    {Indicator::windDirection, "wind_direction_title", "degree_symbol", IndicatorGroup::value, 41, "wind_direction_instruction"},
    {Indicator::atmosphericPressure, "atmospheric_pressure_title", "hpa_symbol", IndicatorGroup::value, 21, "atmospheric_pressure_instruction"},
    {Indicator::co2Concentration, "co2_concentration_title", "ppm_symbol", IndicatorGroup::value, 22, "co2_concentration_instruction"},
    {Indicator::irrigationAmount, "irrigation_amount_title", "l_per_m2_symbol", IndicatorGroup::value, 23, nullptr},
    {Indicator::drainageAmount, "drainage_amount_title", "l_per_m2_symbol", IndicatorGroup::value, 24, nullptr},
    {Indicator::drainagePh, "drainage_ph_title", "empty_symbol", IndicatorGroup::value, 25, "drainage_ph_instruction"},
    {Indicator::drainageEc, "drainage_ec_title", "ec_symbol", IndicatorGroup::value, 26, "drainage_ec_instruction"},
    {Indicator::waterTemperature, "water_temperature_title", "celsius_symbol", IndicatorGroup::value, 27, "water_temperature_instruction"},
    {Indicator::solutionTemperature, "solution_temperature_title", "celsius_symbol", IndicatorGroup::value, 28, "solution_temperature_instruction"},
    {Indicator::solutionPh, "solution_ph_title", "empty_symbol", IndicatorGroup::value, 29, "solution_ph_instruction"},
    {Indicator::solutionEc, "solution_ec_title", "ec_symbol", IndicatorGroup::value, 30, "solution_ec_instruction"},
    {Indicator::substratePh, "substrate_ph_title", "empty_symbol", IndicatorGroup::value, 31, "substrate_ph_instruction"},
    {Indicator::substrateEc, "substrate_ec_title", "ec_symbol", IndicatorGroup::value, 32, "substrate_ec_instruction"},
    {Indicator::brixLevel, "brix_level_title", "bx_symbol", IndicatorGroup::value, 33, "brix_level_instruction"},
    {Indicator::dissolvedOxygen, "dissolved_oxygen_title", "mg_per_l_symbol", IndicatorGroup::value, 34, "dissolved_oxygen_instruction"},
    {Indicator::leafStomatalResistance, "leaf_stomatal_resistance_title", "s_per_m_symbol", IndicatorGroup::value, 35, "leaf_stomatal_resistance_instruction"},
    {Indicator::airHumidityDeficit, "air_humidity_deficit_title", "g_per_m3_symbol", IndicatorGroup::formula, 36, "air_humidity_deficit_instruction"},
    {Indicator::heatingSupplyTemperature, "heating_supply_temperature_title", "celsius_symbol", IndicatorGroup::value, 37, "heating_supply_temperature_instruction"},
    {Indicator::heatingReturnTemperature, "heating_return_temperature_title", "celsius_symbol", IndicatorGroup::value, 38, "heating_return_temperature_instruction"},
    {Indicator::precipitation, "precipitation_title", "mm_symbol", IndicatorGroup::value, 39, "precipitation_instruction"},
    {Indicator::energyConsumption, "energy_consumption_title", "kwh_symbol", IndicatorGroup::value, 40, nullptr},
}};

// One limit that a stage can set. The code ties the row to the order lists below and to the keys
// of StageLimits, so it must be spelled the same in all three. The icon is a bare file name, to
// which byKey() adds the folder.
struct LimitEntry
{
    const char *code;
    TechmapIndicatorGroup group;
    const char *icon;
    const char *titleKey;
};

// The row order does not decide the display order; the lists below do. A new code must also be
// added to the list of its own group, or ordered() never returns it. Title keys often differ from
// the code, as with "substrate_ph" and "soil_pH_level", so one cannot be derived from the other.
constexpr std::array<LimitEntry, 43> limitTable = {{
    {"light_hours", TechmapIndicatorGroup::lightHours, "sun_duration_icon.svg", "daylight_length"},
    {"air_temperature_outside_day", TechmapIndicatorGroup::marks, "temperature_icon.svg", "air_temperature_outside_day"},
    {"air_temperature_outside_night", TechmapIndicatorGroup::marks, "temperature_icon.svg", "air_temperature_outside_night"},
    {"air_temperature_day", TechmapIndicatorGroup::marks, "temperature_icon.svg", "air_temperature_day"},
    {"air_temperature_night", TechmapIndicatorGroup::marks, "temperature_icon.svg", "air_temperature_night"},
    {"air_humidity_outside_day", TechmapIndicatorGroup::marks, "humidity_icon.svg", "air_humidity_outside_day"},
    {"air_humidity_outside_night", TechmapIndicatorGroup::marks, "humidity_icon.svg", "air_humidity_outside_night"},
    {"air_humidity_day", TechmapIndicatorGroup::marks, "humidity_icon.svg", "air_humidity_day"},
    {"air_humidity_night", TechmapIndicatorGroup::marks, "humidity_icon.svg", "air_humidity_night"},
    {"air_velocity_outside", TechmapIndicatorGroup::marks, "wind_icon.svg", "air_velocity_outside_title"},
    {"air_velocity_day", TechmapIndicatorGroup::marks, "wind_icon.svg", "wind_speed_inside_day_title"},
    {"air_velocity_night", TechmapIndicatorGroup::marks, "wind_icon.svg", "wind_speed_inside_night_title"},
    {"air_humidity_deficit", TechmapIndicatorGroup::marks, "humidity_icon.svg", "humidity_deficit_title"},
    {"co2_concentration", TechmapIndicatorGroup::marks, "co2_icon.svg", "CO2_level"},
    {"dissolved_oxygen", TechmapIndicatorGroup::marks, "co2_icon.svg", "dissolved_oxygen_title"},
    {"substrate_temperature_day", TechmapIndicatorGroup::marks, "temperature_icon.svg", "soil_temperature_day"},
    {"substrate_temperature_night", TechmapIndicatorGroup::marks, "temperature_icon.svg", "soil_temperature_night"},
    {"substrate_humidity_day", TechmapIndicatorGroup::marks, "humidity_icon.svg", "soil_humidity_day"},
    {"substrate_humidity_night", TechmapIndicatorGroup::marks, "humidity_icon.svg", "soil_humidity_night"},
    {"substrate_ph", TechmapIndicatorGroup::marks, "ph_icon.svg", "soil_pH_level"},
    {"substrate_ec", TechmapIndicatorGroup::marks, "ec_icon.svg", "ec_substrate"},
    {"drainage_ph", TechmapIndicatorGroup::marks, "ph_icon.svg", "drainage_ph_level"},
    {"drainage_ec", TechmapIndicatorGroup::marks, "ec_icon.svg", "ec_drainage"},
    {"solution_temperature", TechmapIndicatorGroup::marks, "temperature_icon.svg", "solution_temperature"},
    {"water_temperature", TechmapIndicatorGroup::marks, "temperature_icon.svg", "water_temperature"},
    {"solution_ph", TechmapIndicatorGroup::marks, "ph_icon.svg", "ph"},
    {"solution_ec", TechmapIndicatorGroup::marks, "ec_icon.svg", "ec"},
    {"illuminance", TechmapIndicatorGroup::marks, "sun_icon.svg", "lx_level"},
    {"ppfd", TechmapIndicatorGroup::marks, "sun_icon.svg", "light_level"},
    {"irradiance_outside", TechmapIndicatorGroup::marks, "sun_icon.svg", "irradiance_outside_title"},
    {"irradiance", TechmapIndicatorGroup::marks, "sun_icon.svg", "irradiance_title"},
    {"radiation_exposure_outside", TechmapIndicatorGroup::marks, "sun_icon.svg", "radiation_exposure_outside_title"},
    {"radiation_exposure", TechmapIndicatorGroup::marks, "sun_icon.svg", "radiation_exposure_title"},
    {"vpd", TechmapIndicatorGroup::marks, "vpd_icon.svg", "vpd_title"},
    {"dpd", TechmapIndicatorGroup::marks, "vpd_icon.svg", "dpd_title"},
    {"min_leaf_stomatal_resistance", TechmapIndicatorGroup::marks, "leaf_icon.svg", "min_leaf_resistance_title"},
    {"watering_rate_per_plant", TechmapIndicatorGroup::watering, "watering_icon.svg", "watering_rate_title"},
    {"watering_rate_per_area", TechmapIndicatorGroup::watering, "watering_icon.svg", "watering_rate_per_area_title"},
    {"watering_dose", TechmapIndicatorGroup::watering, "watering_icon.svg", "irrigation_dose_title"},
    {"watering_count", TechmapIndicatorGroup::watering, "amount_of_watering_icon.svg", "number_of_waterings_title"},
    {"watering_crop_coefficient", TechmapIndicatorGroup::watering, "root_icon.svg", "crop_coefficient_title"},
    {"watering_root_depth", TechmapIndicatorGroup::watering, "root_icon.svg", "root_depth_title"},
    {"drainage_percent", TechmapIndicatorGroup::watering, "ph_icon.svg", "percentage_of_drainage_title"},
}};

// Display order of the marks group, which differs from limitTable: "vpd" is 13th here but stands
// in row 34 there. A misspelled code brings no error; ordered() finds no meta for it and skips it.
constexpr std::array marksOrder = {
    "air_temperature_outside_day", "air_temperature_outside_night", "air_temperature_day",
    "air_temperature_night", "substrate_temperature_day", "substrate_temperature_night",
    "air_humidity_outside_day", "air_humidity_outside_night", "air_humidity_day",
    "air_humidity_night", "substrate_humidity_day", "substrate_humidity_night",
    "vpd", "dpd", "irradiance_outside",
    "irradiance", "radiation_exposure_outside", "radiation_exposure",
    "illuminance", "ppfd", "air_velocity_outside",
    "air_velocity_day", "air_velocity_night", "co2_concentration",
    "drainage_ph", "drainage_ec", "solution_ph",
    "solution_ec", "solution_temperature", "water_temperature",
    "substrate_ph", "substrate_ec", "dissolved_oxygen",
    "min_leaf_stomatal_resistance", "air_humidity_deficit",
};

// Display order of the watering group. "watering_count" closes the list here, although it is the
// fourth watering row in limitTable.
constexpr std::array wateringOrder = {
    "watering_rate_per_plant", "watering_rate_per_area", "watering_dose",
    "watering_root_depth", "watering_crop_coefficient", "drainage_percent",
    "watering_count",
};

// A list of one, so that ordered() can treat this group like the other two.
constexpr std::array lightHoursOrder = {
    "light_hours",
};

// The closing slash is needed because byKey() simply joins folder and file name. This is a global
// object, so byKey() must not be called before the globals of this file are initialised.
const QString iconFolder = QStringLiteral("assets/images/change_step_icon/");

QString translated(const char *key)
{
    return TranslationLookup::text(QString::fromLatin1(key));
}

// Makes a readable title out of a code that has no entry: "some_new_code" becomes "Some New Code".
// Only first letters change, and an empty code gives an empty text.
QString capitalisedWords(const QString &code)
{
    // Skipping empty parts guarantees that each word has a first letter. Without it, "a__b" or an
    // empty code would yield an empty word, and at(0) below would read outside it.
    QStringList words = code.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString &word : words)
        word[0] = word.at(0).toUpper();
    return words.join(QLatin1Char(' '));
}

// Turns an order array into QString codes once, so that ordered() can use them for its lookups
// without converting on each call.
template<typename Order>
QList<QString> orderOf(const Order &order)
{
    QList<QString> codes;
    for (const char *code : order)
        codes.append(QString::fromLatin1(code));
    return codes;
}

} // namespace

const IndicatorInfo &IndicatorExtension::info(Indicator indicator)
{
    // at() throws std::out_of_range if an enum value has no row, instead of reading past the
    // table. The reference points into a constant table and stays valid for the whole run.
    return indicatorTable.at(static_cast<std::size_t>(enumIndex(indicator)));
}

QString IndicatorExtension::title(Indicator indicator)
{
    return translated(info(indicator).titleKey);
}

// The text is returned as translated, with any spaces around it, so it can be put straight after a
// number. Use symbolNoSpace() where the unit stands alone.
QString IndicatorExtension::symbol(Indicator indicator)
{
    return translated(info(indicator).unitKey);
}

QString IndicatorExtension::symbolNoSpace(Indicator indicator)
{
    return symbol(indicator).trimmed();
}

QString IndicatorExtension::symbolBracket(Indicator indicator)
{
    const QString trimmed = symbolNoSpace(indicator);
    // A unit that is blank after trimming gives an empty text, not "()"; " %" gives "(%)".
    return trimmed.isEmpty() ? QString() : QLatin1Char('(') + trimmed + QLatin1Char(')');
}

// An unknown code gives an empty result and does not throw. The helpers below rely on this to
// choose their fallbacks.
std::optional<Indicator> IndicatorExtension::byCode(const QString &code)
{
    return enumFromWire<Indicator>(code);
}

std::optional<Indicator> IndicatorHelper::getIndicatorByCode(const QString &code)
{
    return IndicatorExtension::byCode(code);
}

QString IndicatorHelper::getTitle(const QString &code)
{
    const auto indicator = IndicatorExtension::byCode(code);
    // An unknown code still gets a title, made from the code itself and therefore not translated.
    return indicator ? IndicatorExtension::title(*indicator) : capitalisedWords(code);
}

QString IndicatorHelper::getSymbol(const QString &code)
{
    const auto indicator = IndicatorExtension::byCode(code);
    // No unit can be guessed from a code, so an unknown one gets an empty text, unlike in
    // getTitle().
    return indicator ? IndicatorExtension::symbol(*indicator) : QString();
}

QString IndicatorHelper::getSymbolNoSpace(const QString &code)
{
    return getSymbol(code).trimmed();
}

QString IndicatorHelper::getSymbolNoSpaceWithBracket(const QString &code)
{
    const auto indicator = IndicatorExtension::byCode(code);
    return indicator ? IndicatorExtension::symbolBracket(*indicator) : QString();
}

// Table positions run from 1 to 41, so the 0 for an unknown code sorts it ahead of every known
// indicator.
int IndicatorHelper::getPosition(const QString &code)
{
    const auto indicator = IndicatorExtension::byCode(code);
    return indicator ? IndicatorExtension::info(*indicator).position : 0;
}

// Codes come in the order of the enum's wire entries, not by position; sort with getPosition() if
// the display order matters.
QList<QString> IndicatorHelper::registeredCodes()
{
    QList<QString> codes;
    for (const auto &entry : WireEnum<Indicator>::entries)
        codes.append(QString::fromLatin1(entry.wire));
    return codes;
}

bool IndicatorHelper::hasBoundedPercentScale(const QString &code)
{
    const auto indicator = IndicatorExtension::byCode(code);
    // Compares the unit key, not the translated symbol, so the answer does not depend on the
    // language. qstrcmp() is needed because == on two char pointers would compare addresses. The
    // four humidity rows in percent pass, while airHumidityDeficit, measured in g_per_m3_symbol,
    // does not.
    return indicator && qstrcmp(IndicatorExtension::info(*indicator).unitKey, "percent_symbol") == 0;
}

bool IndicatorHelper::isFormulaBased(const QString &code)
{
    const auto indicator = IndicatorExtension::byCode(code);
    // The group is read only if the code is known, so an unknown code counts as not formula-based.
    return indicator && IndicatorExtension::info(*indicator).group == IndicatorGroup::formula;
}

// Matches the code by exact text and does not consult indicatorTable. A new formula indicator
// therefore has no information text until its code is added here too; a code not in the list gives
// an empty text.
QString IndicatorHelper::getInfoText(const QString &code)
{
    // Static, so the list is built on the first call only. It holds keys, and the chosen one is
    // translated on every call.
    static const QList<std::pair<QString, const char *>> infoKeys = {
        {QStringLiteral("vpd"), "vpd_information"},
        {QStringLiteral("dpd"), "dpd_information"},
        {QStringLiteral("dew_point"), "dew_point_information"},
        {QStringLiteral("radiation_exposure_outside"), "radiation_exposure_outside_information"},
        {QStringLiteral("radiation_exposure"), "radiation_exposure_inside_information"},
        {QStringLiteral("air_humidity_deficit"), "dew_point_information"},
    };
    for (const auto &[infoCode, key] : infoKeys) {
        if (infoCode == code)
            return translated(key);
    }
    return QString();
}

// Translated when asked for, because the registry keeps its entries for the whole run and would
// otherwise hold on to the texts of the language in use when it was built.
QString IndicatorMeta::title() const
{
    return TranslationLookup::text(titleKey);
}

const QList<IndicatorMeta> &IndicatorRegistry::byKey()
{
    // Built once, on the first call, and then shared by reference; C++ makes this initialisation
    // safe when several threads arrive together. Despite the method's name this is a list in
    // limitTable order, so finding a code means searching it.
    static const QList<IndicatorMeta> table = [] {
        QList<IndicatorMeta> metas;
        // Every entry gets the range mode, since limitTable has no column for it; a limit with
        // another mode would need one.
        for (const LimitEntry &entry : limitTable)
            metas.append({QString::fromLatin1(entry.code), entry.group, IndicatorValueMode::range,
                          iconFolder + QString::fromLatin1(entry.icon), QString::fromLatin1(entry.titleKey)});
        return metas;
    }();
    return table;
}

// Searches by exact code and returns a copy, so callers may keep or change it without touching the
// shared table. Codes are unique in limitTable, so the first match is the only one.
std::optional<IndicatorMeta> IndicatorRegistry::meta(const QString &code)
{
    const auto &table = byKey();
    const auto it = std::find_if(table.begin(), table.end(), [&](const IndicatorMeta &meta) { return meta.code == code; });
    if (it == table.end())
        return std::nullopt;
    return *it;
}

// Walks the fixed order list and not the limits, so the result does not depend on how the limits
// are stored: "vpd" and "air_temperature_day" always come out with the temperature first. A limit
// whose code is not in the chosen list is left out without notice.
QList<std::pair<QString, StageMinMax>> IndicatorRegistry::ordered(const StageLimits &limits, TechmapIndicatorGroup group)
{
    // The three lists are converted on the first call and reused, whichever group is asked for.
    static const QList<QString> marks = orderOf(marksOrder);
    static const QList<QString> watering = orderOf(wateringOrder);
    static const QList<QString> lightHours = orderOf(lightHoursOrder);
    // Any group other than marks and watering ends up with the light-hours list. A new group needs
    // its own branch here; without one, the group check below would reject "light_hours" and the
    // result would be empty.
    const QList<QString> &order = group == TechmapIndicatorGroup::marks ? marks
        : group == TechmapIndicatorGroup::watering                       ? watering
                                                                         : lightHours;
    QList<std::pair<QString, StageMinMax>> result;
    for (const QString &code : order) {
        const auto limit = limits.value(code);
        const auto entry = meta(code);
        // Skips codes for which the stage has no limit and codes without a registry entry. The
        // test for a missing entry must come before its group is read. The group test keeps out a
        // code placed in the wrong order list.
        if (!limit || !entry || entry->group != group)
            continue;
        result.append({code, *limit});
    }
    return result;
}
