// The registry table's pure rules: the formula language, value reading and number texts,
// the column order and aliases, recalculation of computed cells, footers and row bodies.

#include "test_main.h"

#include "household_registry/household_registry_table/registry_formula_engine.h"
#include "household_registry/household_registry_table/registry_table_rules.h"
#include "household_registry/household_registry_table/registry_values.h"
#include "platform/async/manual_clock.h"

#include "common/models/registry/registry_consts/registry_column_x.h"
#include "common/models/registry/registry_consts/registry_object_type.h"
#include "common/models/registry/registry_consts/registry_schema.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

namespace registry_table_rules_test {

namespace {

// Each call makes a new shared row, so a test that recalculates one row in place cannot change
// another built from the same cells.
SharedRegistryRow rowOf(const QJsonObject &cells)
{
    return std::make_shared<RegistryRow>(cells);
}

// Runs a formula against five fixed names: a is 2, b is 3, c is 4, zero is -0.0 and big is 1e308.
// The lookup lambda is how the engine learns a name's value, so the expected numbers of
// formulas_data depend on these constants.
std::optional<double> evalWith(const QString &formula)
{
    return RegistryFormulaEngine::eval(formula, [](const QString &name) -> std::optional<double> {
        if (name == u"a")
            return 2;
        if (name == u"b")
            return 3;
        if (name == u"c")
            return 4;
        // Minus zero compares equal to zero yet has its own sign bit; it checks that the divisor
        // test catches both.
        if (name == u"zero")
            return -0.0;
        // Finite on its own, but big * big exceeds the largest double and becomes infinity.
        if (name == u"big")
            return 1e308;
        // No value for a name makes the whole alternative fail rather than count the name as 0.
        return std::nullopt;
    });
}

// Handed to the rules in place of the clock's day, so ages stay fixed: 1 March to 11 March gives
// 10 days.
const QDate today(2024, 3, 11);

// The schema most tests below share. It holds both halves of the unit pairs (m2 and ha, kg and
// tonnes), the cells computed from them, and plain text columns, so one list serves conversion,
// recalculation, footers and saving.
const QStringList berryKeys{QStringLiteral("sector_name"),
                            QStringLiteral("index"),
                            QStringLiteral("berry_planting_date"),
                            QStringLiteral("berry_plantation_age_years"),
                            QStringLiteral("berry_production_area_m2"),
                            QStringLiteral("berry_utilized_area_m2"),
                            QStringLiteral("berry_production_area_ha"),
                            QStringLiteral("berry_utilized_area_ha"),
                            QStringLiteral("berry_production_area_utilization"),
                            QStringLiteral("berry_planned_total_yield_kg"),
                            QStringLiteral("berry_planned_total_yield_tonnes"),
                            QStringLiteral("berry_actual_total_yield_kg"),
                            QStringLiteral("berry_actual_yield_per_m2"),
                            QStringLiteral("berry_plan_fact_percent"),
                            QStringLiteral("berry_batch"),
                            QStringLiteral("berry_flow"),
                            QStringLiteral("staff")};


// Every schema of the recorded table: each object type's own columns with the reserved keys
// and two custom columns, the berry and vegetable columns together (two types competing for
// the canonical keys), and the type-less canonical keys beside a few prefixed ones.
QList<std::pair<QString, QStringList>> recordedSchemas()
{
    // These lead each schema, so index and sector_id stand at positions 0 and 1. recordedRow picks
    // values by position, so a key added or moved here changes the cells that follow it and thus
    // the recorded results.
    const QStringList reserved{"index", "sector_id", "sector_name", "section_ids", "staff", "sensor", "tasks"};
    QList<std::pair<QString, QStringList>> schemas;
    // Starts from the reserved keys alone and gets its berry and vegetable columns after the loop
    // over types, from the column table and in that table's order.
    QStringList mixed = reserved;
    for (const RegistryObjectTypeRow &type : RegistryObjectTypeBackendX::table()) {
        QStringList keys = reserved;
        // std::get by type throws if the field holds another alternative, so a type's own sections
        // must hold supported fields throughout for this loop to finish.
        for (const RegistrySectionSchema &section : RegistrySchema::forType(type.type))
            for (const RegistryFieldRef &field : section.fields)
                keys.append(RegistryColumnX::apiName(std::get<SupportedFieldRef>(field).column));
        // One custom column carries the type's prefix and a space inside its name, the other has
        // neither prefix nor type, so both ways of naming a custom column go through ordering and
        // labelling of texts.
        keys << QString::fromLatin1(type.backendPrefix) + "own note" << "custom_code";
        schemas.append({QString::fromLatin1(type.name), keys});
    }
    // Walks the whole column table once instead of joining two types' sections, so the two
    // prefixes come in the order of the table.
    for (const RegistryColumnRow &row : RegistryColumnX::table()) {
        const QString name = QString::fromLatin1(row.apiName);
        if (name.startsWith(u"berry_") || name.startsWith(u"vegetable_"))
            mixed.append(name);
    }
    schemas.append({QStringLiteral("berry and vegetable"), mixed});
    // Here unprefixed keys such as plan_fact_percent stand beside berry_plan_fact_percent and
    // x_plan_fact_percent. An exact key wins over a prefixed one when aliases are built, so the
    // formulas have to settle on the unprefixed cell.
    schemas.append({QStringLiteral("type-less"),
                    reserved + QStringList{"production_area_m2", "utilized_area_m2", "production_area_ha",
                                           "utilized_area_ha", "production_area_utilization", "plant_count",
                                           "actual_total_yield_kg", "actual_total_yield_tonnes", "plan_fact_percent",
                                           "berry_planned_total_yield_kg", "berry_plan_fact_percent",
                                           "flower_stem_length_0_40_pieces", "flower_stem_length_0_40_percent",
                                           "flower_stem_length_40_50_pieces", "flower_stem_length_40_50_percent",
                                           "quality_class_a_kg", "berry_quality_class_a_percent", "x_plan_fact_percent"}});
    return schemas;
}

// The cells of the recorded table: numbers of every kind the texts and formulas treat
// apart, number texts, dates in both forms and impossible ones, lists and objects.
const QList<QJsonValue> &recordedValues()
{
    // The order matters as much as the content: recordedRow addresses the list by number. Indices
    // 2 to 21 are all numbers, 27 is a text of spaces and 39 an empty list. The size is also the
    // modulus for the later rows, so adding even one value at the end changes which cells they get
    // and calls for a new recording.
    static const QList<QJsonValue> values{
        QJsonValue::Undefined, QJsonValue::Null, 0, 1, 2.5, 12.25, 0.15, 1234567, 12345.678, 100, 250, 4, 40,
        -3, 1e20, 0.75, 2.96, 7, 1500, 0.04, -0.0, 33.3333333333, "1,5", " 12 ", "1 234,5", "abc", "", "  ",
        "-0", "1e3", "Infinity", "NaN", "01.03.2024", "2024-03-01", "31.02.2024", "2024-03-05T23:30:00-02:00",
        "2020", "12345", true, QJsonArray(), QJsonArray{"a", "b"}, QJsonObject{{"id", "u1"}}, 60, 3, 0.5, 2024,
        25, "8", "300", ".5", "5.", "1e", "+2", "1.2.3", "-Infinity", " 3,25 ", "1e400", "\u0661\u0662",
        " 05.03.2024 ", "\u0660\u0661.03.2024", "2024-03-05 10:00", -1234567.5, 99999.96, 1e300, "12345.5"};
    return values;
}

// Builds row r without any randomness: the value of a cell follows from r and the key's position
// c, so a recording and a later comparison see the same table. The two identity cells are set
// first and skipped in the loop, but they still count as positions.
SharedRegistryRow recordedRow(const QStringList &keys, int r)
{
    const SharedRegistryRow row = rowOf({{"index", r}, {"sector_id", QStringLiteral("s%1").arg(r)}});
    const QList<QJsonValue> &values = recordedValues();
    // Row 1, column 2 gives 2 + (7 + 26) % 20 = 15, the number 0.75. Row 8, column 2 gives (248 +
    // 34 + 2) % 65 = 24, the text "1 234,5".
    for (int c = 0; c < keys.size(); ++c) {
        if (keys.at(c) == u"index" || keys.at(c) == u"sector_id")
            continue;
        // A row of blanks, then rows mostly of numbers, then rows of anything.
        const qsizetype pick = r == 0 ? (c % 2 == 0 ? 27 : 39)
                               : r < 8 ? 2 + (r * 7 + c * 13) % 20
                                       : (r * 31 + c * 17 + (r * c) % 7) % values.size();
        // Index 0 leaves the key out of the row, while index 1 stores a null. A missing cell and a
        // null cell are thus separate inputs.
        if (!values.at(pick).isUndefined())
            row->insert(keys.at(c), values.at(pick));
    }
    return row;
}

// The entries of two objects or lists that differ, as JSON; empty when none does. (A number
// read back from the file may be an integer where the row holds a double: they compare as
// numbers here.)
QString difference(const QJsonValue &got, const QJsonValue &wanted)
{
    // A JSON document needs a list or an object at its root, so a single value is wrapped in a
    // list; the number 5 prints as [5]. An undefined value becomes null in a list, so a missing
    // entry prints as [null].
    const auto text = [](const QJsonValue &value) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    };
    QStringList lines;
    // The keys of both sides are joined, so an entry that just one side has is found too. Its
    // value on the other side is undefined, which is not equal to null: a missing cell against a
    // null one is reported, although both print as [null].
    if (got.isObject() && wanted.isObject()) {
        QStringList keys = got.toObject().keys() + wanted.toObject().keys();
        keys.removeDuplicates();
        for (const QString &key : keys)
            if (got.toObject().value(key) != wanted.toObject().value(key))
                lines.append(QStringLiteral("%1: %2, wanted %3").arg(key, text(got.toObject().value(key)),
                                                                     text(wanted.toObject().value(key))));
    } else if (got.isArray() && wanted.isArray()) {
        // Runs to the longer length. Reading past the end of a QJsonArray gives undefined, so
        // surplus entries on either side show up as differences instead of being cut off.
        for (qsizetype i = 0; i < std::max(got.toArray().size(), wanted.toArray().size()); ++i)
            if (got.toArray().at(i) != wanted.toArray().at(i))
                lines.append(QStringLiteral("[%1]: %2, wanted %3").arg(i).arg(text(got.toArray().at(i)),
                                                                          text(wanted.toArray().at(i))));
    } else if (got != wanted) {
        // Reached for plain values, such as the two flags of a recorded row, and for two values of
        // unlike kind, such as a list against an object.
        lines.append(QStringLiteral("%1, wanted %2").arg(text(got), text(wanted)));
    }
    return lines.join(u'\n');
}

// Puts 16 rows through the rules and gathers what they produce as JSON: the column order, each
// row's flags, written cells and texts, then the footers. recordedTable stores or compares this
// object, so its member names must match those read there.
QJsonObject recordedResults(const QStringList &keys)
{
    // One rules object serves all 16 rows, so whatever it remembers about where keys stood in one
    // row is put to the test by the next, which may hold other keys.
    const RegistryTableRules rules(keys, today);
    const QStringList columns = rules.orderedColumnKeys();
    QList<SharedRegistryRow> rows;
    QJsonArray lines;
    for (int r = 0; r < 16; ++r) {
        const SharedRegistryRow row = recordedRow(keys, r);
        // A copy from before the recalculation, which writes into the row itself; without it there
        // would be nothing to tell written cells from given ones.
        const QJsonObject given = *row;
        const bool changed = rules.recalculate(row);
        // Records whether a second run over the same row still changes something. The answer is
        // kept as data and compared later, not asserted here.
        const bool again = rules.recalculate(row);
        QJsonObject written; // the cells the recalculation wrote
        // Lists the cells whose value now differs from the given one. A key the row did not have
        // reads as undefined in the copy, so newly added cells are listed too, even when they hold
        // null.
        for (auto cell = row->constBegin(); cell != row->constEnd(); ++cell)
            if (cell.value() != given.value(cell.key()))
                written.insert(cell.key(), cell.value());
        QJsonArray texts;
        QJsonArray edits;
        for (const QString &key : columns) {
            // Taken after the recalculation, so computed cells show their new values. Texts and
            // edits follow the column order and have no keys of their own: entry i belongs to
            // column i.
            texts.append(rules.cellText(row, key));
            edits.append(rules.cellEditText(row, key));
        }
        lines.append(QJsonObject{{"changed", changed}, {"again", again}, {"written", written}, {"texts", texts}, {"edits", edits}});
        // The row is shared, not copied, and already recalculated, so the footers below sum up
        // computed cells as well.
        rows.append(row);
    }
    QJsonArray footers;
    for (const QString &key : columns)
        footers.append(rules.footerText(rows, key));
    return QJsonObject{{"columns", QJsonArray::fromStringList(columns)}, {"rows", lines}, {"footers", footers}};
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs first and fills a table,
// and the slot of the same name then runs once for each of its rows. Apart from the test that
// moves the clock, rules are built with a fixed day, so no test depends on when it runs.
class RegistryTableRulesTest : public QObject {
    Q_OBJECT

private slots:
    void formulas_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("expected"); // NaN: no value
        // A double column cannot hold "no value", so NaN marks it; the test must ask isnan, as NaN
        // does not equal itself.
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("multiplication first") << "a + b * c" << 14.0;
        QTest::newRow("parentheses first") << "(a + b) * c" << 20.0;
        // (8 - 2) - 2 is 4; grouping from the right would give 8 - (2 - 2) = 8.
        QTest::newRow("left associative minus") << "8 - 2 - 2" << 4.0;
        // (8 / 2) / 2 is 2; grouping from the right would give 8 / (2 / 2) = 8.
        QTest::newRow("left associative division") << "8 / 2 / 2" << 2.0;
        QTest::newRow("unary after operator") << "2 * -3" << -6.0;
        QTest::newRow("binary then unary") << "2 - -3" << 5.0;
        // The parentheses part the two signs, so this is accepted where --3 is not.
        QTest::newRow("negated group") << "-(-3)" << 3.0;
        // Two signs in a row are malformed, as is any formula outside the grammar; a part
        // that fails gives way to the next alternative.
        QTest::newRow("double unary minus") << "--3" << none;
        QTest::newRow("double unary minus, spaced") << "- -a" << none;
        QTest::newRow("double unary minus after an operator") << "2 + --3" << none;
        QTest::newRow("double unary minus, next alternative") << "--a || b" << 3.0;
        QTest::newRow("unary binds tighter") << "-a * b" << -6.0;
        // Cells and typed input may use a decimal comma, but a formula may not.
        QTest::newRow("decimal comma") << "1,5 * 2" << none;
        // A zero divisor gives no value instead of infinity, which is what lets a following ||
        // alternative take over.
        QTest::newRow("division by zero") << "a / 0" << none;
        QTest::newRow("division by minus zero") << "a / zero" << none;
        QTest::newRow("unknown name") << "a + missing" << none;
        QTest::newRow("unbalanced") << "(a + b" << none;
        // The text must be used up to its end: a + b alone would give 5, but the stray parenthesis
        // makes the whole formula fail.
        QTest::newRow("stray close") << "a + b)" << none;
        QTest::newRow("missing operand") << "a +" << none;
        QTest::newRow("leftover operand") << "a b" << none;
        QTest::newRow("bad number") << "1.2.3 + a" << none;
        // U+00A0 separates operands as an ordinary space does.
        QTest::newRow("no-break space") << "a\u00a0+\u00a0b" << 5.0;
        // 1e308 * 1e308 is infinity. A result that is not finite counts as a failed alternative,
        // so a gives 2.
        QTest::newRow("overflow falls to the next") << "big * big || a" << 2.0;
        QTest::newRow("first failing alternative") << "a / 0 || b" << 3.0;
        // An alternative that refers to another module yields nothing here and is passed over,
        // leaving c.
        QTest::newRow("other module skipped") << "module:techmap.a || c" << 4.0;
        // The name a is known and would give 2, yet the reference to another module makes the
        // formula fail, with no alternative left.
        QTest::newRow("only another module") << "from_techmap(a)" << none;
    }

    // Where no value is expected, the failure message shows the number that came out instead.
    // Otherwise the optional is compared as a whole, so a missing value fails too.
    void formulas()
    {
        QFETCH(QString, formula);
        QFETCH(double, expected);
        const std::optional<double> value = evalWith(formula);
        if (std::isnan(expected))
            QVERIFY2(!value, qPrintable(QString::number(value.value_or(0))));
        else
            QCOMPARE(value, std::optional<double>(expected));
    }

    // The editing text has no group spaces, as it goes into an input field; the shown text groups
    // by threes from five integer digits on.
    void numberTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("editing");
        QTest::addColumn<QString>("shown");
        // 12.25 is exact in binary and thus a true tie. printf would round it to the even digit,
        // 12.2; the table rounds away from zero.
        QTest::newRow("exact half away from zero") << 12.25 << false << "12.3" << "12.3";
        // The double nearest to 0.15 is slightly below it, so this is not a tie and rounds down to
        // 0.1.
        QTest::newRow("binary just below half") << 0.15 << false << "0.1" << "0.1";
        // The decimal depends on the value before rounding: 2.96 has a fraction and keeps ".0",
        // while 7 below is whole and has none.
        QTest::newRow("rounds up to whole") << 2.96 << false << "3.0" << "3.0";
        QTest::newRow("rounds to zero") << 0.04 << false << "0.0" << "0.0";
        QTest::newRow("whole") << 7.0 << false << "7" << "7";
        QTest::newRow("percent keeps a decimal") << 50.0 << true << "50.0" << "50.0";
        QTest::newRow("grouped") << 1234567.0 << false << "1234567" << "1 234 567";
        QTest::newRow("grouped fraction") << 12345.678 << false << "12345.7" << "12 345.7";
        QTest::newRow("negative half") << -1234567.5 << false << "-1234567.5" << "-1 234 567.5";
        // The tie goes away from zero on the negative side as well: -0.8, not -0.7.
        QTest::newRow("negative quarter") << -0.75 << false << "-0.8" << "-0.8";
        QTest::newRow("four digits ungrouped") << 1234.0 << false << "1234" << "1234";
    }

