// Feeds mutated reply bodies to every record reader for a bounded time (ZELVANE_FUZZ_MS,
// default 4 s; ZELVANE_FUZZ_SEED picks another sequence). A reader may
// accept a body or refuse it with JsonReadError; anything else (another exception, a
// crash or a sanitizer report) is a fault. Records whose written form is meant to be read
// again must read it back and write the same form.

#include "common/models/automation_zone_model.h"
#include "common/models/company_user_model.h"
#include "common/models/control_unit_model.h"
#include "common/models/growing_area_model.h"
#include "common/models/measurement_model.h"
#include "common/models/section_model.h"
#include "common/models/sensor_model.h"
#include "common/models/solution_model.h"
#include "common/models/task_model.h"
#include "common/models/weather_forecast.h"
#include "model_fixtures.h"
#include "record_fixtures.h"
#include "test_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <functional>

namespace reader_fuzz_test {

namespace {

// Hides the record type behind a function, so records with no common base can sit in one list and
// be fed in one loop.
struct Reader
{
    const char *name;
    // Reads a body and returns what the record writes. A refusal leaves this call as an exception,
    // which the caller sorts out.
    std::function<QJsonObject(const QJsonObject &)> readAndWrite;
    // Asks for the second pass, in which the written form is read and written again. It must be
    // false where the reader does not take that form: Me writes a flat object, which its fromJson
    // refuses.
    bool writtenFormReadsBack;
};

template<typename T>
Reader reader(const char *name, bool writtenFormReadsBack)
{
    return {name, [](const QJsonObject &json) { return T::fromJson(json).toJson(); }, writtenFormReadsBack};
}

// For records whose written form is left out of the test. The empty object returned is a filler,
// hence the fixed false: comparing it would say nothing about the record.
template<typename T>
Reader readOnly(const char *name)
{
    return {name, [](const QJsonObject &json) { T::fromJson(json); return QJsonObject(); }, false};
}

// Built on the first call and then shared by reference. A record added here is fed each mutated
// body with no further change.
const QList<Reader> &readers()
{
    static const QList<Reader> all = {
        reader<GrowingAreaModel>("GrowingAreaModel", true),
        reader<SimpleGrowingAreaModel>("SimpleGrowingAreaModel", true),
        reader<DaytimeInterval>("DaytimeInterval", true),
        reader<SolutionModel>("SolutionModel", true),
        reader<StageModel>("StageModel", true),
        reader<SimpleStage>("SimpleStage", true),
        reader<StageInterval>("StageInterval", true),
        reader<StageTransition>("StageTransition", true),
        reader<TechmapModel>("TechmapModel", true),
        reader<TechmapSimple>("TechmapSimple", true),
        reader<SectionModel>("SectionModel", false),
        readOnly<SectionTechmapCopyResult>("SectionTechmapCopyResult"),
        reader<Task>("Task", false),
        reader<TaskDeadline>("TaskDeadline", true),
        reader<TaskTemplateModel>("TaskTemplateModel", true),
        reader<VarietyModel>("VarietyModel", true),
        reader<SimpleVarietyModel>("SimpleVarietyModel", true),
        reader<YieldForecast>("YieldForecast", true),
        reader<MeasurementLastItem>("MeasurementLastItem", true),
        reader<MeasurementPlotItem>("MeasurementPlotItem", true),
        reader<BackendSensor>("BackendSensor", true),
        readOnly<ControlUnit>("ControlUnit"),
        readOnly<WlansResponse>("WlansResponse"),
        reader<AutomationZoneModel>("AutomationZoneModel", true),
        reader<DailyWeatherForecast>("DailyWeatherForecast", true),
        reader<Me>("Me", false),
        {"Me.fromClearJson", [](const QJsonObject &json) { return Me::fromClearJson(json).toJson(); }, false},
        reader<CompanyBase>("CompanyBase", true),
        readOnly<CompanyStaffItem>("CompanyStaffItem"),
        readOnly<InviteEntry>("InviteEntry"),
    };
    return all;
}

// Starting bodies, not paired with readers: each goes to the whole list, so a reader also meets
// replies meant for other records. The literals at the end cover measurements, automation zones,
// weather and control units.
QList<QJsonObject> seeds()
{
    return {
        jsonObject(growingAreaReply),
        jsonObject(solutionReply),
        jsonObject(stageReply),
        jsonObject(techmapWithStageReply()),
        jsonObject(sectionReply),
        jsonObject(taskReply),
        jsonObject(meReply),
        jsonObject(companyReply),
        jsonObject(R"({"indicator": "vpd", "value": "1,5", "measured_at": "2024-05-01T07:00:00Z",
                      "sensors": [{"sensor_id": 1, "value": 2}],
                      "indicator_limits": [{"start": "2024-05-01", "end": "2024-05-02", "min": 1, "max": 2}],
                      "measurements": [{"value": 1, "measured_at": "2024-05-01T07:00:00Z", "source_type": "meteo"}]})"),
        jsonObject(R"({"id": 1, "name": "Zone", "indicators": [{"indicator": "air_humidity", "increase_rate": 1,
                      "decrease_rate": "2", "target_schedule": [{"start_at": "2024-05-01T06:00:00Z", "target": 3}]}],
                      "air_circulation": {"algorithm": "constant", "slots": [{"start_time": "06:00"}]}})"),
        jsonObject(R"({"date": "2024-05-01", "condition": "rain", "temperature_min": 1, "temperature_max": "2,5"})"),
        jsonObject(R"({"control_unit": {"mac": "m", "status": "online", "growing_area_ids": ["a"]}, "wlans": ["x"]})"),
    };
}

