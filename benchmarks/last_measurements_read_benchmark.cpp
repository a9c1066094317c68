// How long the indicators tab takes from the reply of a section's latest values to its maps:
// 40 indicators with 24 per-sensor values each, read into records and grouped into the value
// per indicator, against the bare JSON parse of the same bytes in the same run. The subject is
// the application's road (the body read from its bytes, as the provider hands it on, then the
// repository's read); the same through Qt's decoded objects, the way it was read before, is
// printed beside it.

#include "paired_timing.h"

#include "common/domain/scada/measurements_repository.h"
#include "common/domain/support/json_map.h"
#include "common/models/json_fields.h"
#include "common/models/measurement_model.h"
#include "inner_page/page/warmhouse/application/last_measurement_rules.h"
#include "platform/http/http_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTest>

class LastMeasurementsReadBenchmark : public QObject {
    Q_OBJECT

    QByteArray _reply;

    static QJsonObject sensorValue(int indicator, int sensor)
    {
        return {{"sensor_id", QStringLiteral("sensor-%1-%2").arg(indicator).arg(sensor)},
                {"sensor_status", sensor % 9 == 0 ? "error" : "ok"},
                {"value", 20.5 + sensor / 4.0},
                {"measured_at", QStringLiteral("2024-05-01T10:%1:00Z").arg(sensor, 2, 10, QLatin1Char('0'))},
                {"status", sensor % 5 == 0 ? "warning" : "normal"}};
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false"));
        QJsonArray items;
        for (int indicator = 0; indicator < 40; ++indicator) {
            QJsonArray sensors;
            for (int sensor = 0; sensor < 24; ++sensor)
                sensors.append(sensorValue(indicator, sensor));
            items.append(QJsonObject{{"indicator", QStringLiteral("indicator_%1").arg(indicator)},
                                     {"source_type", "sensor"},
                                     {"value", 21.25},
                                     {"measured_at", "2024-05-01T10:30:00Z"},
                                     {"status", "normal"},
                                     {"sensors", sensors}});
        }
        _reply = QJsonDocument(items).toJson(QJsonDocument::Compact);
    }

    void fortyIndicatorsOf24Sensors()
    {
        qsizetype parsed = 0;
        qsizetype grouped = 0;
        comparePaired(
            "latest values, 40 x 24 sensors", "bare parse",
            [&] { parsed = QJsonDocument::fromJson(_reply).array().size(); },
            [&] {
                ProviderReply reply = ProviderReply::status(200);
                if (std::optional<JsonTape> tape = JsonTape::parse(_reply); tape && tape->root().isArray())
                    reply.tape = std::make_shared<const JsonTape>(std::move(*tape));
                const auto items = MeasurementsRepository::readMeasurementsLast(reply);
                grouped = LastMeasurementRules::group(items.value(), true).latest.size();
            });
        QCOMPARE(parsed, 40);
        QCOMPARE(grouped, 40);
    }

    void throughDecodedObjects()
    {
        qsizetype parsed = 0;
        qsizetype grouped = 0;
        comparePaired(
            "latest values through decoded objects", "bare parse",
            [&] { parsed = QJsonDocument::fromJson(_reply).array().size(); },
            [&] {
                const auto items = JsonMap::listOf(HttpResponse::decodeBody(_reply).toArray(),
                                                   [](const QJsonObject &item) { return MeasurementLastItem::fromJson(item); });
                grouped = LastMeasurementRules::group(items, true).latest.size();
            });
        QCOMPARE(parsed, 40);
        QCOMPARE(grouped, 40);
    }
};

QTEST_MAIN(LastMeasurementsReadBenchmark)

#include "last_measurements_read_benchmark.moc"