    void numberTexts()
    {
        QFETCH(double, value);
        QFETCH(bool, percent);
        QFETCH(QString, editing);
        QFETCH(QString, shown);
        QCOMPARE(RegistryValues::formatForEditing(value, percent), editing);
        QCOMPARE(RegistryValues::formatForDisplay(value, percent, false), shown);
    }

    // Most numbers are written in integer arithmetic rather than by the exact conversion;
    // both must give the digits "%.0f" and "%.1f" give the exact binary value, the quarters
    // rounded away from zero. Values a hair either side of every half-tenth up to 10^5, and
    // around the magnitudes where the integer forms give way.
    void numberTextsAgreeWithTheExactConversion()
    {
        // A slow second way to the same texts, built on printf. An odd number of twentieths is
        // exact in binary just when its fraction is .25 or .75, so those two are the ties of
        // rounding to tenths. They are written by hand as .3 and .8, which needs no carry into the
        // integer part; other fractions are left to "%.1f".
        const auto expected = [](double value, bool percent) {
            const double magnitude = std::fabs(value);
            const double fraction = magnitude - std::floor(magnitude);
            QString digits;
            if (!percent && fraction == 0)
                digits = QString::asprintf("%.0f", magnitude);
            else if (fraction == 0.25 || fraction == 0.75)
                digits = QString::asprintf("%.0f.%c", std::floor(magnitude), fraction == 0.25 ? '3' : '8');
            else
                digits = QString::asprintf("%.1f", magnitude);
            // The sign is dropped when the digits round to 0.0, so -0.04 gives "0.0". This text is
            // built before the spaces are put in below, as editing must stay ungrouped.
            const QString editing = value < 0 && digits != u"0.0" ? u'-' + digits : digits;
            qsizetype integers = digits.indexOf(u'.');
            if (integers < 0)
                integers = digits.size();
            // Goes from right to left, so an inserted space does not shift the places still to
            // come. For "12345.7" there are 5 integer digits and one space goes in at 2, giving
            // "12 345.7".
            if (integers >= 5)
                for (qsizetype at = integers - 3; at > 0; at -= 3)
                    digits.insert(at, u' ');
            return std::pair(editing, value < 0 && digits != u"0.0" ? u'-' + digits : digits);
        };
        QList<double> values;
        // Adds a half-tenth, the doubles just below and just above it, and the plain tenth. An
        // integer shortcut that rounds one unit too early or too late fails on one of these
        // neighbours.
        const auto around = [&](qint64 tenth) {
            const double half = double(tenth) / 10 + 0.05;
            values << half << std::nextafter(half, 0.0) << std::nextafter(half, 1e300) << double(tenth) / 10;
        };
        for (qint64 tenth = 0; tenth <= 20000; ++tenth) {
            around(tenth);
            around(tenth * 7919); // sparser, to about 1.6 * 10^7
            // The product reaches about 10^13, past the range of 32 bits, so tenth has to be a
            // 64-bit integer.
            around(tenth * 499999999); // to about 10^12
        }
        // From 9007199254740992, which is 2^53, doubles have no fraction left, so these values are
        // whole and the added 0.05 is lost there.
        for (const double large : {1e12, 2e12, 9007199254740992.0, 1.8446744073709552e19, 1e21, 1e300})
            values << large << std::nextafter(large, 0.0) << std::nextafter(large, 1e300) << large + 0.05;
        // Carries through a long run of nines, and values that vanish when rounded: 5e-324 is the
        // smallest positive double, and its negative must come out as "0.0" without a sign.
        values << 999999999999.95 << 999999999999.94 << 123456789012.35 << 5e-324 << 0.049999999999999996;
        // as_const keeps the loop from detaching the list, that is, from copying its many values.
        for (const double magnitude : std::as_const(values))
            for (const double value : {magnitude, -magnitude})
                for (const bool percent : {false, true}) {
                    const auto [editing, shown] = expected(value, percent);
                    const QString editingGot = RegistryValues::formatForEditing(value, percent);
                    const QString shownGot = RegistryValues::formatForDisplay(value, percent, false);
                    // Checked by hand rather than with QCOMPARE so that the message can name the
                    // value. Seventeen significant digits identify a double exactly, which is
                    // needed to tell the close neighbours apart. QFAIL ends the test at the first
                    // mismatch.
                    if (editingGot != editing || shownGot != shown)
                        QFAIL(qPrintable(QStringLiteral("%1%2: \"%3\" and \"%4\", expected \"%5\" and \"%6\"")
                                             .arg(QString::number(value, 'g', 17), percent ? QStringLiteral(" %") : QString(),
                                                  editingGot, shownGot, editing, shown)));
                }
    }

