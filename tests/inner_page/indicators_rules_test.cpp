// What the indicators tab shows for one indicator: the desktop value block, the age label,
// the block width, the matrix fill, the sensor count, the mobile row kinds and the entries
// of the section-sensor list.

#include "test_main.h"

#include "common/models/indicator.h"
#include "common/utils/sensor_value_formatter.h"
#include "inner_page/page/warmhouse/indicators/indicator_card_rules.h"
#include "platform/translations/translations.h"

#include <QTest>

namespace indicators_rules_test {

using Rules = IndicatorCardRules;
using Tone = IndicatorCardRules::Tone;
using Second = IndicatorCardRules::SecondLine;

namespace {

// Carries two separate statuses: the first describes the sensor itself, the second its
// measurement. A row can set one and leave the other neutral, as the orange-dot row of
// valueBlock_data does.
MeasurementLastSensorValue sensorValue(const QString &sensorStatus, const QString &status = QStringLiteral("normal"))
{
    MeasurementLastSensorValue value;
    value.sensorId = QStringLiteral("s");
    // An empty string leaves sensorStatus as the model initialises it, so rows can pass "" to mean
    // a sensor that reported no status.
    if (!sensorStatus.isEmpty())
        value.sensorStatus = sensorStatus;
    value.status = status;
    value.value = 1;
    return value;
}

// measuredAt is left unset here; updatedLabel, the test that depends on it, fills it in itself.
MeasurementLastItem item(const QString &code, std::optional<double> value, QList<MeasurementLastSensorValue> sensors = {},
                         const QString &status = QStringLiteral("normal"), const QString &source = QStringLiteral("sensor"))
{
    MeasurementLastItem last;
    last.indicator = code;
    last.value = value;
    last.status = status;
    last.sourceType = source;
    last.sensors = std::move(sensors);
    return last;
}

// Keeps the input consistent by deriving hasValue, value and unitSymbol from the same code and
// measurement. The sensorCount is independent of the sensors listed in the item, so the offline
// rows can claim 30 sensors with an empty list.
Rules::ValueBlockInput blockInput(const QString &code, std::optional<MeasurementLastItem> last, bool offline = false,
                                  int sensorCount = 0)
{
    Rules::ValueBlockInput input;
    input.code = code;
    // Tests that a number is present, not what it is: a reading of 0 counts as a value, while a
    // missing item and an item without a number both give false.
    input.hasValue = last && last->value;
    input.value = last ? last->value : std::nullopt;
    input.unitSymbol = IndicatorHelper::getSymbolNoSpace(code).trimmed();
    // Must stay after the reads of last above, since the move hands its contents over to the
    // input.
    input.lastMeasurement = std::move(last);
    input.isControlUnitOffline = offline;
    input.sensorCount = sensorCount;
    return input;
}

// Builds the unit with the same expression as blockInput, so expected texts follow the helper
// instead of hard-coding a symbol. The result may be empty, which is why the co2 and vpd rows
// choose between a text with a unit and one without.
QString unitOf(const QString &code)
{
    return IndicatorHelper::getSymbolNoSpace(code).trimmed();
}

// The measurement is set even when value is nullopt, so the "no value" row means a measurement
// without a number, not a sensor without a measurement. Each sensor gets the id "b1", so a list of
// two holds duplicates and sensorCountPrecedence still expects 2.
BackendSensor backendSensor(const QString &status, std::optional<double> value, const QString &measurementStatus)
{
    BackendSensor sensor;
    sensor.id = QStringLiteral("b1");
    sensor.name = QStringLiteral("Probe");
    sensor.indicator = QStringLiteral("air_temperature");
    sensor.status = status;
    BackendSensorMeasurement measurement;
    measurement.value = value;
    measurement.status = measurementStatus;
    sensor.measurement = measurement;
    return sensor;
}

} // namespace

// Qt Test runs each slot ending in _data first and then its partner once per row. The slots share
// no members, so a case can be added or reordered freely. Enum results travel as int, both in the
// columns and in the comparisons.
class IndicatorsRulesTest : public QObject {
    Q_OBJECT

private slots:
    void valueBlock_data()
    {
        QTest::addColumn<Rules::ValueBlockInput>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::addColumn<int>("crosses");   // -1: no matrix
        QTest::addColumn<int>("secondLine");
        QTest::addColumn<std::optional<QString>>("issue");
        const QString t = QStringLiteral("air_temperature");
        const QString dash = QStringLiteral("— ") + unitOf(t);
        // The three spellings differ in case and in surrounding spaces, yet all must count as
        // faulty: the row below expects 3 crosses and the reading 20.4 replaced by a dash.
        const QList<MeasurementLastSensorValue> threeErrors{sensorValue("error"), sensorValue(" ERROR"), sensorValue("error ")};
        QTest::newRow("all sensors faulty: red dash, crosses, no connection")
            << blockInput(t, item(t, 20.4, threeErrors)) << dash << int(Tone::red) << 3 << int(Second::issue)
            << std::optional<QString>("error");
        // The warning comes first in the list, but invalid_value is the reported issue, so
        // severity decides and not position. One of the three sensors is crossed, and the reading
        // stays visible in black because not every sensor has failed.
        QTest::newRow("invalid value outranks warning")
            << blockInput(t, item(t, 20.4, {sensorValue("warning"), sensorValue("invalid_value"), sensorValue("")}))
            << QStringLiteral("20.4 ") + unitOf(t) << int(Tone::black) << 1 << int(Second::issue)
            << std::optional<QString>("invalid_value");
        // 21.46 is rounded to 21.5. The item has no sensors, hence -1 for the matrix.
        QTest::newRow("one decimal and the unit") << blockInput(t, item(t, 21.46)) << QStringLiteral("21.5 ") + unitOf(t)
                                                  << int(Tone::black) << -1 << int(Second::updated) << std::optional<QString>();
        const QString co2 = QStringLiteral("co2_concentration");
        // 812.9 must become 812, not 813: the fraction is cut off rather than rounded.
        QTest::newRow("whole part for co2") << blockInput(co2, item(co2, 812.9))
                                            << (unitOf(co2).isEmpty() ? QStringLiteral("812") : QStringLiteral("812 ") + unitOf(co2))
                                            << int(Tone::black) << -1 << int(Second::updated) << std::optional<QString>();
        // An error on the record itself only colours the number. The dash in the first row comes
        // from the sensors all failing, not from a red tone.
        QTest::newRow("record in error: red value") << blockInput(t, item(t, 18, {}, QStringLiteral("error")))
                                                    << QStringLiteral("18.0 ") + unitOf(t) << int(Tone::red) << -1
                                                    << int(Second::updated) << std::optional<QString>();
        // The block reports the raw count of 30. Capping to the matrix size happens later in
        // matrixFill, which offlineMatrixIsFullOfCrosses checks.
        QTest::newRow("offline unit: grey dash, every sensor crossed")
            << blockInput(t, item(t, 20), true, 30) << dash << int(Tone::grey) << 30 << int(Second::none)
            << std::optional<QString>();
        QTest::newRow("no value, no sensors") << blockInput(t, std::nullopt) << dash << int(Tone::grey) << -1
                                              << int(Second::noData) << std::optional<QString>();
        // The warning sits on the measurement, not on the sensor, so it gives a matrix with 0
        // crosses and no issue status. 0 here differs from the -1 of the row above, where there is
        // no matrix at all.
        QTest::newRow("no value, a warning dot: orange")
            << blockInput(t, item(t, std::nullopt, {sensorValue("", "warning")})) << dash << int(Tone::orange) << 0
            << int(Second::noData) << std::optional<QString>();
        const QString vpd = QStringLiteral("vpd");
        // Offline is true and 4 sensors are claimed, yet the value stays black with its updated
        // line and no matrix. The expected number comes from formatNum, so this row does not fix
        // the decimals for vpd.
        QTest::newRow("computed indicator never takes the offline form")
            << blockInput(vpd, item(vpd, 1.2, {}, "normal", "calculated"), true, 4)
            << (unitOf(vpd).isEmpty() ? SensorValueFormatter::formatNum(vpd, 1.2)
                                      : SensorValueFormatter::formatNum(vpd, 1.2) + u' ' + unitOf(vpd)) << int(Tone::black) << -1 << int(Second::updated)
            << std::optional<QString>();
    }
    void valueBlock()
    {
        QFETCH(Rules::ValueBlockInput, input);
        QFETCH(QString, text);
        QFETCH(int, tone);
        QFETCH(int, crosses);
        QFETCH(int, secondLine);
        QFETCH(std::optional<QString>, issue);
        const Rules::ValueBlock block = Rules::valueBlock(input);
        QCOMPARE(block.mainText, text);
        QCOMPARE(int(block.tone), tone);
        // Folds the optional matrix into one int, keeping "no matrix" (-1) apart from "a matrix
        // without crosses" (0).
        QCOMPARE(block.matrix ? block.matrix->crosses : -1, crosses);
        QCOMPARE(int(block.secondLine), secondLine);
        QCOMPARE(block.issueStatus, issue);
    }

