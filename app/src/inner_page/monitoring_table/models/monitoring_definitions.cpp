/*
 * Holds the fixed catalogue of monitoring parameters, key dates and categories, and works out
 * labels for keys. The lists are built once, on first use, and the key lists and the hash index
 * are derived from them, so an entry is added in one place. Categories come from one table that
 * links each enumerator to its name, key prefix and title key. resolveLabel joins the parts: it
 * tries the catalogue title first, then strips the prefix and makes words from what is left.
 */
#include "inner_page/monitoring_table/models/monitoring_definitions.h"

#include <QHash>
#include <QRegularExpression>

namespace {

using MonitoringCategory = MonitoringDefinitionCategory;

// Flags of a catalogue entry, as letters: A automatic, P photos, C chart.
struct CatalogueRow
{
    const char *key;
    const char *flags;
};

// Appends one category's rows in the order written, which is also the order in which parameters()
// and allParameterKeys() give them.
void addCatalogue(QList<MonitoringParameterDefinition> &list, MonitoringCategory category, std::initializer_list<CatalogueRow> rows)
{
    for (const CatalogueRow &row : rows) {
        const QString key = QString::fromLatin1(row.key);
        const QByteArray flags(row.flags);
        // The key is also the title key. The three flags are filled by position, so they must stay
        // in the order of the definition's fields: "AP" gives automatic true, photos true, chart
        // false.
        list.append({key, key, category, flags.contains('A'), flags.contains('P'), flags.contains('C')});
    }
}

// Adds the parameters category by category. In this catalogue C appears only together with A, and
// P only in the growth and fruiting groups. Key dates have their own list and get no rows here.
QList<MonitoringParameterDefinition> buildParameters()
{
    QList<MonitoringParameterDefinition> list;
    // Empty flags make an entry that is not automatic and has neither photos nor a chart.
    addCatalogue(list, MonitoringCategory::information, {{"stage_timeline", ""}, {"weather_forecast", ""}, {"bbch_code", ""}});
    addCatalogue(list, MonitoringCategory::growthParameters,
        {{"weekly_stem_regrowth_length_cm", "P"}, {"cumulative_stem_length_cm", "AP"},
         {"stem_growth_rate_cm_day", "AP"}, {"cumulative_top_leaf_number", "P"},
         {"weekly_added_leaves_count", "AP"}, {"leaf_count_per_plant", "P"},
         {"top_stem_diameter_below_flowering_truss_mm", "P"}, {"stem_diameter_at_top_flower_mm", "P"},
         {"stem_diameter_mm", "P"}, {"leaf_length_cm", "P"}, {"leaf_width_cm", "P"}, {"leaf_area_cm2", "AP"},
         {"internode_length_cm", "P"}, {"petiole_length_cm", "P"}, {"leaf_area_index_m2_m2", "AP"},
         {"leaf_color_score", "P"}, {"leaf_color_spad_index", "P"}, {"root_system_length_cm", "P"},
         {"aboveground_biomass_g", "P"}, {"root_system_condition_score", "P"}, {"bush_height_cm", "P"},
         {"shoots_count_per_plant", "P"}, {"shoots_count_per_m2", "P"}});
    addCatalogue(list, MonitoringCategory::fruitingFloweringParameters,
        {{"leaves_above_top_open_flower_count", "P"}, {"open_flowers_count_per_plant", "P"},
         {"flower_diameter_mm", "P"}, {"cumulative_open_flower_number", "P"},
         {"weekly_fruit_set_count_per_plant", "AP"}, {"fruit_drop_count", "P"}, {"harvested_fruit_number", "P"},
         {"fruit_count_per_plant", "P"}, {"flowering_truss_height_cm", "P"},
         {"flowering_truss_and_flower_number", "P"}, {"fruit_setting_truss_and_fruit_number", "P"},
         {"weekly_fruit_set_count", "P"}, {"fruit_set_count_per_plant", "P"}, {"fruit_set_count_per_m2", "P"},
         {"harvested_truss_and_fruit_number", "P"}, {"weekly_harvested_fruit_count_per_plant", "P"},
         {"fruit_weight_average_g", "P"}, {"fruit_length_cm", "P"}, {"fruit_growth_rate_mm_day", "P"},
         {"peduncle_count_per_plant", "P"}, {"flowers_count_per_plant", "P"}, {"buds_count_per_plant", "P"},
         {"bud_diameter_cm", "P"}, {"daily_yield_kg_per_plant", "P"}, {"daily_yield_kg_per_m2", "P"},
         {"daily_yield_pieces_per_plant", "P"}, {"daily_yield_pieces_per_m2", "P"},
         {"weekly_non_standard_produce_kg_per_m2", "P"}, {"weekly_non_standard_produce_pieces_per_m2", "P"},
         {"weekly_non_standard_produce_percent", "AP"}, {"marketable_yield_percent", "AP"},
         {"bud_color_percent", "P"}, {"fruit_color_score", "P"}, {"fruit_color_spectrum", "P"},
         {"fruit_form", "P"}, {"fruit_firmness_score", "P"}, {"brix_level_last", "P"},
         {"fruit_pulp_acidity_ph", "P"}, {"fruit_aroma_score", "P"}, {"fruit_taste_score", "P"},
         {"mushroom_cap_size_mm", "P"}, {"mycelium_colonization_percent", "P"},
         {"mushroom_pinning_coverage_percent", "P"}, {"average_mushroom_weight_g", "P"},
         {"bud_break_percent", "P"}, {"leaf_fall_percent", "P"}});
    // Outside climate rows are automatic and charted, except uv_index, which has no flags.
    addCatalogue(list, MonitoringCategory::externalClimate,
        {{"air_temperature_outside_day_average_c", "AC"}, {"air_temperature_outside_night_average_c", "AC"},
         {"air_temperature_outside_average_c", "AC"}, {"air_humidity_outside_day_average_percent", "AC"},
         {"air_humidity_outside_night_average_percent", "AC"}, {"air_humidity_outside_average_percent", "AC"},
         {"air_velocity_outside_average_m_s", "AC"}, {"wind_direction_average_degree", "AC"},
         {"radiation_exposure_outside_j_cm2_per_day", "AC"}, {"irradiance_outside_average_w_m2", "AC"},
         {"atmospheric_pressure_average_hpa", "AC"}, {"uv_index", ""}, {"precipitation_last_mm", "AC"}});
    // Flags are set row by row here: a row with "A" alone, such as air_temperature_difference_c,
    // is automatic but has no chart.
    addCatalogue(list, MonitoringCategory::internalClimate,
        {{"air_temperature_day_average_c", "AC"}, {"air_temperature_night_average_c", "AC"},
         {"air_temperature_average_c", "AC"}, {"air_temperature_difference_c", "A"},
         {"air_humidity_day_average_percent", "AC"}, {"air_humidity_night_average_percent", "AC"},
         {"air_humidity_average_percent", "AC"}, {"vpd_day_average_kpa", "AC"}, {"vpd_night_average_kpa", "AC"},
         {"vpd_average_kpa", "AC"}, {"dpd_day_average_c", "AC"}, {"dpd_night_average_c", "AC"},
         {"dpd_average_c", "AC"}, {"heating_supply_temperature_day_average_c", "AC"},
         {"heating_supply_temperature_night_average_c", "AC"}, {"heating_supply_temperature_average_c", "AC"},
         {"heating_return_temperature_day_average_c", "AC"}, {"heating_return_temperature_night_average_c", "AC"},
         {"heating_return_temperature_average_c", "AC"}, {"co2_concentration_average_ppm", "AC"},
         {"co2_concentration_min_ppm", "AC"}, {"co2_concentration_max_ppm", "AC"},
         {"radiation_exposure_j_cm2_per_day", "AC"}, {"irradiance_average_w_m2", "AC"},
         {"illuminance_average_lux", "AC"}, {"solar_daily_light_integral_mol_m2_day", ""},
         {"total_daily_light_integral_mol_m2_day", ""}, {"daylight_period_hh_mm_hh_mm", "A"},
         {"top_lighting_energy_j_cm2_per_day", ""}, {"top_lighting_hours", ""}, {"interrow_lighting_hours", ""},
         {"air_velocity_average_m_s", "AC"}, {"leaf_humidity_average_percent", "AC"},
         {"leaf_temperature_average_c", "AC"}});
    addCatalogue(list, MonitoringCategory::irrigationControl,
        {{"irrigation_start_time_hh_mm", ""}, {"irrigation_end_time_hh_mm", ""},
         {"irrigation_amount_ml_per_plant", "A"}, {"irrigation_count_per_day", ""},
         {"solution_temperature_average_c", "AC"}, {"irrigation_amount_per_100_j_cm2", "A"},
         {"drainage_start_after_irrigation_number", ""}, {"substrate_humidity_average_percent", "AC"},
         {"substrate_humidity_max_percent", "AC"}, {"substrate_humidity_min_percent", "AC"},
         {"substrate_humidity_night_drop_percent", ""}, {"solution_ec_average_mscm_cm", "AC"},
         {"solution_ph_average", "AC"}, {"substrate_ec_average_mscm_cm", "AC"}, {"substrate_ph_average", "AC"},
         {"drainage_ec_average_mscm_cm", "AC"}, {"drainage_ph_average", "AC"},
         {"irrigation_amount_l_m2_per_day", "AC"}, {"drainage_amount_l_m2_per_day", "AC"},
         {"drainage_percent", "A"}, {"water_consumption_percent", "A"}, {"daily_water_consumption_l_m2", "A"},
         {"dissolved_oxygen_average_mg_l", "AC"}});
    // No row of this group has a chart or photos; the flags only tell automatic rows from the
    // rest.
    addCatalogue(list, MonitoringCategory::energyIndicators,
        {{"gas_consumption_m3_per_m3", ""}, {"daily_gas_cost_per_m2", ""}, {"daily_top_lighting_cost_per_m2", ""},
         {"daily_interrow_lighting_cost_per_m2", ""}, {"daily_irrigation_cost_per_m2", ""},
         {"water_consumption_ml_per_mol_light", "A"}, {"yield_g_per_light_mol", "A"},
         {"air_exchange_rate_m3_hour", ""}, {"co2_injection_rate_l_hour", ""}});
    return list;
}

// Key dates have no flags or category, so each needs just its key, used again as the title key.
QList<MonitoringKeyDateDefinition> buildKeyDates()
{
    QList<MonitoringKeyDateDefinition> list;
    for (const char *key :
         {"sowing_date", "planting_date", "transplant_date", "budding_start_date", "flowering_start_date",
          "first_harvest_date", "cut_date", "shading_start_date", "emergence_date", "cooling_start_date",
          "rooting_start_date", "fruiting_start_date", "first_harvest_wave_date", "second_harvest_wave_date",
          "third_harvest_wave_date", "sap_flow_start_date", "bud_break_date", "technical_maturity_start_date",
          "biological_maturity_start_date", "tuber_initiation_date"})
        list.append({QString::fromLatin1(key), QString::fromLatin1(key)});
    return list;
}

// One category's texts: its name, the prefix that marks its keys, and the key of its title.
struct MonitoringCategoryRow
{
    MonitoringCategory category;
    const char *name;
    const char *prefix;
    const char *title;
};

// Rows are found by position, so they must stand in the order of the enum's values. A category
// inserted in the enum but not at the same place here would give its neighbours the wrong texts.
// No prefix is the start of another, so a search by prefix finds at most one row.
constexpr MonitoringCategoryRow monitoringCategoryRows[] = {
    {MonitoringCategory::information, "information", "information__", "monitoring_category_information"},
    {MonitoringCategory::growthParameters, "growthParameters", "growth_parameters__", "monitoring_category_growth_parameters"},
    {MonitoringCategory::fruitingFloweringParameters, "fruitingFloweringParameters", "fruiting_flowering_parameters__",
     "monitoring_category_fruiting_flowering_parameters"},
    {MonitoringCategory::externalClimate, "externalClimate", "external_climate__", "monitoring_category_external_climate"},
    {MonitoringCategory::internalClimate, "internalClimate", "internal_climate__", "monitoring_category_internal_climate"},
    {MonitoringCategory::irrigationControl, "irrigationControl", "irrigation_control__", "monitoring_category_irrigation_control"},
    {MonitoringCategory::energyIndicators, "energyIndicators", "energy_indicators__", "monitoring_category_energy_indicators"},
    {MonitoringCategory::keyDates, "keyDates", "key_dates__", "monitoring_category_key_dates"},
};

// Uses the enumerator's value as the index with no range check, so the category must be one that
// has a row.
const MonitoringCategoryRow &monitoringCategoryRowOf(MonitoringCategory category)
{
    return monitoringCategoryRows[static_cast<int>(category)];
}

} // namespace