    // The plan-fact column shows a deviation, so a positive number carries a plus sign and zero
    // carries none.
    void deviationSign()
    {
        const RegistryTableRules rules(berryKeys, today);
        const QString key = QStringLiteral("berry_plan_fact_percent");
        QCOMPARE(rules.formatNumber(key, 15), QStringLiteral("+15.0"));
        QCOMPARE(rules.formatNumber(key, -15), QStringLiteral("-15.0"));
        QCOMPARE(rules.formatNumber(key, 0), QStringLiteral("0.0"));
        // A custom column's text is shown as typed, never grouped.
        QCOMPARE(rules.cellText(rowOf({{"my_code", "1234567"}}), QStringLiteral("my_code")), QStringLiteral("1234567"));
    }

    // Each text is read both as a date and as a number, so the table also shows that no date form
    // passes for a number and no number for a date.
    void inputAndDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date");   // stored form, "" for none
        QTest::addColumn<double>("number"); // NaN for none
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("dotted date") << "05.03.2024" << "2024-03-05" << none;
        QTest::newRow("impossible day") << "31.02.2024" << "" << none;
        QTest::newRow("day zero") << "00.01.2024" << "" << none;
        QTest::newRow("iso date") << "2024-03-05" << "2024-03-05" << none;
        // 23:30 at two hours behind UTC is 01:30 UTC on the next day, so the stored day is 6
        // March.
        QTest::newRow("zoned iso takes the UTC day") << "2024-03-05T23:30:00-02:00" << "2024-03-06" << none;
        QTest::newRow("decimal comma") << "12,5" << "" << 12.5;
        // Spaces are removed inside as well as around the text, and the comma becomes the decimal
        // point: 1234.5.
        QTest::newRow("spaces inside") << " 1 234,5 " << "" << 1234.5;
        // Well-formed, but no quantity in the table may be negative, so it reads as no number.
        // inputAndSaveBody shows what this does to a cell.
        QTest::newRow("negative refused") << "-2" << "" << none;
        QTest::newRow("not a number") << "abc" << "" << none;
    }

    // An absent date is turned into an empty text so that it can be compared with the "" of the
    // table.
    void inputAndDates()
    {
        QFETCH(QString, text);
        QFETCH(QString, date);
        QFETCH(double, number);
        QCOMPARE(RegistryValues::normalizeDateInput(text).value_or(QString()), date);
        const std::optional<double> parsed = RegistryValues::parseInput(text);
        if (std::isnan(number))
            QVERIFY(!parsed);
        else
            QCOMPARE(parsed, std::optional<double>(number));
    }

    // Staff and similar cells may arrive as text, as JSON inside a text, as an object or as a
    // list. All of them are brought to one flat list of trimmed ids in their given order.
    void idLists_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QStringList>("ids");
        // The blank part between the two commas is dropped and does not become an empty id.
        QTest::newRow("comma text") << QJsonValue(" u1, ,u2 ") << QStringList{"u1", "u2"};
        // A text that parses as a JSON list is read entry by entry: the id comes from "id", from
        // "user_id" or from a bare string.
        QTest::newRow("json text") << QJsonValue(R"([{"id":"u1"},{"user_id":" u2 "},"u3"])")
                                   << QStringList{"u1", "u2", "u3"};
        // When parsing fails, the text is treated as comma-separated, so the bracket stays part of
        // the id and nothing is lost.
        QTest::newRow("broken json is plain") << QJsonValue("[u1") << QStringList{"[u1"};
        QTest::newRow("object") << QJsonValue(QJsonObject{{"user_id", "u9"}}) << QStringList{"u9"};
        // Null is skipped, an object with neither id key is kept as its compact JSON, and the
        // number 7 becomes "7".
        QTest::newRow("list with nulls")
            << QJsonValue(QJsonArray{QJsonValue::Null, "u1", QJsonObject{{"name", "x"}}, 7})
            << QStringList{"u1", R"({"name":"x"})", "7"};
        // A number on its own gives no ids, although the same number inside a list would.
        QTest::newRow("number") << QJsonValue(5) << QStringList{};
    }

    void idLists()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QStringList, ids);
        QCOMPARE(RegistryValues::toIdList(value), ids);
    }

    // The mask keeps the digits, at most eight, and puts points after the second and the fourth.
    // The caret is placed by the number of digits before it, not by its old character position.
    void dateMask_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("shownCaret");
        QTest::newRow("one digit") << "1" << 1 << "1" << 1;
        // Three digits stand before the caret; the new point pushes its place from 3 to 4.
        QTest::newRow("third digit gets a point") << "123" << 3 << "12.3" << 4;
        QTest::newRow("full date") << "05032024" << 8 << "05.03.2024" << 10;
        // Nine digits stand before the caret but eight are kept, so the caret stops at the end,
        // 10.
        QTest::newRow("ninth digit dropped") << "05.03.20245" << 11 << "05.03.2024" << 10;
        // Two digits precede the caret in "05.", so it lands right after the 5, at 2 and before
        // the point. The X is dropped.
        QTest::newRow("caret in the middle") << "05.X03.2024" << 3 << "05.03.2024" << 2;
        // The mask does not recognise the ISO form: it takes the digits 20240305 as they come and
        // does not reorder them.
        QTest::newRow("pasted iso") << "2024-03-05" << 10 << "20.24.0305" << 10;
    }

    void dateMask()
    {
        QFETCH(QString, typed);
        QFETCH(int, caret);
        QFETCH(QString, shown);
        QFETCH(int, shownCaret);
        const RegistryValues::MaskedText masked = RegistryValues::maskDateInput(typed, caret);
        QCOMPARE(masked.text, shown);
        QCOMPARE(masked.caret, shownCaret);
    }

    // In these cases the table shows one blank row beyond the data, at least 60 rows and at most
    // 1000, unless the data itself is longer. After a removal an empty table shrinks to 20 rows;
    // the other cases give the same count both ways.
    void padding_data()
    {
        QTest::addColumn<int>("dataRows");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("afterRemove");
        QTest::newRow("none") << 0 << 60 << 20;
        QTest::newRow("59") << 59 << 60 << 60;
        QTest::newRow("60") << 60 << 61 << 61;
        QTest::newRow("999") << 999 << 1000 << 1000;
        QTest::newRow("1000") << 1000 << 1000 << 1000;
        QTest::newRow("1500 never cut") << 1500 << 1500 << 1500;
    }

    void padding()
    {
        QFETCH(int, dataRows);
        QFETCH(int, shown);
        QFETCH(int, afterRemove);
        QCOMPARE(RegistryValues::paddedRowCount(dataRows), shown);
        QCOMPARE(RegistryValues::paddedRowCountAfterRemove(dataRows), afterRemove);
    }

    // A known type prefix is taken off, underscores become spaces and the ends are trimmed. The
    // ellipsis starts at 19 characters: nine from each end with the sign between them, while 18
    // characters stay whole.
    void labels()
    {
        QCOMPARE(RegistryValues::uiLabelFromKey(QStringLiteral("vegetable_custom_yield")), QStringLiteral("custom yield"));
        QCOMPARE(RegistryValues::uiLabelFromKey(QStringLiteral("verticalFarms_my_shelf")), QStringLiteral("my shelf"));
        QCOMPARE(RegistryValues::uiLabelFromKey(QStringLiteral(" my_field ")), QStringLiteral("my field"));
        QCOMPARE(RegistryValues::middleEllipsis(QStringLiteral("123456789012345678")), QStringLiteral("123456789012345678"));
        QCOMPARE(RegistryValues::middleEllipsis(QStringLiteral("1234567890123456789")),
                 QStringLiteral("123456789\u2026123456789"));
    }

    // The sector name and section ids come first and staff comes last, even when the schema does
    // not name them.
    void columnOrder_data()
    {
        QTest::addColumn<QStringList>("schema");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("columns");
        // index, sector_id, sensor and tasks are in the schema but are not columns of their own.
        QTest::newRow("hidden keys and fixed ends")
            << QStringList{"index", "sector_id", "sensor", "tasks", "my_note"} << QStringList{}
            << QStringList{"sector_name", "section_ids", "my_note", "staff"};
        // The berry columns follow the order of their type, which puts the plant count before the
        // location, and move ahead of the custom note that came first in the schema.
        QTest::newRow("type order before schema order")
            << QStringList{"my_note", "berry_location", "berry_plant_count", "staff", "sector_name"} << QStringList{}
            << QStringList{"sector_name", "section_ids", "berry_plant_count", "berry_location", "my_note", "staff"};
        // The selection narrows the schema's own keys, custom ones included. The three fixed
        // columns are not subject to it.
        QTest::newRow("selection hides other schema keys")
            << QStringList{"berry_location", "berry_plant_count", "my_note"} << QStringList{"berry_plant_count"}
            << QStringList{"sector_name", "section_ids", "berry_plant_count", "staff"};
        // One key speaks for each type, so neither has a majority. The mushroom type is chosen and
        // its column goes first; the berry column is not lost but follows it.
        QTest::newRow("tie goes to the earlier type")
            << QStringList{"berry_location", "mushroom_location"} << QStringList{}
            << QStringList{"sector_name", "section_ids", "mushroom_location", "berry_location", "staff"};
        QTest::newRow("no type keeps schema order") << QStringList{"b_field", "a_field"} << QStringList{}
                                                    << QStringList{"sector_name", "section_ids", "b_field", "a_field", "staff"};
    }

    void columnOrder()
    {
        QFETCH(QStringList, schema);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, columns);
        QCOMPARE(RegistryTableRules(schema, today).orderedColumnKeys(selected), columns);
    }

    // An alias leads from the unprefixed name used in formulas to the key the schema really has.
    // The cases show the precedence: exact key, then the shortest prefixed key, then schema order.
    void aliases_data()
    {
        QTest::addColumn<QStringList>("schema");
        QTest::addColumn<QString>("canonical");
        QTest::addColumn<QString>("real");
        // The exact key wins although it is listed second.
        QTest::newRow("exact key") << QStringList{"x_plant_count", "plant_count"} << "plant_count" << "plant_count";
        QTest::newRow("single prefixed") << QStringList{"vegetable_plant_count"} << "plant_count" << "vegetable_plant_count";
        // A key that merely ends in the name, with no underscore between, still serves when it is
        // the single candidate.
        QTest::newRow("single glued") << QStringList{"myplant_count"} << "plant_count" << "myplant_count";
        QTest::newRow("shortest prefixed") << QStringList{"container_nursery_plant_count", "flower_plant_count"}
                                           << "plant_count" << "flower_plant_count";
        QTest::newRow("equal length: schema order") << QStringList{"abc_plant_count", "xyz_plant_count"}
                                                    << "plant_count" << "abc_plant_count";
        // A name without a candidate has no entry, so value() returns a null string, which equals
        // "".
        QTest::newRow("none") << QStringList{"berry_location"} << "plant_count" << "";
    }

    // buildAliases is static and takes just the schema, so no rules object or date is needed.
    void aliases()
    {
        QFETCH(QStringList, schema);
        QFETCH(QString, canonical);
        QFETCH(QString, real);
        QCOMPARE(RegistryTableRules::buildAliases(schema).value(canonical), real);
    }

    void resolver()
    {
        const RegistryTableRules rules(berryKeys, today);
        // kg read from its tonnes twin; a negative kg is no value and no fallback is tried.
        QCOMPARE(rules.canonicalReading(rowOf({{"berry_planned_total_yield_tonnes", "1,5"}}), "planned_total_yield_kg"),
                 std::optional<double>(1500));
        // Going on to the twin would give 2000 kg. A stored kg cell, even an unusable one, settles
        // the reading.
        QCOMPARE(rules.canonicalReading(rowOf({{"berry_planned_total_yield_kg", -1},
                                               {"berry_planned_total_yield_tonnes", 2}}),
                                        "planned_total_yield_kg"),
                 std::nullopt);
        // 0.5 ha times 10000 is 5000 m2.
        QCOMPARE(rules.canonicalReading(rowOf({{"berry_utilized_area_ha", 0.5}}), "utilized_area_m2"),
                 std::optional<double>(5000));
        // Dates count days from the clock's today; the year twin stands in for a missing date.
        const QStringList flowerKeys{"flower_planting_date", "flower_plant_age_days"};
        const RegistryTableRules flowers(flowerKeys, today);
        // The dotted and the ISO form must count the same days.
        for (const char *planted : {"01.03.2024", "2024-03-01"}) {
            const SharedRegistryRow row = rowOf({{"index", 0}, {"flower_planting_date", planted}});
            flowers.recalculate(row);
            QCOMPARE(row->value("flower_plant_age_days").toDouble(), 10.0);
        }
        // An age that can no longer be computed is replaced by null, not left at 99, and the row
        // is reported as changed.
        const SharedRegistryRow impossible = rowOf({{"index", 0}, {"flower_planting_date", "31.02.2024"},
                                                   {"flower_plant_age_days", 99}});
        QVERIFY(flowers.recalculate(impossible));
        QVERIFY(impossible->value("flower_plant_age_days").isNull());
        // berry_planting_year is not in berryKeys; the twin is looked up in the row itself, so its
        // year is still found.
        const SharedRegistryRow twin = rowOf({{"index", 0}, {"berry_planting_year", 2020}});
        QCOMPARE(rules.resolve(twin, "berry_planting_date_year"), std::optional<double>(2020));
        QCOMPARE(rules.resolve(twin, "current_year"), std::optional<double>(2024));
    }

    // A table left open past midnight on New Year's Eve counts from the new day and year.
    void todayAndTheYearFollowTheClock()
    {
        // The time is made in local time and then converted, so the midnight crossed below is the
        // local one in whatever zone the test runs.
        ManualClock clock(QDateTime(QDate(2024, 12, 31), QTime(23, 30)).toUTC());
        Clock::setInstance(&clock);
        // Built without a date, so these rules ask the clock each time they need the day instead
        // of keeping the one from their creation.
        const RegistryTableRules flowers({"flower_planting_date", "flower_plant_age_days"});
        const SharedRegistryRow row = rowOf({{"index", 0}, {"flower_planting_date", "01.12.2024"}});
        flowers.recalculate(row);
        QCOMPARE(row->value("flower_plant_age_days").toDouble(), 30.0);
        QCOMPARE(flowers.resolve(row, "current_year"), std::optional<double>(2024));
        clock.advance(std::chrono::hours(1));
        // One hour on it is 00:30 on 1 January. The same row and the same rules now give 31 days
        // in place of 30, so the recalculation has to report a change.
        QVERIFY(flowers.recalculate(row));
        QCOMPARE(row->value("flower_plant_age_days").toDouble(), 31.0);
        QCOMPARE(flowers.resolve(row, "current_year"), std::optional<double>(2025));
        // The clock lives on this stack frame, so the global pointer to it is taken back before
        // the frame ends.
        Clock::setInstance(nullptr);
    }

    void recalculation()
    {
        const RegistryTableRules rules(berryKeys, today);
        // A row of blanks stays as it is, stale computed value included.
        const SharedRegistryRow blank = rowOf({{"index", 3}, {"sector_id", "s"}, {"berry_batch", " "},
                                              {"staff", QJsonArray()}, {"berry_actual_yield_per_m2", QJsonValue::Null}});
        QVERIFY(!rules.recalculate(blank));
        // Occupancy: 0 m2 divides by zero, the hectare alternative gives 50.
        const SharedRegistryRow row = rowOf({{"index", 0},
                                            {"berry_production_area_m2", 0},
                                            {"berry_production_area_ha", 4},
                                            {"berry_utilized_area_ha", 2},
                                            {"berry_plan_fact_percent", 5}});
        QVERIFY(rules.recalculate(row));
        QCOMPARE(row->value("berry_production_area_utilization").toDouble(), 50.0);
        // Neither yield is there, so the percentage has no value and the stored 5 is cleared. A
        // computed cell does not outlive its operands.
        QVERIFY(row->value("berry_plan_fact_percent").isNull());
        // A stored value within 1e-9 of the result stays as stored, comma text included.
        const SharedRegistryRow close = rowOf({{"index", 0}, {"berry_actual_total_yield_kg", 25},
                                              {"berry_utilized_area_m2", 2}, {"berry_actual_yield_per_m2", "12,5"}});
        QVERIFY(!rules.recalculate(close));
        QCOMPARE(close->value("berry_actual_yield_per_m2").toString(), QStringLiteral("12,5"));
        // The stored number is off by 1e-10, within the tolerance, so rounding noise does not make
        // a row look edited.
        const SharedRegistryRow near = rowOf({{"index", 0}, {"berry_actual_total_yield_kg", 25},
                                             {"berry_utilized_area_m2", 2}, {"berry_actual_yield_per_m2", 12.5 + 1e-10}});
        QVERIFY(!rules.recalculate(near));
        // A zero is content: the row is recalculated.
        const SharedRegistryRow zero = rowOf({{"index", 0}, {"berry_batch", 0}, {"berry_plan_fact_percent", 1}});
        QVERIFY(rules.recalculate(zero));
    }

    // A recalculation tries each key first where it stood in the previous row. Each percent
    // cell added midway moves the buckets after it, which the next percent reads again; the
    // next row may lack a bucket or hold it elsewhere: each row must come out as under fresh
    // rules.
    void recalculationOfOperandsThatMove()
    {
        // A JSON object keeps its keys sorted, and each "percent" key sorts before the "pieces"
        // key of its bucket. Inserting it therefore moves that bucket and those after it one place
        // on.
        const QStringList keys{"flower_actual_output_total_pieces",
                               "flower_stem_length_0_40_pieces", "flower_stem_length_0_40_percent",
                               "flower_stem_length_40_50_pieces", "flower_stem_length_40_50_percent",
                               "flower_stem_length_50_60_pieces", "flower_stem_length_50_60_percent",
                               "berry_utilized_area_m2", "berry_production_area_m2",
                               "berry_production_area_utilization"};
        const RegistryTableRules rules(keys, today);
        // The rows differ in which buckets they hold, in extra keys that sort ahead, and in stored
        // percentages that must give way. The last row has the cells of the first under another
        // index, to show that the rows between left no trace.
        const QList<QJsonObject> rows{
            {{"index", 0}, {"flower_stem_length_0_40_pieces", 10}, {"flower_stem_length_40_50_pieces", 30},
             {"flower_stem_length_50_60_pieces", 60}},
            {{"index", 1}, {"flower_stem_length_0_40_pieces", 10}, {"flower_stem_length_50_60_pieces", 30}},
            {{"index", 2}, {"a", 1}, {"b", 2}, {"flower_stem_length_0_40_percent", 5},
             {"flower_stem_length_40_50_pieces", "1,5"}, {"flower_stem_length_50_60_pieces", 0.5},
             {"flower_stem_length_50_60_percent", 7}, {"berry_production_area_m2", 80}, {"berry_utilized_area_m2", 20}},
            {{"index", 3}, {"flower_actual_output_total_pieces", 200}, {"flower_stem_length_50_60_pieces", 50}},
            {{"index", 4}, {"flower_stem_length_0_40_pieces", 10}, {"flower_stem_length_40_50_pieces", 30},
             {"flower_stem_length_50_60_pieces", 60}},
        };
        const QList<QList<double>> percents{{10, 30, 60}, {25, 0, 75}, {0, 75, 25}, {0, 0, 25}, {10, 30, 60}};
        // In the second pass the first row meets the positions left by the last one, a change of
        // rows the first pass does not have.
        for (int pass = 0; pass < 2; ++pass)
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const SharedRegistryRow row = rowOf(rows.at(r));
                const SharedRegistryRow fresh = rowOf(rows.at(r));
                // The fresh rules have no memory of earlier rows and serve as the reference, for
                // the returned flag as well as for the cells.
                QCOMPARE(rules.recalculate(row), RegistryTableRules(keys, today).recalculate(fresh));
                QCOMPARE(difference(*row, *fresh), QString());
                const QList<double> got{row->value("flower_stem_length_0_40_percent").toDouble(),
                                        row->value("flower_stem_length_40_50_percent").toDouble(),
                                        row->value("flower_stem_length_50_60_percent").toDouble()};
                QCOMPARE(got, percents.at(r));
            }
    }

    // A computed column that reads another computed cell is recalculated only row by row.
    void computedColumnsStandAloneUnlessOneReadsAnother()
    {
        QVERIFY(RegistryTableRules(berryKeys, today).computedColumnsStandAlone());
        // The plant count is itself a computed column here, which the check below confirms with an
        // index of 0 or more, and the percentage divides by it. Computing columns one at a time
        // could then read a count that is not up to date.
        const RegistryTableRules nursery({"container_nursery_quality_class_a_count", "container_nursery_plant_count",
                                          "container_nursery_quality_class_a_percent"},
                                         today);
        QVERIFY(nursery.computedColumnOf(QStringLiteral("container_nursery_plant_count")) >= 0);
        QVERIFY(!nursery.computedColumnsStandAlone());
    }

    void builtInsFollowTheBoundType()
    {
        // The bucket formulas divide by the empty total; the built-ins use the buckets' sum.
        const QStringList flowerKeys{"flower_actual_output_total_pieces",
                                     "flower_stem_length_0_40_pieces", "flower_stem_length_0_40_percent",
                                     "flower_stem_length_40_50_pieces", "flower_stem_length_40_50_percent",
                                     "flower_stem_length_50_60_pieces", "flower_stem_length_50_60_percent"};
        const RegistryTableRules flowers(flowerKeys, today);
        const SharedRegistryRow row = rowOf({{"index", 0},
                                            {"flower_stem_length_0_40_pieces", 10},
                                            {"flower_stem_length_40_50_pieces", 30},
                                            {"flower_stem_length_50_60_pieces", 60}});
        flowers.recalculate(row);
        QCOMPARE(row->value("flower_stem_length_0_40_percent").toDouble(), 10.0);
        QCOMPARE(row->value("flower_stem_length_40_50_percent").toDouble(), 30.0);
        QCOMPARE(row->value("flower_stem_length_50_60_percent").toDouble(), 60.0);
        // Rules of another type address that type's keys.
        QCOMPARE(RegistryTableRules(berryKeys, today).occupancyKey(), QStringLiteral("berry_production_area_utilization"));
        // The flower schema has no occupancy column, so the name stays unprefixed instead of
        // naming a column the table does not have.
        QCOMPARE(flowers.occupancyKey(), QStringLiteral("production_area_utilization"));
    }

    void footers()
    {
        const RegistryTableRules rules(berryKeys, today);
        // Rows without any cells show what each kind of footer falls back to: a sum gives 0, a
        // percentage with nothing to average gives a dash, and the flow and batch columns give no
        // text.
        const QList<SharedRegistryRow> empty{rowOf({}), rowOf({})};
        QCOMPARE(rules.footerText(empty, "berry_planned_total_yield_kg"), QStringLiteral("0"));
        QCOMPARE(rules.footerText(empty, "berry_plan_fact_percent"), QStringLiteral("\u2014"));
        QCOMPARE(rules.footerText(empty, "berry_flow"), QString());
        QCOMPARE(rules.footerText(empty, "berry_batch"), QString());
        // Weighted yield: 300 kg over 100 m2 and 0.01 ha (= 100 m2) gives 1.5 per m2.
        const QList<SharedRegistryRow> rows{
            rowOf({{"index", 0}, {"berry_actual_total_yield_kg", 100}, {"berry_utilized_area_m2", 100}}),
            rowOf({{"index", 1}, {"berry_actual_total_yield_kg", "200"}, {"berry_utilized_area_ha", 0.01}}),
            rowOf({})};
        QCOMPARE(rules.footerText(rows, "berry_actual_yield_per_m2"), QStringLiteral("1.5"));
        QCOMPARE(rules.footerText(rows, "berry_actual_total_yield_kg"), QStringLiteral("300"));
        // Occupancy: stored or computed from the areas, averaged.
        const QList<SharedRegistryRow> occupancy{
            rowOf({{"berry_production_area_utilization", 40}}),
            rowOf({{"berry_utilized_area_m2", 150}, {"berry_production_area_m2", 200}})};
        QCOMPARE(rules.footerText(occupancy, "berry_production_area_utilization"), QStringLiteral("57.5"));
        // The cell text computes the percentage in the same way, so the cell and the footer agree
        // before any recalculation.
        QCOMPARE(rules.cellText(occupancy.at(1), "berry_production_area_utilization"), QStringLiteral("75.0"));
        QCOMPARE(rules.cellText(rowOf({{"berry_planting_date", "2024-03-05"}}), "berry_planting_date"),
                 QStringLiteral("05.03.2024"));
    }

    void inputAndSaveBody()
    {
        const RegistryTableRules rules(berryKeys, today);
        // The starting cells are chosen for what saving does to them: a name with spaces around
        // it, a staff list held as JSON text, and a stored percentage that belongs to a computed
        // column.
        const SharedRegistryRow row = rowOf({{"index", 4}, {"sector_id", "s4"}, {"sector_name", " 1.2 "},
                                            {"berry_planting_date", "2024-01-01"}, {"berry_batch", "old"},
                                            {"staff", R"([{"id":"u1"}])"}, {"berry_production_area_utilization", 50}});
        // One edit writes both halves of a unit pair: 12.5 kg also sets 0.0125 tonnes. Without
        // that the twin would keep an old amount.
        QVERIFY(rules.applyInput(row, "berry_planned_total_yield_kg", "12,5"));
        QCOMPARE(row->value("berry_planned_total_yield_tonnes").toDouble(), 0.0125);
        // A refused number is not a refused edit: the call returns true and clears the cell along
        // with its hectare twin.
        QVERIFY(rules.applyInput(row, "berry_utilized_area_m2", "-2"));
        QVERIFY(row->value("berry_utilized_area_m2").isNull());
        QVERIFY(row->value("berry_utilized_area_ha").isNull());
        QVERIFY(rules.applyInput(row, "berry_production_area_m2", "25000"));
        QCOMPARE(row->value("berry_production_area_ha").toDouble(), 2.5);
        // An impossible date is turned down and the old one stays, whereas the blank text below is
        // a wish to clear the cell and stores null.
        QVERIFY(!rules.applyInput(row, "berry_planting_date", "31.02.2024"));
        QCOMPARE(row->value("berry_planting_date").toString(), QStringLiteral("2024-01-01"));
        QVERIFY(rules.applyInput(row, "berry_planting_date", " "));
        QVERIFY(row->value("berry_planting_date").isNull());
        QVERIFY(rules.applyInput(row, "berry_batch", "  B7 "));
        // Computed columns take no typed text, as the next recalculation would replace it. Staff
        // is a list of people and is not typed in as cell text either.
        QVERIFY(!rules.acceptsEdit("berry_actual_yield_per_m2"));
        QVERIFY(!rules.acceptsEdit("berry_production_area_utilization"));
        QVERIFY(!rules.acceptsEdit("staff"));

        // Comes before saving, as the utilised area has been cleared and the stored percentage of
        // 50 no longer holds.
        rules.recalculate(row);
        // Cleared cells go as null so that the backend forgets them.
        const QJsonObject expected{{"sector_name", "1.2"},
                                   {"berry_planting_date", QJsonValue::Null},
                                   {"berry_production_area_m2", 25000},
                                   {"berry_production_area_ha", 2.5},
                                   {"berry_utilized_area_m2", QJsonValue::Null},
                                   {"berry_utilized_area_ha", QJsonValue::Null},
                                   {"berry_planned_total_yield_kg", 12.5},
                                   {"berry_planned_total_yield_tonnes", 0.0125},
                                   {"berry_batch", "B7"},
                                   {"staff", QJsonArray{"u1"}}};
        QCOMPARE(rules.saveBody(row), expected);
    }

    // An empty list shows as blank whether it is a real list or the text "[]", and tasks show no
    // text even when there are some. The last check is the ungrouped editing text of a large
    // number.
    void cellTextOfLists()
    {
        const RegistryTableRules rules(berryKeys, today);
        QCOMPARE(rules.cellText(rowOf({{"staff", QJsonArray()}}), "staff"), QString());
        QCOMPARE(rules.cellText(rowOf({{"sensor", "[]"}}), "sensor"), QString());
        QCOMPARE(rules.cellText(rowOf({{"tasks", QJsonArray{"t"}}}), "tasks"), QString());
        QCOMPARE(rules.cellEditText(rowOf({{"berry_planned_total_yield_kg", 1234567.0}}), "berry_planned_total_yield_kg"),
                 QStringLiteral("1234567"));
    }

    // A cell is read at the place its key last stood in a row; rows that hold other keys,
    // or the key elsewhere, and keys beyond ASCII must still find their own cell.
    void cellTextsOfRowsOfDifferentKeys()
    {
        // A key beyond ASCII, since comparing stored keys has to work for wider characters too.
        const QString crop = QStringLiteral("урожай_кг");
        const RegistryTableRules rules({QStringLiteral("sector_name"), crop, QStringLiteral("my_code")}, today);
        // With sorted keys the crop cell stands at place 1, is absent, then stands at 3 and again
        // at 1. In the last row its neighbours are a shorter key it begins with and a longer key
        // that begins with it, so comparing just a part of the name would hit the wrong cell.
        const QList<SharedRegistryRow> rows{
            rowOf({{crop, 12345.5}, {"my_code", "A1"}}),
            rowOf({{"my_code", "B2"}}),
            rowOf({{"a_first", 1}, {"b_second", 2}, {crop, "7,5"}, {"my_code", 3.0}}),
            rowOf({{"урожай", 1}, {crop, 2.0}, {"урожай_кг2", 3}}),
        };
        // Numbers are formatted, so 12345.5 is grouped and 3.0 loses its decimal, while the text
        // "7,5" stays as typed. An absent cell gives an empty text.
        const QList<QStringList> expected{{"12 345.5", "A1"}, {"", "B2"}, {"7,5", "3"}, {"2", ""}};
        // The second pass starts with the places remembered from the last row, which has no
        // my_code cell at all.
        for (int pass = 0; pass < 2; ++pass)
            for (qsizetype r = 0; r < rows.size(); ++r) {
                QCOMPARE(rules.cellText(rows.at(r), crop), expected.at(r).at(0));
                QCOMPARE(rules.cellText(rows.at(r), QStringLiteral("my_code")), expected.at(r).at(1));
            }
    }

    // The computed cells, the texts and the footers of a varied table in every schema,
    // against the results recorded from the straightforward evaluation of each cell.
    // ZELVANE_RECORD_REGISTRY_TABLE=<file> writes the current results there instead.
    void recordedTable()
    {
        // Computed before the choice between recording and comparing, so both work on results made
        // in exactly the same way.
        QJsonObject actual;
        for (const auto &[name, keys] : recordedSchemas())
            actual.insert(name, recordedResults(keys));
        const QString record = qEnvironmentVariable("ZELVANE_RECORD_REGISTRY_TABLE");
        if (!record.isEmpty()) {
            QFile out(record);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QJsonDocument(actual).toJson(QJsonDocument::Compact));
            // Ends the test as skipped, so a run that writes a recording is not counted as one
            // that compared against it.
            QSKIP("results recorded");
        }
        QFile file(QFINDTESTDATA("fixtures/registry_table_recorded.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject expected = QJsonDocument::fromJson(file.readAll()).object();
        // Checked first, since the loop below walks the recorded schemas and would not notice an
        // additional one in the current results.
        QCOMPARE(actual.keys(), expected.keys());
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            const QJsonObject want = it.value().toObject();
            const QJsonObject got = actual.value(it.key()).toObject();
            // Texts and footers are matched by position, so a change in column order would
            // otherwise surface as many unrelated differences.
            QCOMPARE(got.value("columns"), want.value("columns"));
            const QJsonArray wantRows = want.value("rows").toArray();
            const QJsonArray gotRows = got.value("rows").toArray();
            // With equal sizes, each row index used below is valid on both sides.
            QCOMPARE(gotRows.size(), wantRows.size());
            for (qsizetype r = 0; r < wantRows.size(); ++r)
                for (const char *part : {"changed", "again", "written", "texts", "edits"}) {
                    // Goes through difference() instead of QCOMPARE so that a failure names the
                    // schema, the row, the part and the entries that differ, not two whole rows of
                    // JSON.
                    const QJsonValue g = gotRows.at(r).toObject().value(QLatin1String(part));
                    const QJsonValue w = wantRows.at(r).toObject().value(QLatin1String(part));
                    const QString different = difference(g, w);
                    QVERIFY2(different.isEmpty(), qPrintable(QStringLiteral("%1, row %2, %3: %4").arg(it.key()).arg(r)
                                                                 .arg(QLatin1String(part), different)));
                }
            // Compared last and as a whole, so wrong cells are reported before the footers that
            // sum them up.
            QCOMPARE(got.value("footers"), want.value("footers"));
        }
    }
};

ZELVANE_TEST_MAIN(RegistryTableRulesTest)

} // namespace registry_table_rules_test

#include "registry_table_rules_test.moc"