    // The offline matrix shows 24 crosses however many sensors there are.
    void offlineMatrixIsFullOfCrosses()
    {
        const QString t = QStringLiteral("air_temperature");
        const Rules::ValueBlock block = Rules::valueBlock(blockInput(t, item(t, 20), true, 30));
        // QVERIFY leaves the slot on failure, so the dereference below is reached only with a
        // matrix present.
        QVERIFY(block.matrix);
        // The extra parentheses keep the commas inside the braces from being taken as macro
        // argument separators.
        QCOMPARE(Rules::matrixFill(*block.matrix), (Rules::MatrixFill{.crosses = 24, .warnings = 0, .errors = 0, .normals = 0}));
    }

    // Ages are offsets added to the measuring time. Whole units are counted by cutting off the
    // rest: 359 s gives 5 minutes, and 86340 s gives 23 hours. A negative age, where the
    // measurement lies ahead of the current time, reads as just now.
    void updatedLabel_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<QString>("label");
        QTest::newRow("59 s") << qint64(59) << translate("updated_just_now");
        QTest::newRow("in the future") << qint64(-30) << translate("updated_just_now");
        QTest::newRow("60 s") << qint64(60) << translate("updated_one_minute_ago");
        QTest::newRow("5 min") << qint64(5 * 60 + 59) << translate("updated_minutes_ago", {{"value", "5"}});
        QTest::newRow("1 h") << qint64(3600) << translate("updated_one_hour_ago");
        QTest::newRow("23 h 59 min") << qint64(23 * 3600 + 59 * 60) << translate("updated_hours_ago", {{"value", "23"}});
        QTest::newRow("30 h") << qint64(30 * 3600) << translate("updated_yesterday");
        // The date is that of the measurement, 2 May, although the moment of viewing is 5 May.
        QTest::newRow("3 days") << qint64(3 * 24 * 3600) << translate("updated") + QStringLiteral(" 02.05.2024");
    }
    void updatedLabel()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(QString, label);
        const DateTime measured = DateTime::wallClock(2024, 5, 2, 10, 0);
        MeasurementLastItem last = item(QStringLiteral("air_temperature"), 20);
        last.measuredAt = measured;
        QCOMPARE(Rules::updatedLabel(last, measured.addSeconds(ageSeconds)), label);
        // Without a measuring time the label falls back to the bare word, with no age and no date.
        last.measuredAt.reset();
        QCOMPARE(Rules::updatedLabel(last, measured), translate("updated"));
    }

    // The first row is the only one that yields 304. Each later row changes a single input from it
    // and expects 366, so all three conditions have to hold together. The exact limits between
    // 1000 and 1100, and between 600 and 700, are not pinned here.
    void blockWidth_data()
    {
        QTest::addColumn<bool>("unitShown");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("width");
        QTest::newRow("1000 wide, 700 available") << true << 1000 << 700 << 304;
        QTest::newRow("1100 wide") << true << 1100 << 700 << 366;
        QTest::newRow("too little room") << true << 1000 << 600 << 366;
        QTest::newRow("no unit part") << false << 1000 << 700 << 366;
    }
    void blockWidth()
    {
        QFETCH(bool, unitShown);
        QFETCH(int, window);
        QFETCH(int, available);
        QFETCH(int, width);
        QCOMPARE(Rules::blockWidth(unitShown, window, available), width);
    }

    // The flags are, in order, online, attached and employee, as the four cases use them. Swapping
    // two of them would still compile.
    void controlUnitPartVisibility()
    {
        QVERIFY(Rules::showsControlUnitPart(true, false, false));  // an owner is invited to attach
        QVERIFY(!Rules::showsControlUnitPart(true, false, true));  // an employee is not
        QVERIFY(Rules::showsControlUnitPart(true, true, true));    // but sees an attached unit
        QVERIFY(!Rules::showsControlUnitPart(false, true, false)); // nobody while offline
    }

    // The four numbers of a fill are crosses, warnings, errors and normals, and they add up to 24
    // in each row. The input columns run warnings, errors, crosses instead, so take care when
    // adding a row.
    void matrixFill_data()
    {
        QTest::addColumn<int>("warnings");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("crosses");
        QTest::addColumn<Rules::MatrixFill>("fill");
        // 24 - 2 - 3 - 1 leaves 18 normal cells.
        QTest::newRow("2 crosses, 3 warnings, 1 error") << 3 << 1 << 2 << Rules::MatrixFill{2, 3, 1, 18};
        QTest::newRow("30 faulty") << 0 << 0 << 30 << Rules::MatrixFill{24, 0, 0, 0};
        QTest::newRow("negatives are 0") << -2 << -1 << -5 << Rules::MatrixFill{0, 0, 0, 24};
        // 30 warnings are cut to 24, which uses up the matrix, so the 5 errors get no cell.
        QTest::newRow("warnings leave no room for errors") << 30 << 5 << 0 << Rules::MatrixFill{0, 24, 0, 0};
    }
    void matrixFill()
    {
        QFETCH(int, warnings);
        QFETCH(int, errors);
        QFETCH(int, crosses);
        QFETCH(Rules::MatrixFill, fill);
        QCOMPARE(Rules::matrixFill({.warnings = warnings, .errors = errors, .crosses = crosses}), fill);
    }

    // The measurement decides, then the section's sensors, then the sensors by name.
    void sensorCountPrecedence()
    {
        const QString t = QStringLiteral("air_temperature");
        const QList<BackendSensor> two{backendSensor("", 1, "ok"), backendSensor("", 2, "ok")};
        const QList<Sensors> byName{Sensors{}};
        // A measurement that is present but lists no sensors gives 0; it does not fall through to
        // the section's two. Only a missing measurement (2) and then an empty section list (1)
        // move on to the next source.
        QCOMPARE(Rules::sensorCount(item(t, 20), two, byName), 0);
        QCOMPARE(Rules::sensorCount(item(t, 20, {sensorValue(""), sensorValue(""), sensorValue("")}), two, byName), 3);
        QCOMPARE(Rules::sensorCount(std::nullopt, two, byName), 2);
        QCOMPARE(Rules::sensorCount(std::nullopt, {}, byName), 1);
    }

    void rowKind_data()
    {
        QTest::addColumn<Rules::RowInput>("input");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<bool>("isError");
        QTest::addColumn<bool>("matrix");
        QTest::addColumn<QString>("overrideText");
        const QString t = QStringLiteral("air_temperature");
        // The formula flag switches both the code to vpd and isFormulaBased, so the two cannot
        // disagree within a row.
        const auto input = [t](std::optional<MeasurementLastItem> last, bool offline = false, QList<BackendSensor> section = {},
                               bool formula = false) {
            Rules::RowInput row;
            row.code = formula ? QStringLiteral("vpd") : t;
            row.isFormulaBased = formula;
            row.lastMeasurement = std::move(last);
            row.sectionSensors = std::move(section);
            row.isControlUnitOffline = offline;
            return row;
        };
        // Being offline alone does not hide the value. The later offline row differs only in
        // having a sensor, and that one expects the red dash.
        QTest::newRow("offline unit, no sensors: the value") << input(item(t, 20), true) << int(Rules::RowKind::automatic)
                                                             << true << false << true << QString();
        QTest::newRow("sensor value") << input(item(t, 20)) << int(Rules::RowKind::automatic) << true << false << true << QString();
        QTest::newRow("status OK in capitals") << input(item(t, 20, {}, QStringLiteral("OK "))) << int(Rules::RowKind::automatic)
                                               << true << false << true << QString();
        // The row turns red while the value stays, as no override text is expected.
        QTest::newRow("status warning is red") << input(item(t, 20, {}, QStringLiteral("warning")))
                                               << int(Rules::RowKind::automatic) << true << true << true << QString();
        QTest::newRow("section sensors, no value: average, no matrix")
            << input(std::nullopt, false, {backendSensor("", 1, "ok")}) << int(Rules::RowKind::automatic) << true << false
            << false << QString();
        // hasValue stays true although a dash is shown: the dash travels in overrideText. It is
        // joined to getSymbol directly, with no space added here.
        QTest::newRow("offline unit with sensors: red dash")
            << input(item(t, 20, {sensorValue("")}), true) << int(Rules::RowKind::automatic) << true << true << true
            << QStringLiteral("—") + IndicatorHelper::getSymbol(t);
        // The item holds 20, yet hasValue is expected to be false, the same result as for no data
        // at all.
        QTest::newRow("manual value without sensors") << input(item(t, 20, {}, "normal", "manual"))
                                                      << int(Rules::RowKind::manual) << false << false << false << QString();
        QTest::newRow("no data") << input(std::nullopt) << int(Rules::RowKind::manual) << false << false << false << QString();
        QTest::newRow("computed without value") << input(std::nullopt, false, {}, true) << int(Rules::RowKind::formula)
                                                << false << false << false << QString();
        QTest::newRow("computed with value") << input(item("vpd", 1.1, {}, "normal", "calculated"), false, {}, true)
                                             << int(Rules::RowKind::formula) << true << false << false << QString();
    }
    void rowKind()
    {
        QFETCH(Rules::RowInput, input);
        QFETCH(int, kind);
        QFETCH(bool, hasValue);
        QFETCH(bool, isError);
        QFETCH(bool, matrix);
        QFETCH(QString, overrideText);
        const Rules::Row row = Rules::row(input);
        QCOMPARE(int(row.kind), kind);
        QCOMPARE(row.hasValue, hasValue);
        QCOMPARE(row.isError, isError);
        QCOMPARE(row.showMatrix, matrix);
        // A missing override and an empty one compare equal here, so the rows with QString() do
        // not tell them apart.
        QCOMPARE(row.overrideText.value_or(QString()), overrideText);
    }

    void sectionSensorEntry_data()
    {
        QTest::addColumn<BackendSensor>("sensor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("issue");
        const QString unit = IndicatorHelper::getSymbol(QStringLiteral("air_temperature")).trimmed();
        // A sensor's own status replaces 21.4 with a dash and is reported as an issue. In the next
        // row the error belongs to the measurement, so the number stays, in red, and no issue is
        // reported.
        QTest::newRow("warning hides the value") << backendSensor("warning", 21.4, "normal") << QStringLiteral("— ") + unit
                                                 << true << true;
        QTest::newRow("measurement in error: value in red") << backendSensor("", 21.4, "ERROR ")
                                                            << QStringLiteral("21.4 ") + unit << true << false;
        QTest::newRow("ok in any case: black") << backendSensor("online", 21.4, " Ok ") << QStringLiteral("21.4 ") + unit
                                               << false << false;
        // A dash alone is not an error: with both statuses empty the entry stays black.
        QTest::newRow("no value") << backendSensor("", std::nullopt, "") << QStringLiteral("— ") + unit << false << false;
    }
    void sectionSensorEntry()
    {
        QFETCH(BackendSensor, sensor);
        QFETCH(QString, text);
        QFETCH(bool, red);
        QFETCH(bool, issue);
        const Rules::SensorEntry entry = Rules::sectionSensorEntry(sensor, QStringLiteral("air_temperature"));
        QCOMPARE(entry.valueText, text);
        QCOMPARE(entry.isRed, red);
        // Checks only that an issue is present, not which status it carries.
        QCOMPARE(entry.issueStatus.has_value(), issue);
    }
};

// The class has Q_OBJECT inside a .cpp file, so its meta-object code comes from the .moc include
// at the end. Qt Test finds the slots through that code.
ZELVANE_TEST_MAIN(IndicatorsRulesTest)

} // namespace indicators_rules_test

#include "indicators_rules_test.moc"
