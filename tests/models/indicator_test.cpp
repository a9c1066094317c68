/*
 * Checks two separate indicator tables: the one behind IndicatorHelper and IndicatorExtension,
 * addressed by code, and IndicatorRegistry, which groups and orders the limits of a stage.
 * Symbols, titles and explanations pass through TranslationLookup, so the cases that compare them
 * first install a small English lookup. Counts and positions are fixed numbers, and adding an
 * indicator means updating them.
 */
#include "models_test.h"

#include "common/models/indicator.h"
#include "common/utils/translation_lookup.h"
#include "model_fixtures.h"

#include <QSet>

namespace {

// Replaces the lookup in force with a fixed table. A key that is not in it comes back unchanged,
// which is how the callers see a missing translation. The percent symbol has spaces around it so
// that the variants that strip them can be told apart.
void installEnglishSymbols()
{
    TranslationLookup::install([](const QString &key) -> QString {
        static const QHash<QString, QString> english = {
            {"ppm_symbol", "ppm"}, {"empty_symbol", ""}, {"percent_symbol", " % "}, {"celsius_symbol", "°C"},
            {"dpd_information", "DPD explained"}, {"dew_point_information", "Dew point explained"},
            {"air_temperature_title", "Air temperature"}, {"ph", "pH"}};
        return english.value(key, key);
    });
}

} // namespace

void ModelsTest::indicatorTable()
{
    const QList<QString> codes = IndicatorHelper::registeredCodes();
    QCOMPARE(codes.size(), 41);
    QCOMPARE(codes.first(), QString("air_temperature_outside"));
    QCOMPARE(codes.last(), QString("energy_consumption"));
    // A set drops duplicates, so 41 entries prove that no two codes share a position. With
    // positions counted from 1, a greatest value of 41 also means that none is skipped.
    QSet<int> positions;
    int withInstruction = 0;
    for (const QString &code : codes) {
        // The optional is dereferenced at once, so each registered code has to resolve to an
        // indicator.
        const Indicator indicator = *IndicatorExtension::byCode(code);
        QCOMPARE(IndicatorExtension::code(indicator), code);
        positions.insert(IndicatorHelper::getPosition(code));
        withInstruction += IndicatorExtension::hasInstruction(indicator) ? 1 : 0;
    }
    QCOMPARE(positions.size(), 41);
    QCOMPARE(*std::max_element(positions.begin(), positions.end()), 41);
    QCOMPARE(withInstruction, 38);
    // Position is not table order: energy_consumption is last in the table but has position 40,
    // and wind_direction has 41.
    QCOMPARE(IndicatorHelper::getPosition("wind_direction"), 41);
    QCOMPARE(IndicatorHelper::getPosition("atmospheric_pressure"), 21);
    QCOMPARE(IndicatorHelper::getPosition("energy_consumption"), 40);
    // 0 is the answer for an unknown code.
    QCOMPARE(IndicatorHelper::getPosition("unknown_code"), 0);
    QVERIFY(!IndicatorExtension::hasInstruction(Indicator::drainageAmount));
    QCOMPARE(enumDebugText(Indicator::vpd), QString("Indicator.vpd"));
    QCOMPARE(enumDebugText(IndicatorGroup::formula), QString("IndicatorGroup.formula"));
    // Codes are matched exactly, with no folding of case and no trimming of spaces.
    QCOMPARE(IndicatorExtension::byCode("Air_temperature"), std::nullopt);
    QCOMPARE(IndicatorExtension::byCode(" vpd"), std::nullopt);
    QCOMPARE(IndicatorHelper::getIndicatorByCode("dew_point"), Indicator::dewPoint);
}

