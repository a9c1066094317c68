/*
 * Checks the constant tables of registry columns and object types against rules written out here a
 * second time: names, prefixes, title and hint keys, sections and formulas. The tests walk the
 * tables row by row and compare each row with a rule or with a short list of exceptions, and fixed
 * totals catch rows added or dropped. The helpers derive a column's object type from the prefix of
 * its API name, so a wrong prefix shows up in several tests at once. A new column means new totals
 * here and, if it departs from a rule, a new exception.
 */
#include "test_main.h"

#include "common/models/registry/registry_consts/registry_column_x.h"
#include "common/models/registry/registry_consts/registry_field_meta.h"
#include "common/models/registry/registry_consts/registry_object_type.h"
#include "common/models/registry/registry_consts/registry_schema.h"

#include <QApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace registry_consts_test {

namespace {

// The naming rule written out independently of the table: an upper-case letter starts a
// word, a digit after a lower-case letter starts a word, underscores stay.
QString lowerSnakeCase(const QString &valueName)
{
    // Example: flowerStemLength0_40Pieces becomes flower_stem_length_0_40_pieces. The 0 follows
    // the lower-case h and gets an underscore, the 4 follows an underscore and gets none, and the
    // P is a capital.
    QString snake;
    // Starts as the null character, which is not lower-case, so a digit at the very start would
    // get no underscore.
    QChar previous;
    for (const QChar ch : valueName) {
        // Each capital starts a word, even right after another capital: ClassACount becomes
        // class_a_count.
        if (ch.isUpper())
            snake += u'_' + ch.toLower();
        else if (ch.isDigit() && previous.isLower())
            snake += u'_' + QString(ch);
        else
            snake += ch;
        // Holds the character as read, not as written. After the 9 of Length90 the 0 follows a
        // digit and stays with it, giving length_90.
        previous = ch;
    }
    return snake;
}

// The object type a column belongs to, or absent for the general columns.
std::optional<RegistryObjectType> typeOf(RegistryColumn column)
{
    // The API name is the only source of the type here, so renaming a column can move it to
    // another type.
    return registryTypeFromBackendPrefix(RegistryColumnX::apiName(column));
}

// berry_batch gives batch, as the backend prefix includes its underscore; a general column such as
// staff comes back whole.
QString withoutTypePrefix(RegistryColumn column)
{
    const QString api = RegistryColumnX::apiName(column);
    const std::optional<RegistryObjectType> type = typeOf(column);
    return type ? api.mid(RegistryObjectTypeBackendX::backendPrefix(*type).size()) : api;
}

// Keeps the table's order, which the order of the computed operands in the last test depends on.
QList<RegistryColumn> allColumns()
{
    QList<RegistryColumn> columns;
    for (const RegistryColumnRow &row : RegistryColumnX::table())
        columns.append(row.column);
    return columns;
}

} // namespace

// The tests only read constant tables and share no state, so they need no setup and can run in any
// order.
class RegistryConstsTest : public QObject {
    Q_OBJECT

private slots:
    void apiNamesFollowTheNamingRuleAndRoundTrip()
    {
        QSet<QString> seen;
        int index = 0;
        for (const RegistryColumnRow &row : RegistryColumnX::table()) {
            // Row n has to describe the column whose value is n, so a row out of place or left out
            // fails here.
            QCOMPARE(int(row.column), index++);
            const QString api = RegistryColumnX::apiName(row.column);
            QCOMPARE(api, lowerSnakeCase(QLatin1StringView(row.name)));
            // Two columns with one API name could not both be found again by tryFromApi().
            QVERIFY2(!seen.contains(api), qPrintable(api));
            seen.insert(api);
            QCOMPARE(RegistryColumnX::tryFromApi(api), std::optional(row.column));
            QCOMPARE(textForm(row.column), QStringLiteral("RegistryColumn.") + QLatin1StringView(row.name));
        }
        // The same 261 is the sum of the counts per type in the next test and of the value kinds
        // in metadataCounts().
        QCOMPARE(seen.size(), 261);
    }

