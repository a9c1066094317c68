// How long reading the largest reply takes: the series of a measurement chart, 40
// indicators of 3,600 points each, from the bytes that arrive to the records, against the
// bare JSON parse of the same bytes in the same run.

#include "paired_timing.h"

#include "common/domain/support/json_map.h"
#include "common/models/json_fields.h"
#include "common/models/measurement_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTest>

class MeasurementPlotReadBenchmark : public QObject {
    Q_OBJECT

    QByteArray _reply;

    // One point as the backend sends it; times a minute apart, a few without a fraction
    // of the second, a few values as integers and a few nulls.
    static QJsonObject point(int indicator, int index)
    {
        const int minutes = index;
        const QString time = QStringLiteral("2024-05-%1T%2:%3:00%4Z")
                                 .arg(1 + minutes / 1440, 2, 10, QLatin1Char('0'))
                                 .arg(minutes / 60 % 24, 2, 10, QLatin1Char('0'))
                                 .arg(minutes % 60, 2, 10, QLatin1Char('0'))
                                 .arg(index % 7 == 0 ? QString() : QStringLiteral(".000000"));
        QJsonObject json{{"source_type", index % 5 == 0 ? "manual" : "sensor"},
                         {"sensor_id", QStringLiteral("sensor-%1").arg(indicator % 8)},
                         {"sensor_name", QStringLiteral("Probe %1").arg(indicator % 8)},
                         {"measured_at", time},
                         {"status", index % 11 == 0 ? QJsonValue() : QJsonValue("ok")}};
        json.insert("value", index % 3 == 0 ? QJsonValue(20 + index % 9) : QJsonValue(18.25 + (index % 100) / 8.0));
        return json;
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false"));
        QJsonArray items;
        for (int indicator = 0; indicator < 40; ++indicator) {
            QJsonArray points;
            for (int index = 0; index < 3600; ++index)
                points.append(point(indicator, index));
            const QJsonArray limits{QJsonObject{{"start", "2024-05-01T00:00:00Z"},
                                                {"end", "2024-05-03T12:00:00Z"},
                                                {"min", 18},
                                                {"max", 26.5}}};
            items.append(QJsonObject{{"indicator", QStringLiteral("indicator_%1").arg(indicator)},
                                     {"indicator_limits", limits},
                                     {"measurements", points}});
        }
        _reply = QJsonDocument(items).toJson(QJsonDocument::Compact);
    }

    void fortyIndicatorsOf3600Points()
    {
        qsizetype parsed = 0;
        qsizetype read = 0;
        comparePaired(
            "measurement series, 40 x 3600 points", "bare parse",
            [&] { parsed = QJsonDocument::fromJson(_reply).array().size(); },
            [&] {
                const std::optional<JsonTape> tape = JsonTape::parse(_reply);
                const auto items = JsonMap::listOf(tape->root().toArray(),
                                                   [](const JsonTapeObject &item) { return MeasurementPlotItem::fromJson(item); });
                read = items.size() * items.value(0).measurements.size();
            });
        QCOMPARE(parsed, 40);
        QCOMPARE(read, 40 * 3600);
    }
};

QTEST_MAIN(MeasurementPlotReadBenchmark)

#include "measurement_plot_read_benchmark.moc"