// A local static is built on the first call, so code that runs during start-up also gets the full
// list. It is const and lives as long as the program, which is why pointers into it can be handed
// out.
const QList<MonitoringParameterDefinition> &MonitoringDefinitions::parameters()
{
    static const QList<MonitoringParameterDefinition> list = buildParameters();
    return list;
}

const QList<MonitoringKeyDateDefinition> &MonitoringDefinitions::keyDates()
{
    static const QList<MonitoringKeyDateDefinition> list = buildKeyDates();
    return list;
}

// Keeps the order of parameters(), so position i here is the same entry as position i there.
const QStringList &MonitoringDefinitions::allParameterKeys()
{
    static const QStringList keys = [] {
        QStringList list;
        for (const auto &definition : parameters())
            list.append(definition.key);
        return list;
    }();
    return keys;
}

const QStringList &MonitoringDefinitions::allKeyDateKeys()
{
    static const QStringList keys = [] {
        QStringList list;
        for (const auto &definition : keyDates())
            list.append(definition.key);
        return list;
    }();
    return keys;
}

// Looks the key up in a hash built on the first call and returns a pointer into the shared list,
// or null for an unknown key. The match is exact: "leaf_width_cm" is found,
// "growth_parameters__leaf_width_cm" is not.
const MonitoringParameterDefinition *MonitoringDefinitions::parameterByKey(const QString &key)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> map;
        // Stores positions, not copies. If a key stood twice in the catalogue, the later entry
        // would replace the earlier one in the index.
        for (int i = 0; i < parameters().size(); ++i)
            map.insert(parameters()[i].key, i);
        return map;
    }();
    const auto it = index.constFind(key);
    return it == index.cend() ? nullptr : &parameters()[*it];
}

