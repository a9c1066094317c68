/*
 * Decides how an indicator is shown: the text, colour, font size, sensor matrix and second line,
 * worked out from its last measurement, the statuses of its sensors and the state of the control
 * unit. valueBlock serves cards and row serves list rows; each walks a fixed order of cases in
 * which the first match wins, so that order is part of the rules. Sensor statuses are trimmed and
 * lower-cased before they are compared. matrixFill turns the three counts of a MatrixInput into
 * cells that add up to 24.
 */
#include "inner_page/page/warmhouse/indicators/indicator_card_rules.h"

#include "common/models/indicator.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/sensor_issues/sensor_issue_data.h"
#include "inner_page/page/warmhouse/application/last_measurement_rules.h"
#include "platform/translations/translations.h"

#include <algorithm>
#include <array>

namespace {

QString normalisedStatus(const std::optional<QString> &status)
{
    // An absent status becomes an empty string, so it matches no named status and isErrorStatus
    // takes it as no error.
    return status ? status->trimmed().toLower() : QString();
}

// The sensor status whose issue a card names: the first of the priority list that some
// sensor carries.
std::optional<QString> resolveIssueStatus(const std::optional<MeasurementLastItem> &last)
{
    if (!last || last->sensors.isEmpty())
        return std::nullopt;
    static const std::array<QString, 3> priority = {QStringLiteral("error"), QStringLiteral("invalid_value"),
                                                    QStringLiteral("warning")};
    // The list is the outer loop, so severity decides and not the order of the sensors: sensors
    // with "warning" and then "error" give "error".
    for (const QString &wanted : priority) {
        for (const MeasurementLastSensorValue &sensor : last->sensors) {
            if (normalisedStatus(sensor.sensorStatus) == wanted && sensorIssueFromStatus(wanted))
                return wanted;
        }
    }
    return std::nullopt;
}

IndicatorCardRules::SecondLine issueOr(const std::optional<QString> &issue, IndicatorCardRules::SecondLine otherwise)
{
    return issue ? IndicatorCardRules::SecondLine::issue : otherwise;
}

} // namespace

QString IndicatorCardRules::dashText(const QString &unitSymbol)
{
    return unitSymbol.isEmpty() ? QStringLiteral("—") : QStringLiteral("— ") + unitSymbol;
}

bool IndicatorCardRules::allSensorsHaveErrorStatus(const std::optional<MeasurementLastItem> &last)
{
    // The empty check is needed because all_of is true for an empty range; without it a
    // measurement with no sensors would count as failed and lose its value.
    if (!last || last->sensors.isEmpty())
        return false;
    return std::all_of(last->sensors.cbegin(), last->sensors.cend(), [](const MeasurementLastSensorValue &sensor) {
        return normalisedStatus(sensor.sensorStatus) == u"error";
    });
}

bool IndicatorCardRules::isErrorStatus(const std::optional<QString> &status)
{
    const QString text = normalisedStatus(status);
    return !(text.isEmpty() || text == u"normal" || text == u"ok");
}