// Changes a JSON value at one random place per call. The sequence depends on the seed and on the
// number and order of the draws, so adding a draw or a replacement value changes what a known seed
// produces.
class Mutator
{
public:
    explicit Mutator(quint32 seed) : _random(seed) {}

    // Follows a single path down from the root and ends in one replacement or removal; the
    // siblings along the way stay as they were. The argument is left alone and the changed value
    // is returned.
    QJsonValue mutate(const QJsonValue &value, int depth = 0)
    {
        const bool container = value.isObject() || value.isArray();
        // A plain value is replaced at once, a container with a chance of one in four or when it
        // lies deeper than six levels. At depth 0 this can turn the entire body into a number or a
        // string.
        if (!container || depth > 6 || _random.bounded(4) == 0)
            return replacement(value);
        if (value.isObject()) {
            QJsonObject object = value.toObject();
            if (object.isEmpty())
                return replacement(value);
            // bounded(n) gives 0 to n - 1 and needs a range to draw from, which is why an empty
            // object is dealt with first.
            const QString key = object.keys().at(int(_random.bounded(quint32(object.size()))));
            // One visit in six drops the chosen key. For a body with two keys, a given key is
            // dropped at the top level with a chance of 3/4 * 1/2 * 1/6 = 1/16 per call. An
            // Undefined replacement drops the key as well, because QJsonObject::insert removes a
            // key given that value.
            if (_random.bounded(6) == 0)
                object.remove(key);
            else
                object.insert(key, mutate(object.value(key), depth + 1));
            return object;
        }
        QJsonArray array = value.toArray();
        // An empty array gains one entry, so the readers' handling of entries is reached even from
        // an empty list.
        if (array.isEmpty())
            return QJsonArray{replacement(QJsonValue())};
        const int index = int(_random.bounded(quint32(array.size())));
        if (_random.bounded(6) == 0)
            array.removeAt(index);
        else
            array.replace(index, mutate(array.at(index), depth + 1));
        return array;
    }

private:
    // The new value is picked without regard to the kind of the old one, so wrong types are as
    // likely as odd values of the right type.
    QJsonValue replacement(const QJsonValue &original)
    {
        // Values near the limits of parsing. 2147483648 is one above the largest signed 32-bit
        // integer, and a text of 300 nines still fits a double, at about 1e300, but no built-in
        // integer type.
        static const QList<QJsonValue> values = {
            QJsonValue(QJsonValue::Null), QJsonValue(QJsonValue::Undefined), QJsonValue(0), QJsonValue(3.0),
            QJsonValue(-0.5), QJsonValue(1e300), QJsonValue(2147483648.0), QJsonValue(true), QJsonValue(""),
            QJsonValue(" "), QJsonValue("null"), QJsonValue("NULL"), QJsonValue("1,5"), QJsonValue("nan"),
            QJsonValue("2024-13-45T99:99:99Z"), QJsonValue("2024-05-01"), QJsonValue("-999999-01-01T00:00:00Z"),
            QJsonValue("+275760-09-13T00:00:00Z"), QJsonValue("2024-05-01T10:00:00+99:99"), QJsonValue("sunrise+99:59"),
            QJsonValue("25:00"), QJsonValue("YIELD"), QJsonValue("supplementary_lighting"), QJsonValue(QJsonArray()),
            QJsonValue(QJsonObject()), QJsonValue(QJsonArray{1, "x", QJsonValue::Null}),
            QJsonValue(QString(300, QLatin1Char('9'))), QJsonValue(QStringLiteral("\u0000\uFFFF"))};
        // One string in three is cut to a prefix. For 06:00, with five characters, bounded(6)
        // gives a length from 0 to 5, so the text can become empty or stay whole. The added one
        // also keeps the range above zero for empty text.
        if (original.isString() && _random.bounded(3) == 0) {
            const QString text = original.toString();
            return text.left(int(_random.bounded(quint32(text.size() + 1))));
        }
        return values.at(int(_random.bounded(quint32(values.size()))));
    }