// Searches the key list in order and uses the position found in keyDates(), which works because
// both lists have the same order. Returns null when the key is not there.
const MonitoringKeyDateDefinition *MonitoringDefinitions::keyDateByKey(const QString &key)
{
    const qsizetype i = allKeyDateKeys().indexOf(key);
    return i < 0 ? nullptr : &keyDates()[i];
}

// Parameters are tried before key dates, so a key in both lists would get the parameter's title.
// An unknown key gives no value, which resolveLabel takes as the sign to build a label itself.
std::optional<QString> MonitoringDefinitions::resolveTitleKey(const QString &key)
{
    if (const auto *parameter = parameterByKey(key))
        return parameter->titleKey;
    if (const auto *keyDate = keyDateByKey(key))
        return keyDate->titleKey;
    return std::nullopt;
}

// Returns copies in catalogue order. For keyDates the list is empty, as no parameter is filed
// under that category.
QList<MonitoringParameterDefinition> MonitoringDefinitions::parametersForCategory(MonitoringDefinitionCategory category)
{
    QList<MonitoringParameterDefinition> list;
    for (const auto &definition : parameters()) {
        if (definition.category == category)
            list.append(definition);
    }
    return list;
}

// The categories in table order, taken from the rows themselves, so a new row shows up here
// without further change.
const QList<MonitoringDefinitionCategory> &MonitoringDefinitions::categories()
{
    static const QList<MonitoringCategory> list = [] {
        QList<MonitoringCategory> all;
        for (const MonitoringCategoryRow &row : monitoringCategoryRows)
            all.append(row.category);
        return all;
    }();
    return list;
}