IndicatorCardRules::ValueBlock IndicatorCardRules::valueBlock(const ValueBlockInput &input)
{
    const std::optional<QString> issue = resolveIssueStatus(input.lastMeasurement);
    const bool allSensorsError = allSensorsHaveErrorStatus(input.lastMeasurement);
    // A value is held back when all sensors report an error, even if the measurement carries one.
    const bool showValue = input.hasValue && input.value && !allSensorsError;
    const bool formula = IndicatorHelper::isFormulaBased(input.code);
    const auto counts = LastMeasurementRules::matrixCounts(input.lastMeasurement);
    const bool hasSensorValues = input.lastMeasurement && !input.lastMeasurement->sensors.isEmpty();
    // This includes the check that counts exist, which is what allows the dereference below.
    const bool showMatrix = !formula && hasSensorValues && counts;
    // The record's own status is only lower-cased, as the backend sends it.
    const bool recordError = input.lastMeasurement && input.lastMeasurement->status
        && input.lastMeasurement->status->toLower() == u"error";
    const bool errorState = (counts && counts->errorDots >= 1) || recordError;
    const int warnings = counts ? counts->warningDots : 0;
    std::optional<MatrixInput> matrix;
    if (showMatrix)
        matrix = MatrixInput{.warnings = counts->warningDots, .errors = counts->errorDots, .crosses = counts->errorCrosses};

    ValueBlock block;
    block.issueStatus = issue;
    const QString dash = dashText(input.unitSymbol);
    // This case comes before the value, so an offline unit hides a stored number. A formula
    // indicator skips it and can still show its value.
    if (input.isControlUnitOffline && !formula) {
        block.mainText = dash;
        block.tone = Tone::grey;
        block.fontSize = 20;
        // The counts of the last measurement are ignored here: three sensors give three crosses,
        // and matrixFill makes the other 21 cells normal.
        block.matrix = MatrixInput{.warnings = 0, .errors = 0, .crosses = input.sensorCount};
        block.secondLine = issueOr(issue, SecondLine::none);
    } else if (allSensorsError) {
        block.mainText = dash;
        block.tone = Tone::red;
        block.fontSize = 24;
        block.matrix = matrix;
        block.secondLine = issueOr(issue, SecondLine::none);
    } else if (showValue) {
        block.mainText = SensorValueFormatter::formatNum(input.code, *input.value);
        if (!input.unitSymbol.isEmpty())
            block.mainText += u' ' + input.unitSymbol;
        // An error on the record alone only colours the number red; the dash is kept for the case
        // where all sensors fail.
        block.tone = recordError ? Tone::red : Tone::black;
        block.fontSize = 24;
        block.matrix = matrix;
        block.secondLine = issueOr(issue, SecondLine::updated);
    } else {
        block.mainText = dash;
        // Without a value the named issue sets the colour first, then error dots or the record's
        // error, then warning dots, and grey is what remains.
        if (issue) {
            const bool partial = *issue == u"warning";
            block.tone = partial ? Tone::orange : Tone::red;
            block.fontSize = partial ? 20 : 24;
        } else if (errorState) {
            block.tone = Tone::red;
            block.fontSize = 24;
        } else {
            block.tone = warnings >= 1 ? Tone::orange : Tone::grey;
            block.fontSize = 20;
        }
        block.matrix = matrix;
        block.secondLine = issueOr(issue, SecondLine::noData);
    }
    return block;
}

QString IndicatorCardRules::updatedLabel(const std::optional<MeasurementLastItem> &last, const DateTime &now)
{
    if (!last || !last->measuredAt)
        return translate(QStringLiteral("updated"));
    // A measurement dated after now gives a negative age, which falls under the first limit and
    // reads as just now.
    const qint64 seconds = now.microsecondsSince(*last->measuredAt) / DateTime::microsecondsPerSecond;
    if (seconds < 60)
        return translate(QStringLiteral("updated_just_now"));
    // Divisions drop the remainder, so 119 seconds is still one minute.
    const qint64 minutes = seconds / 60;
    if (minutes == 1)
        return translate(QStringLiteral("updated_one_minute_ago"));
    if (minutes < 60)
        return translate(QStringLiteral("updated_minutes_ago"), {{QStringLiteral("value"), QString::number(minutes)}});
    const qint64 hours = minutes / 60;
    if (hours == 1)
        return translate(QStringLiteral("updated_one_hour_ago"));
    if (hours < 24)
        return translate(QStringLiteral("updated_hours_ago"), {{QStringLiteral("value"), QString::number(hours)}});
    // Yesterday means 24 to 47 whole hours, not the calendar day: a measurement from 23:00 read at
    // 01:00 shows as two hours old.
    if (hours < 48)
        return translate(QStringLiteral("updated_yesterday"));
    return translate(QStringLiteral("updated")) + u' ' + last->measuredAt->format(QStringLiteral("dd.MM.yyyy"));
}

int IndicatorCardRules::blockWidth(bool controlUnitShown, int windowWidth, int available)
{
    // Two blocks of 304 with a gap of 16 need exactly 624. A window of 1000 with 700 available
    // gives 304; with 600 available it gives 366, and the blocks stack.
    return controlUnitShown && windowWidth <= 1024 && available >= 624 ? 304 : 366;
}

bool IndicatorCardRules::showsControlUnitPart(bool online, bool hasUnit, bool isEmployee)
{
    // An employee sees this part only when a unit is attached, so the invitation to attach one is
    // kept for others.
    return online && (hasUnit || !isEmployee);
}

IndicatorCardRules::MatrixFill IndicatorCardRules::matrixFill(const MatrixInput &input)
{
    MatrixFill fill;
    // Each clamp takes only the cells left by the ones before, which keeps the upper bound from
    // going below 0. Crosses 10, warnings 20 and errors 5 give 10, 14 and 0, with no normal cells.
    fill.crosses = std::clamp(input.crosses, 0, matrixCells);
    fill.warnings = std::clamp(input.warnings, 0, matrixCells - fill.crosses);
    fill.errors = std::clamp(input.errors, 0, matrixCells - fill.crosses - fill.warnings);
    fill.normals = std::clamp(matrixCells - fill.crosses - fill.warnings - fill.errors, 0, matrixCells);
    return fill;
}

