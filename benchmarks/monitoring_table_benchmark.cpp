// How long a monitoring table of one week with every catalogue parameter takes from the
// bytes that arrive to the grid's rows and cell values, against the bare JSON parse of the
// same bytes in the same run.

#include "paired_timing.h"

#include "inner_page/monitoring_table/models/monitoring_definitions.h"
#include "inner_page/monitoring_table/models/monitoring_table_model.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_rows.h"
#include "platform/http/http_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTest>

class MonitoringTableBenchmark : public QObject {
    Q_OBJECT

    QByteArray _week;

private slots:
    void initTestCase()
    {
        // The readers' developer-log lines are not what is measured.
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false"));
        const QDate monday(2025, 3, 3);
        QJsonObject entries;
        int n = 0;
        for (const QString &key : MonitoringDefinitions::allParameterKeys()) {
            QJsonArray days;
            for (int day = 0; day < 7; ++day, ++n) {
                QJsonObject entry{{"day", monitoringDateText(monday.addDays(day))},
                                  {"value", QString::number(10 + n % 37) + u",5"_qs},
                                  {"comment", n % 5 == 0 ? QStringLiteral("Checked on ten plants.") : QString()},
                                  {"images", QJsonArray()}};
                if (n % 11 == 0)
                    entry.insert("source_type", "manual");
                days.append(entry);
            }
            entries.insert(key, days);
        }
        QJsonObject keyDates;
        for (const QString &key : MonitoringDefinitions::allKeyDateKeys())
            keyDates.insert(key, "2025-02-01");
        const QJsonObject table{{"id", "t1"},
                                {"section_id", "s1"},
                                {"sector_id", QJsonValue::Null},
                                {"from_date", "2025-03-03"},
                                {"to_date", "2025-03-10"},
                                {"stage_transitions", QJsonArray()},
                                {"stage_intervals", QJsonObject()},
                                {"parameters", QJsonArray::fromStringList(MonitoringDefinitions::allParameterKeys())},
                                {"parameter_entries", entries},
                                {"key_dates", keyDates}};
        _week = QJsonDocument(table).toJson(QJsonDocument::Compact);
    }

    void weekOfEveryParameter()
    {
        qsizetype parsed = 0;
        qsizetype rows = 0;
        qsizetype values = 0;
        const auto identity = [](const QString &key) { return key; };
        const PairedTiming timing = comparePaired(
            "151-parameter week into rows and values", "bare parse",
            [&] { parsed = QJsonDocument::fromJson(_week).object().size(); },
            [&] {
                const MonitoringTableModel table = MonitoringTableModel::fromJson(HttpResponse::decodeBody(_week).toObject());
                rows = MonitoringRows::buildRows(table, identity).size();
                values = MonitoringRows::buildValues(table, {}).size();
            });
        QCOMPARE(rows, 151 + 7);
        QCOMPARE(values, 151 * 7);
        QVERIFY(parsed > 0);
        Q_UNUSED(timing);
    }
};

QTEST_MAIN(MonitoringTableBenchmark)

#include "monitoring_table_benchmark.moc"