// The order for display, written out by hand and different from categories(): key dates come
// second here and last there. A new category must be added here as well.
const QList<MonitoringDefinitionCategory> &MonitoringDefinitions::displayOrder()
{
    static const QList<MonitoringCategory> list{MonitoringCategory::information,       MonitoringCategory::keyDates,
                                      MonitoringCategory::externalClimate,   MonitoringCategory::internalClimate,
                                      MonitoringCategory::irrigationControl, MonitoringCategory::energyIndicators,
                                      MonitoringCategory::growthParameters,  MonitoringCategory::fruitingFloweringParameters};
    return list;
}

QString MonitoringDefinitions::categoryName(MonitoringDefinitionCategory category)
{
    return QString::fromLatin1(monitoringCategoryRowOf(category).name);
}

QString MonitoringDefinitions::categoryPrefix(MonitoringDefinitionCategory category)
{
    return QString::fromLatin1(monitoringCategoryRowOf(category).prefix);
}

QString MonitoringDefinitions::categoryTitleKey(MonitoringDefinitionCategory category)
{
    return QString::fromLatin1(monitoringCategoryRowOf(category).title);
}

// Finds the category whose prefix starts the text, so a full key and a bare prefix both work:
// "key_dates__sowing_date" gives keyDates. Case matters. Empty text or an unknown prefix gives no
// value.
std::optional<MonitoringDefinitionCategory> MonitoringDefinitions::categoryFromPrefix(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const MonitoringCategoryRow &row : monitoringCategoryRows) {
        if (trimmed.startsWith(QLatin1String(row.prefix)))
            return row.category;
    }
    return std::nullopt;
}