void ModelsTest::indicatorLookups()
{
    installEnglishSymbols();
    // An indicator without a symbol gives an empty text and not a bare pair of brackets, and so
    // does an unknown code.
    QCOMPARE(IndicatorHelper::getSymbolNoSpaceWithBracket("solution_ph"), QString(""));
    QCOMPARE(IndicatorHelper::getSymbolNoSpaceWithBracket("co2_concentration"), QString("(ppm)"));
    QCOMPARE(IndicatorHelper::getSymbolNoSpaceWithBracket("made_up"), QString(""));
    // The plain symbol keeps the spaces of the translation, " % "; the other two forms strip them
    // to "%" and "(%)".
    QCOMPARE(IndicatorHelper::getSymbol("air_humidity"), QString(" % "));
    QCOMPARE(IndicatorHelper::getSymbolNoSpace("air_humidity"), QString("%"));
    QCOMPARE(IndicatorExtension::symbolBracket(Indicator::airHumidity), QString("(%)"));
    QCOMPARE(IndicatorHelper::getTitle("air_temperature"), QString("Air temperature"));
    // Without a translation the title is made from the code: it is split at underscores, empty
    // pieces are dropped and each word gets a capital. "_leaf__wetness_" therefore gives the same
    // title as "leaf_wetness".
    QCOMPARE(IndicatorHelper::getTitle("leaf_wetness"), QString("Leaf Wetness"));
    QCOMPARE(IndicatorHelper::getTitle("_leaf__wetness_"), QString("Leaf Wetness"));
    QCOMPARE(IndicatorHelper::getTitle(""), QString(""));
    QCOMPARE(IndicatorHelper::getInfoText("air_humidity_deficit"), QString("Dew point explained"));
    QCOMPARE(IndicatorHelper::getInfoText("dpd"), QString("DPD explained"));
    QCOMPARE(IndicatorHelper::getInfoText("air_temperature"), QString(""));

    // Collecting over the whole table makes the comparison fail for an indicator that is wrongly
    // included as well as for one that is missing.
    QSet<QString> formula;
    QSet<QString> percent;
    for (const QString &code : IndicatorHelper::registeredCodes()) {
        if (IndicatorHelper::isFormulaBased(code))
            formula.insert(code);
        if (IndicatorHelper::hasBoundedPercentScale(code))
            percent.insert(code);
    }
    QCOMPARE(formula, QSet<QString>({"vpd", "dpd", "dew_point", "radiation_exposure_outside", "radiation_exposure",
                                     "air_humidity_deficit"}));
    QCOMPARE(percent, QSet<QString>({"air_humidity_outside", "air_humidity", "substrate_humidity", "leaf_surface_humidity"}));
    QVERIFY(!IndicatorHelper::isFormulaBased("nothing"));
}

void ModelsTest::indicatorRegistry()
{
    const auto &table = IndicatorRegistry::byKey();
    QCOMPARE(table.size(), 43);
    QCOMPARE(table.first().code, QString("light_hours"));
    QCOMPARE(table.last().code, QString("drainage_percent"));
    const auto meta = IndicatorRegistry::meta("solution_ph");
    QCOMPARE(meta->group, TechmapIndicatorGroup::marks);
    QCOMPARE(meta->valueMode, IndicatorValueMode::range);
    QCOMPARE(meta->iconAsset, QString("assets/images/change_step_icon/ph_icon.svg"));
    QCOMPARE(IndicatorRegistry::meta("nothing"), std::nullopt);
    // Titles follow the language in force when they are read.
    QCOMPARE(meta->title(), QString("ph"));
    // The meta object fetched earlier is read again after the switch, so a title stored inside it
    // would show up as the old text. The first title expects the bare key, so the English lookup
    // must not be in force before this line.
    installEnglishSymbols();
    QCOMPARE(meta->title(), QString("pH"));

    StageLimits limits;
    limits.insert("watering_count", {1.0, 3.0});
    limits.insert("air_temperature_day", {18.0, 25.0});
    limits.insert("watering_dose", {0.5, std::nullopt});
    limits.insert("not_in_table", {1.0, 2.0});
    // ordered keeps the entries of one group and returns them in registry order: watering_dose
    // comes first although it was inserted later and sorts later by name. A limit with only a
    // lower bound is still listed.
    const auto watering = IndicatorRegistry::ordered(limits, TechmapIndicatorGroup::watering);
    QCOMPARE(watering.size(), 2);
    QCOMPARE(watering.at(0).first, QString("watering_dose"));
    QCOMPARE(watering.at(1).first, QString("watering_count"));
    const auto marks = IndicatorRegistry::ordered(limits, TechmapIndicatorGroup::marks);
    QCOMPARE(marks.size(), 1);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(marks.at(0).second, (StageMinMax{18.0, 25.0}));
    QVERIFY(IndicatorRegistry::ordered(limits, TechmapIndicatorGroup::lightHours).isEmpty());
}