    void columnsPerObjectType()
    {
        // Keyed by the type's index; -1 for the general columns.
        QHash<int, int> counts;
        for (RegistryColumn column : allColumns()) {
            const std::optional<RegistryObjectType> type = typeOf(column);
            // A type met for the first time starts at 0, as QHash creates the missing entry.
            ++counts[type ? int(*type) : -1];
        }
        using T = RegistryObjectType;
        // Together 261: 3 general columns and 258 with a type. Whole hashes are compared, so a
        // type too many or missing fails as well as a wrong count.
        const QHash<int, int> expected{
            {-1, 3},                     {int(T::mushrooms), 15},         {int(T::berries), 36},
            {int(T::flowers), 45},       {int(T::vegetables), 36},        {int(T::seedlingsNurseries), 23},
            {int(T::verticalFarms), 39}, {int(T::orchardsVineyards), 33}, {int(T::containerNurseries), 31},
        };
        QCOMPARE(counts, expected);
        // These are the three columns counted under -1; their names carry no type prefix.
        QCOMPARE(RegistryColumnX::apiName(RegistryColumn::staff), u"staff");
        QCOMPARE(RegistryColumnX::apiName(RegistryColumn::sensor), u"sensor");
        QCOMPARE(RegistryColumnX::apiName(RegistryColumn::tasks), u"tasks");
    }