int IndicatorCardRules::sensorCount(const std::optional<MeasurementLastItem> &last, const QList<BackendSensor> &sectionSensors,
                                    const QList<Sensors> &sensorsByDisplayName)
{
    // A present measurement decides even when its sensor list is empty, giving 0 without a look at
    // the other lists; hasSensors does look at all three.
    if (last)
        return int(last->sensors.size());
    if (!sectionSensors.isEmpty())
        return int(sectionSensors.size());
    return int(sensorsByDisplayName.size());
}

bool IndicatorCardRules::hasSensors(const std::optional<MeasurementLastItem> &last, const QList<BackendSensor> &sectionSensors,
                                    const QList<Sensors> &sensorsByDisplayName)
{
    return !sensorsByDisplayName.isEmpty() || (last && !last->sensors.isEmpty()) || !sectionSensors.isEmpty();
}

IndicatorCardRules::Row IndicatorCardRules::row(const RowInput &input)
{
    const auto &latest = input.lastMeasurement;
    const bool latestHasSensors = latest && !latest->sensors.isEmpty();
    const bool anySensors = hasSensors(latest, input.sectionSensors, input.sensorsByDisplayName);
    const std::optional<SourceType> source =
        latest && latest->sourceType ? enumFromWire<SourceType>(latest->sourceType->trimmed()) : std::nullopt;
    const bool allSensorsError = allSensorsHaveErrorStatus(latest);
    const bool sensorBacked = source == SourceType::sensor || latestHasSensors;
    // A measurement from another source without sensors does not supply the number, and the
    // average is used instead.
    const bool hasBackendValue = (sensorBacked || source == SourceType::calculated) && latest && latest->value;
    // A value that is not a number counts as not 0.
    const bool averageNonZero = !(input.averageValue == 0);
    const double shown = hasBackendValue ? *latest->value : input.averageValue;

    Row row;
    row.value = shown;
    if (input.isFormulaBased) {
        row.kind = RowKind::formula;
        // An average of 0 cannot be told from a missing one, so a formula row needs a backend
        // value to show 0.
        row.hasValue = hasBackendValue || (averageNonZero && !input.allSensorsOffline);
        return row;
    }
    // Sensors alone are enough for an automatic row, so its number may be an average of 0.
    if (hasBackendValue || averageNonZero || anySensors) {
        row.kind = RowKind::automatic;
        row.hasValue = true;
        // Sensors found by display name bring the matrix only when the source is not known.
        row.showMatrix = sensorBacked || (!source && !input.sensorsByDisplayName.isEmpty());
        if ((input.isControlUnitOffline && anySensors) || allSensorsError) {
            row.isError = true;
            // The text replaces the number for display, while row.value still holds it.
            row.overrideText = QStringLiteral("—") + IndicatorHelper::getSymbol(input.code);
        } else {
            row.isError = isErrorStatus(latest ? latest->status : std::nullopt);
        }
        return row;
    }
    row.kind = RowKind::manual;
    return row;
}

bool IndicatorCardRules::isMeasurementError(const BackendSensor &sensor)
{
    if (!sensor.measurement)
        return false;
    return isErrorStatus(sensor.measurement->status);
}

IndicatorCardRules::SensorEntry IndicatorCardRules::sectionSensorEntry(const BackendSensor &sensor, const QString &listCode)
{
    SensorEntry entry;
    // The stored form is trimmed and lower-cased, like the one resolveIssueStatus returns.
    if (sensorIssueFromStatus(sensor.status))
        entry.issueStatus = sensor.status.trimmed().toLower();
    // The unit comes from the sensor's own indicator, while the number is formatted by the code of
    // the list.
    const std::optional<Indicator> indicator = IndicatorExtension::byCode(sensor.indicator);
    const QString unit = indicator ? IndicatorExtension::symbol(*indicator).trimmed() : QString();
    // An issue hides the value even when one was measured; the unit then follows the dash.
    if (!entry.issueStatus && sensor.measurement && sensor.measurement->value)
        entry.valueText = SensorValueFormatter::formatNum(listCode, *sensor.measurement->value);
    else
        entry.valueText = QStringLiteral("—");
    if (!unit.isEmpty())
        entry.valueText += u' ' + unit;
    // A sensor without an issue can still be red, with its number shown, when its measurement's
    // status is an error.
    entry.isRed = entry.issueStatus.has_value() || isMeasurementError(sensor);
    return entry;
}