// Removes one leading prefix and the spaces around the rest: "growth_parameters__leaf_width_cm"
// becomes "leaf_width_cm". A key without a known prefix comes back trimmed but otherwise whole,
// and a key that is only a prefix comes back empty.
QString MonitoringDefinitions::stripPrefix(const QString &key)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    // The custom prefix is tested first because it has no row in the category table, so
    // categoryFromPrefix does not look for it.
    if (trimmed.startsWith(customParameterPrefix))
        return trimmed.mid(customParameterPrefix.size()).trimmed();
    if (const auto category = categoryFromPrefix(trimmed))
        return trimmed.mid(categoryPrefix(*category).size()).trimmed();
    return trimmed;
}

// Trims the ends, turns each inner run of white space into one space and lowers the case, so
// labels that differ only in these compare equal: "  Leaf   Width " becomes "leaf width".
QString MonitoringDefinitions::normalizeLabel(const QString &label)
{
    return label.simplified().toLower();
}

// Returns a translated title where there is one, otherwise a readable form of the key. With a
// translator that does not know it, "sowing_date" becomes "Sowing Date".
QString MonitoringDefinitions::resolveLabel(const QString &key, const std::function<QString(const QString &)> &translate)
{
    if (const auto titleKey = resolveTitleKey(key)) {
        // An empty translate function is allowed; the title key then stands in for the translation
        // and fails the next test.
        const QString translated = translate ? translate(*titleKey) : *titleKey;
        // A result equal to the title key means that no translation was found, so the code goes on
        // to build the label from the key.
        if (translated != *titleKey)
            return translated;
    }
    const QString stripped = stripPrefix(key);
    // A name without underscores is returned as it is, with its case unchanged; only underscored
    // keys are split into words.
    if (stripped.isEmpty() || !stripped.contains(u'_'))
        return stripped;
    QStringList words;
    for (const QString &part : stripped.split(u'_')) {
        const QString word = part.trimmed();
        // Doubled, leading or trailing underscores give empty parts; skipping them keeps extra
        // spaces out of the label.
        if (word.isEmpty())
            continue;
        words.append(part.left(1).toUpper() + part.mid(1));
    }
    return words.join(u' ');
}