    void tryFromApi_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<RegistryColumn>>("expected");
        QTest::newRow("exact") << "berry_batch" << std::optional(RegistryColumn::berryBatch);
        // Blanks and tabs around the text are ignored, but the case is not, as the row with a
        // capital shows.
        QTest::newRow("spaces around") << "  berry_batch \t" << std::optional(RegistryColumn::berryBatch);
        QTest::newRow("general column") << "staff" << std::optional(RegistryColumn::staff);
        QTest::newRow("underscore kept")
            << "flower_stem_length_0_40_pieces" << std::optional(RegistryColumn::flowerStemLength0_40Pieces);
        // An absent column is written with its full optional type, because QTest wants each value
        // of a row to have the type declared for its column.
        QTest::newRow("capital first letter") << "Berry_batch" << std::optional<RegistryColumn>();
        QTest::newRow("without prefix") << "batch" << std::optional<RegistryColumn>();
        QTest::newRow("reserved row key") << "sector_name" << std::optional<RegistryColumn>();
        QTest::newRow("empty") << "" << std::optional<RegistryColumn>();
        // Only API names are accepted; the enum's own spelling is no substitute.
        QTest::newRow("value name") << "berryBatch" << std::optional<RegistryColumn>();
    }

    void tryFromApi()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<RegistryColumn>, expected);
        QCOMPARE(RegistryColumnX::tryFromApi(text), expected);
    }

    // Like columns of different types share a title key; the listed columns are the
    // exceptions to the rule "registry_" + API name without the type prefix.
    void titleKeys()
    {
        using C = RegistryColumn;
        // Columns whose key the rule would get wrong. By the rule berryFlow would have
        // registry_flow, and verticalFarmQualityDefectPercentCount would have
        // registry_quality_defect_percent_count. A new column that follows the rule needs no
        // entry.
        const QHash<RegistryColumn, QString> exceptions{
            {C::berryFlow, "registry_flow_rotation"},
            {C::vegetableFlow, "registry_flow_rotation"},
            {C::seedlingFlow, "registry_flow_rotation"},
            {C::verticalFarmFlow, "registry_flow_rotation"},
            {C::orchardFlow, "registry_flow_rotation"},
            {C::containerNurseryFlow, "registry_flow_rotation"},
            {C::seedlingTransplantDate, "registry_container_nursery_transplant_date"},
            {C::containerNurseryTransplantDate, "registry_container_nursery_transplant_date"},
            {C::seedlingQualityClassACount, "registry_quality_class_a_pieces"},
            {C::containerNurseryQualityClassACount, "registry_quality_class_a_pieces"},
            {C::seedlingQualityDefectCount, "registry_quality_defect_pieces"},
            {C::verticalFarmQualityDefectCount, "registry_quality_defect_pieces"},
            {C::containerNurseryQualityDefectCount, "registry_quality_defect_pieces"},
            {C::verticalFarmQualityStandardPercentCount, "registry_quality_standard_percent"},
            {C::verticalFarmQualityProcessingPercentCount, "registry_quality_processing_percent"},
            {C::verticalFarmQualityDefectPercentCount, "registry_quality_defect_percent"},
            {C::containerNurseryProductionAreaContainers, "registry_container_capacity"},
        };
        QSet<QString> distinct;
        for (const RegistryColumnRow &row : RegistryColumnX::table()) {
            // The key is a C string: the pointer is tested before its first character, so neither
            // a null nor an empty key passes.
            QVERIFY2(row.trKey && *row.trKey, row.name);
            const QString key = RegistryColumnX::trKey(row.column);
            // The second argument of value() is used when the column is no exception: berry_batch
            // is expected under registry_batch.
            QCOMPARE(key, exceptions.value(row.column, QStringLiteral("registry_") + withoutTypePrefix(row.column)));
            distinct.insert(key);
        }
        // 261 columns share 104 keys, so a change to one translation can alter the title in
        // several object types.
        QCOMPARE(distinct.size(), 104);
        // Vegetables keep the key the rule gives, while seedlings and container nurseries share a
        // different one through the exceptions.
        QCOMPARE(RegistryColumnX::trKey(C::vegetableTransplantDate), u"registry_transplant_date");
        QCOMPARE(RegistryColumnX::trKey(C::flowerStemLength90PlusPercent), u"registry_stem_length_90_plus_percent");
        QCOMPARE(SupportedFieldRef{C::flowerRootstock}.titleKey(), u"registry_rootstock");
    }

    void prefixLookups_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<RegistryObjectType>>("backend");
        QTest::addColumn<std::optional<RegistryObjectType>>("legacy");
        using T = RegistryObjectType;
        // Typed once here so that each absent value fits the declared column type.
        const std::optional<T> none;
        QTest::newRow("system column") << "berry_batch" << std::optional(T::berries) << none;
        // The prefix alone is enough, with nothing after it, and blanks around the text are
        // ignored.
        QTest::newRow("prefix with spaces") << "  berry_ " << std::optional(T::berries) << none;
        // Only the start of the text decides; the rest may be a free title with blanks and need
        // not be a known column.
        QTest::newRow("two-word prefix") << "vertical_farm_my column" << std::optional(T::verticalFarms) << none;
        QTest::newRow("last type") << "container_nursery_x" << std::optional(T::containerNurseries) << none;
        QTest::newRow("general column") << "staff" << none << none;
        QTest::newRow("capital first letter") << "Berry_batch" << none << none;
        QTest::newRow("empty") << "" << none << none;
        QTest::newRow("only spaces") << "   " << none << none;
        // A legacy prefix is the type's value name with an underscore, here seedlingsNurseries_,
        // whereas the backend prefix of the same type is seedling_.
        QTest::newRow("legacy name") << "seedlingsNurseries_My title" << none << std::optional(T::seedlingsNurseries);
        QTest::newRow("legacy, spaces") << " orchardsVineyards_ " << none << std::optional(T::orchardsVineyards);
        QTest::newRow("backend name, legacy rule") << "seedling_batch" << std::optional(T::seedlingsNurseries) << none;
    }

    void prefixLookups()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<RegistryObjectType>, backend);
        QFETCH(std::optional<RegistryObjectType>, legacy);
        // Each text goes through both lookups, so a row also shows that the other rule does not
        // match it.
        QCOMPARE(registryTypeFromBackendPrefix(text), backend);
        QCOMPARE(registryTypeFromLegacyPrefix(text), legacy);
    }

    // At most one type may match a name under each rule, whatever the order of testing.
    void prefixesDoNotOverlap()
    {
        QStringList prefixes;
        for (const RegistryObjectTypeRow &row : RegistryObjectTypeBackendX::table()) {
            // Both prefixes go into one list, so the check below also compares backend prefixes
            // with legacy ones.
            prefixes << RegistryObjectTypeBackendX::backendPrefix(row.type)
                     << RegistryObjectTypeBackendX::legacyPrefix(row.type);
            QCOMPARE(RegistryObjectTypeBackendX::legacyPrefix(row.type), QLatin1StringView(row.name) + u'_');
            QCOMPARE(textForm(row.type), QStringLiteral("RegistryObjectType.") + QLatin1StringView(row.name));
        }
        // Eight types with two prefixes each.
        QCOMPARE(prefixes.size(), 16);
        for (const QString &a : prefixes) {
            // An entry is skipped only against itself, told by address and not by value, so two
            // equal prefixes would still fail. For example vertical_farm_ and verticalFarms_ part
            // at the ninth character, and neither starts the other.
            for (const QString &b : prefixes)
                QVERIFY2(&a == &b || !a.startsWith(b), qPrintable(a + " / " + b));
        }
        QCOMPARE(textForm(RegistrySectionKey::datesPhases), u"RegistrySectionKey.datesPhases");
        QCOMPARE(textForm(RegistryValueKind::relationTechmap), u"RegistryValueKind.relationTechmap");
    }

    void everyTypedColumnStandsInExactlyOneSectionOfItsType()
    {
        // Counts in how many places each column stands across all types; the loop at the end wants
        // 1 for a column with a type and 0 for a general one.
        QHash<RegistryColumn, int> placements;
        QHash<RegistryObjectType, int> sectionCounts;
        for (const RegistryObjectTypeRow &row : RegistryObjectTypeBackendX::table()) {
            const QList<RegistrySectionSchema> &sections = RegistrySchema::forType(row.type);
            sectionCounts[row.type] = int(sections.size());
            QVERIFY(!sections.isEmpty());
            // Each type opens with the grouping section, which has no fields, so the sections with
            // columns start at index 1.
            QCOMPARE(sections.first().key, RegistrySectionKey::groupingSubobject);
            QVERIFY(sections.first().fields.isEmpty());
            // Made anew for each type: a key may come back in another type but not twice in the
            // same one.
            QSet<RegistrySectionKey> keys;
            for (const RegistrySectionSchema &section : sections) {
                QVERIFY2(!keys.contains(section.key), qPrintable(textForm(section.key)));
                keys.insert(section.key);
                for (const RegistryFieldRef &ref : section.fields) {
                    // std::get throws if the reference holds another alternative, so the built-in
                    // schemas may list supported columns only.
                    const RegistryColumn column = std::get<SupportedFieldRef>(ref).column;
                    // Catches a column put into the section of another type, which the count alone
                    // would accept.
                    QCOMPARE(typeOf(column), std::optional(row.type));
                    ++placements[column];
                }
            }
        }
        // value() gives 0 for a column that was never placed, so a forgotten column fails as well
        // as one placed twice.
        for (RegistryColumn column : allColumns())
            QCOMPARE(placements.value(column), typeOf(column) ? 1 : 0);

        using T = RegistryObjectType;
        // The counts include the empty grouping section, so mushrooms have six sections besides
        // it.
        const QHash<RegistryObjectType, int> expected{
            {T::mushrooms, 7},      {T::berries, 9},            {T::flowers, 10},
            {T::vegetables, 9},     {T::seedlingsNurseries, 8}, {T::verticalFarms, 10},
            {T::orchardsVineyards, 10}, {T::containerNurseries, 9},
        };
        QCOMPARE(sectionCounts, expected);
    }

    void sectionsInDisplayOrder()
    {
        const QList<RegistrySectionSchema> &nurseries = RegistrySchema::forType(RegistryObjectType::containerNurseries);
        QCOMPARE(nurseries.at(1).key, RegistrySectionKey::cultureBio);
        QCOMPARE(nurseries.at(1).fields.size(), 4);
        // The field at index 3 is the last of the four, so this fixes the order of fields within a
        // section too.
        QCOMPARE(std::get<SupportedFieldRef>(nurseries.at(1).fields.at(3)).column,
                 RegistryColumn::containerNurseryPurpose);

        // Seedlings put dates last, after "extra", and have no location section.
        const QList<RegistrySectionSchema> &seedlings = RegistrySchema::forType(RegistryObjectType::seedlingsNurseries);
        QCOMPARE(seedlings.at(6).key, RegistrySectionKey::extra);
        QCOMPARE(seedlings.at(7).key, RegistrySectionKey::datesPhases);

        // A section without fields is still listed, so code that walks the sections has to cope
        // with an empty one.
        const QList<RegistrySectionSchema> &mushrooms = RegistrySchema::forType(RegistryObjectType::mushrooms);
        QCOMPARE(mushrooms.at(5).key, RegistrySectionKey::extra);
        QVERIFY(mushrooms.at(5).fields.isEmpty());

        // Every caller gets the one shared list.
        QCOMPARE(&RegistrySchema::forType(RegistryObjectType::berries),
                 &RegistrySchema::forType(RegistryObjectType::berries));
    }

    void metadataCounts()
    {
        QHash<RegistryValueKind, int> kinds;
        int editable = 0;
        for (RegistryColumn column : allColumns()) {
            const RegistryFieldMeta &meta = registryFieldMeta(column);
            ++kinds[meta.kind];
            editable += meta.editable ? 1 : 0;
            // A field can be edited exactly when it has no formula; setting one of the two in the
            // table means setting the other.
            QCOMPARE(meta.editable, !meta.formula.has_value());
            // Percent is kept for computed values. A percentage that the user enters, such as
            // berrySweetnessBrixPercent, has the kind number.
            if (meta.kind == RegistryValueKind::percent)
                QVERIFY2(!meta.editable, qPrintable(textForm(column)));
        }
        using K = RegistryValueKind;
        // The kinds add up to 261, one for each column.
        const QHash<RegistryValueKind, int> expected{
            {K::number, 157}, {K::percent, 54}, {K::date, 21}, {K::text, 20}, {K::location, 6}, {K::list, 3},
        };
        QCOMPARE(kinds, expected);
        // The other 86 columns are computed, the number of formulas counted in
        // formulaOperandsResolve().
        QCOMPARE(editable, 175);
    }

    void metadataOfColumns_data()
    {
        QTest::addColumn<RegistryColumn>("column");
        QTest::addColumn<RegistryValueKind>("kind");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("hintKey");
        using C = RegistryColumn;
        using K = RegistryValueKind;
        // A null QString stands for "no formula". The test reads editable from isNull(), so an
        // empty literal in its place would wrongly call for a computed column.
        QTest::newRow("staff") << C::staff << K::list << QString() << "registry_hint_staff";
        // The share by which the yield departs from the plan: 120 kg against 100 kg planned gives
        // 120 - 100 = 20, and a yield equal to the plan gives 0.
        QTest::newRow("plan-fact") << C::berryPlanFactPercent << K::percent
                                   << "((berry_actual_total_yield_kg / berry_planned_total_yield_kg) * 100) - 100"
                                   << "registry_hint_plan_fact_percent";
        QTest::newRow("brix is an entered number") << C::berrySweetnessBrixPercent << K::number << QString()
                                                   << "registry_hint_sweetness_brix_percent";
        // The plant count is computed for container nurseries and entered for berries, yet both
        // use one hint key.
        QTest::newRow("computed count")
            << C::containerNurseryPlantCount << K::number
            << "container_nursery_container_utilized * container_nursery_plants_per_container"
            << "registry_hint_plant_count";
        QTest::newRow("entered count") << C::berryPlantCount << K::number << QString() << "registry_hint_plant_count";
        QTest::newRow("location") << C::orchardLocation << K::location << QString() << "registry_hint_location";
        QTest::newRow("date") << C::vegetableSowingDate << K::date << QString() << "registry_hint_sowing_date";
        // Two forms of one ratio, in square metres and in hectares, joined by ||. With 50 of 200
        // used, either gives 25.
        QTest::newRow("alternatives")
            << C::flowerProductionAreaUtilization << K::percent
            << "((flower_utilized_area_m2 / flower_production_area_m2) * 100) || "
               "((flower_utilized_area_ha / flower_production_area_ha) * 100)"
            << "registry_hint_production_area_utilization";
        QTest::newRow("hint exception") << C::containerNurseryProductionAreaContainers << K::number << QString()
                                        << "registry_hint_container_capacity";
    }

    void metadataOfColumns()
    {
        QFETCH(RegistryColumn, column);
        QFETCH(RegistryValueKind, kind);
        QFETCH(QString, formula);
        QFETCH(QString, hintKey);
        const RegistryFieldMeta &meta = registryFieldMeta(column);
        QCOMPARE(meta.kind, kind);
        QCOMPARE(meta.editable, formula.isNull());
        // QString compares a null and an empty string as equal, so a formula that is present but
        // empty is told apart only by the check of editable above.
        QCOMPARE(meta.formula.value_or(QString()), formula);
        QCOMPARE(meta.hintKey, hintKey);
    }

    void hintKeysFollowTheRule()
    {
        using C = RegistryColumn;
        // Fewer exceptions than for the titles: a flow column follows the rule here, so berryFlow
        // has registry_hint_flow although its title key is registry_flow_rotation.
        const QHash<RegistryColumn, QString> exceptions{
            {C::verticalFarmQualityStandardPercentCount, "registry_hint_quality_standard_percent"},
            {C::verticalFarmQualityProcessingPercentCount, "registry_hint_quality_processing_percent"},
            {C::verticalFarmQualityDefectPercentCount, "registry_hint_quality_defect_percent"},
            {C::containerNurseryProductionAreaContainers, "registry_hint_container_capacity"},
        };
        for (RegistryColumn column : allColumns()) {
            QCOMPARE(registryFieldMeta(column).hintKey,
                     exceptions.value(column, QStringLiteral("registry_hint_") + withoutTypePrefix(column)));
        }
    }

    // Each operand is a column of the formula's own type (a date column when read as a
    // year), "current_year" or "today"; only the container nurseries' quality shares divide
    // by a computed column.
    void formulaOperandsResolve()
    {
        // The characters a formula may contain at all; capitals and decimal points are not among
        // them.
        static const QRegularExpression grammar(QStringLiteral(R"(^[a-z0-9_ ()+\-*/|]+$)"));
        // Splits a formula into names, whole numbers, the double bar, and single brackets and
        // operators. A single bar is no token.
        static const QRegularExpression token(QStringLiteral(R"([a-z_][a-z0-9_]*|\d+|\|\||[()+\-*/])"));
        QStringList computedOperands;
        int formulas = 0;
        for (RegistryColumn column : allColumns()) {
            const std::optional<QString> &formula = registryFieldMeta(column).formula;
            if (!formula)
                continue;
            ++formulas;
            QVERIFY2(grammar.match(*formula).hasMatch(), qPrintable(*formula));
            // A copy in which each recognised token is overwritten with blanks, so that what the
            // token pattern skipped remains.
            QString rest = *formula;
            for (const QRegularExpressionMatch &match : token.globalMatch(*formula)) {
                const QString word = match.captured();
                // The blanks are as long as the word, so the positions of later matches, taken
                // from the unchanged formula, still fit the copy.
                rest.replace(match.capturedStart(), word.size(), QString(word.size(), u' '));
                if (word.front().isDigit()) {
                    // The only numbers allowed in a formula; another constant has to be added here
                    // as well.
                    QVERIFY2(word == u"100" || word == u"1000", qPrintable(*formula));
                    continue;
                }
                // Brackets, operators and the two words for the current date name no column, so
                // there is nothing to look up.
                if (!word.front().isLetter() || word == u"current_year" || word == u"today")
                    continue;
                std::optional<RegistryColumn> operand = RegistryColumnX::tryFromApi(word);
                // The whole name is tried first, then the name without the five characters of
                // _year: vegetable_sowing_date_year would be read as the year of
                // vegetable_sowing_date, which has to be a date column.
                if (!operand && word.endsWith(u"_year")) {
                    operand = RegistryColumnX::tryFromApi(word.chopped(5));
                    QVERIFY2(operand && registryFieldMeta(*operand).kind == RegistryValueKind::date, qPrintable(word));
                }
                // Stands before the operand is dereferenced below; a misspelt name ends the test
                // here, with the word and its formula in the message.
                QVERIFY2(operand, qPrintable(word + " in " + *formula));
                QVERIFY2(typeOf(*operand) == typeOf(column), qPrintable(word + " in " + *formula));
                // An operand that cannot be edited has a formula of its own, so its value has to
                // be worked out before the column that uses it.
                if (!registryFieldMeta(*operand).editable)
                    computedOperands << textForm(column) + u':' + word;
            }
            // Anything left over, such as a single bar, passed the character check but is no
            // token.
            QVERIFY2(rest.trimmed().isEmpty(), qPrintable(*formula));
        }
        QCOMPARE(formulas, 86);
        // The order is that of the columns in the table. The plant count they divide by is itself
        // containers used times plants per container, so it has to be computed before these three
        // shares. A new chain of formulas has to be listed here.
        QCOMPARE(computedOperands,
                 QStringList({"RegistryColumn.containerNurseryQualityClassAPercent:container_nursery_plant_count",
                              "RegistryColumn.containerNurseryQualityStandardPercent:container_nursery_plant_count",
                              "RegistryColumn.containerNurseryQualityDefectPercent:container_nursery_plant_count"}));
    }
};

ZELVANE_TEST_MAIN(RegistryConstsTest)

} // namespace registry_consts_test

#include "registry_consts_test.moc"