    QRandomGenerator _random;
};

} // namespace

// Q_OBJECT stands in a source file here, so the generated moc code has to be included at the end,
// after the class is complete.
class ReaderFuzzTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The readers' developer-log lines would drown the report.
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.models.debug=false"));
    }

    // The clock is read between rounds, so a round under way is finished even if it overruns the
    // budget.
    void mutatedRepliesAreReadOrRefused()
    {
        // qEnvironmentVariableIntValue gives 0 for a variable that is unset or not a number, so
        // those cases, like zero and negative values, fall back to 4000.
        const qint64 budgetMs = qEnvironmentVariableIntValue("ZELVANE_FUZZ_MS") > 0
            ? qEnvironmentVariableIntValue("ZELVANE_FUZZ_MS")
            : 4000;
        // Tests for presence and not for a positive value, so that 0 can be used as a seed.
        const quint32 seed = qEnvironmentVariableIsSet("ZELVANE_FUZZ_SEED")
            ? quint32(qEnvironmentVariableIntValue("ZELVANE_FUZZ_SEED"))
            : 20240501u;
        Mutator mutator(seed);
        const QList<QJsonObject> inputs = seeds();
        QElapsedTimer clock;
        clock.start();
        int rounds = 0;
        while (clock.elapsed() < budgetMs) {
            // Round 5 takes the sixth body and applies 1 + 5 % 4 = 2 mutations. Each step works on
            // the result of the one before, so the changes add up.
            QJsonValue body = inputs.at(rounds % inputs.size());
            for (int step = 0, steps = 1 + rounds % 4; step < steps; ++step)
                body = mutator.mutate(body);
            // A mutation can replace the body itself with a non-object. The readers take objects,
            // so such a round feeds none of them.
            if (body.isObject())
                feedEveryReader(body.toObject());
            // The failure macros in feedEveryReader return from that helper and not from this
            // loop. Without this check the loop would run on and pile up reports.
            if (QTest::currentTestFailed())
                return;
            ++rounds;
        }
        qInfo("%d mutated bodies read by %lld readers", rounds, qint64(readers().size()));
        QVERIFY(rounds > 0);
    }

private:
    // Reads a body with each reader in turn. The first reading may be refused; a record that
    // accepted it and is marked for reading back goes through the second pass.
    void feedEveryReader(const QJsonObject &body)
    {
        for (const Reader &candidate : readers()) {
            QJsonObject written;
            // Handlers are tried in order, so the one for refusals has to stand before the general
            // one.
            try {
                written = candidate.readAndWrite(body);
            } catch (const JsonReadError &) {
                continue; // refused: fine
            } catch (const std::exception &error) {
                QFAIL(qPrintable(QStringLiteral("%1 threw %2 for %3")
                                     .arg(candidate.name, error.what(), QString::fromUtf8(compactJson(body)))));
            }
            if (!candidate.writtenFormReadsBack)
                continue;
            QJsonObject again;
            // A refusal gets no pass here: once a record has written a body, its reader has to
            // accept that body.
            try {
                again = candidate.readAndWrite(written);
            } catch (const std::exception &error) {
                QFAIL(qPrintable(QStringLiteral("%1 cannot read its own form %2: %3")
                                     .arg(candidate.name, QString::fromUtf8(compactJson(written)), error.what())));
            }
            // Compares the first written form with the second, not with the input, because reading
            // normalises: a temperature given as the text " -3,5" is written as the number -3.5.
            QVERIFY2(again == written, qPrintable(QStringLiteral("%1 wrote %2, then %3")
                                                      .arg(candidate.name, QString::fromUtf8(compactJson(written)),
                                                           QString::fromUtf8(compactJson(again)))));
        }
    }
};

ZELVANE_TEST_MAIN(ReaderFuzzTest)

} // namespace reader_fuzz_test

#include "reader_fuzz_test.moc"
