// The monitoring table in two pairs, each measured in the same run:
// - a week with every catalogue parameter, from the bytes that arrive to the grid's rows and
//   cell values, against the bare JSON parse of the same bytes (and the same through Qt's
//   decoded objects, the way it was read before);
// - a cell-edit reply (the whole week, one value changed) applied by the controller and the
//   grid painted once at 1280 x 800, for the 151 parameters against the first 12: the grid
//   paints only the rows in view, so what grows with the rows is the apply step.

#include "paired_timing.h"

#include "common/models/json_fields.h"
#include "inner_page/monitoring_table/domain/monitoring_table_repository.h"
#include "inner_page/monitoring_table/models/monitoring_definitions.h"
#include "inner_page/monitoring_table/models/monitoring_table_model.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_rows.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_geometry.h"
#include "platform/http/http_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTest>

#include <memory>

class MonitoringTableBenchmark : public QObject {
    Q_OBJECT

    QByteArray _week;

    // A week of the given parameters; `edit` changes the first parameter's Monday value, as
    // the reply to a cell edit does.
    static QJsonObject weekJson(const QStringList &parameters, int edit)
    {
        const QDate monday(2025, 3, 3);
        QJsonObject entries;
        int n = 0;
        for (const QString &key : parameters) {
            QJsonArray days;
            for (int day = 0; day < 7; ++day, ++n) {
                const int value = n == 0 ? 10 + edit : 10 + n % 37;
                QJsonObject entry{{"day", monitoringDateText(monday.addDays(day))},
                                  {"value", QString::number(value) + u",5"_qs},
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
        return {{"id", "t1"},
                {"section_id", "s1"},
                {"sector_id", QJsonValue::Null},
                {"from_date", "2025-03-03"},
                {"to_date", "2025-03-10"},
                {"stage_transitions", QJsonArray()},
                {"stage_intervals", QJsonObject()},
                {"parameters", QJsonArray::fromStringList(parameters)},
                {"parameter_entries", entries},
                {"key_dates", keyDates}};
    }

    // A controller showing a week of the given parameters in a grid of its own window; each
    // call of `editReply` applies the reply to the next edit and paints the grid again.
    struct ShownWeek
    {
        MonitoringTableController controller;
        std::unique_ptr<QWidget> window;
        MonitoringGrid *grid = nullptr;
        MonitoringTableModel tables[2];
        QImage image;
        int edits = 0;

        explicit ShownWeek(const QStringList &parameters)
            : window(std::make_unique<QWidget>())
            , image(1280, 800, QImage::Format_ARGB32_Premultiplied)
        {
            for (int i = 0; i < 2; ++i)
                tables[i] = MonitoringTableModel::fromJson(weekJson(parameters, i));
            controller.applyMonitoringTable(tables[0]);
            auto *bar = new QScrollBar(Qt::Horizontal, window.get());
            bar->hide();
            const QSize size(1280, 800);
            grid = new MonitoringGrid(controller, bar, MonitoringResponsiveLayout::resolve(size), window.get());
            grid->setGeometry(0, 0, size.width(), size.height());
            window->resize(size);
            window->show();
            QCoreApplication::processEvents();
            // One paint per reply, the one measured: a shown window would paint the grid a
            // second time from the event loop.
            window->hide();
        }

        void editReply()
        {
            controller.applyMonitoringTable(tables[++edits % 2]);
            // The grid follows the controller on the next turn of the event loop.
            QCoreApplication::processEvents();
            grid->render(&image);
        }
    };

private slots:
    void initTestCase()
    {
        // The readers' developer-log lines are not what is measured.
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false"));
        _week = QJsonDocument(weekJson(MonitoringDefinitions::allParameterKeys(), 0)).toJson(QJsonDocument::Compact);
    }

    // The application's road: the reply read from its bytes (as the provider hands it on) by
    // the repository, then the grid's rows and values.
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
                ProviderReply reply = ProviderReply::status(200);
                if (std::optional<JsonTape> tape = JsonTape::parse(_week))
                    reply.tape = std::make_shared<const JsonTape>(std::move(*tape));
                const auto table = MonitoringTableRepository::parse(reply, u"");
                rows = MonitoringRows::buildRows(table.value(), identity).size();
                values = MonitoringRows::buildValues(table.value(), {}).size();
            });
        QCOMPARE(rows, 151 + 7);
        QCOMPARE(values, 151 * 7);
        QVERIFY(parsed > 0);
        Q_UNUSED(timing);
    }

    // The same week decoded into Qt's objects first, as it was read before.
    void weekThroughDecodedObjects()
    {
        qsizetype parsed = 0;
        qsizetype values = 0;
        const auto identity = [](const QString &key) { return key; };
        comparePaired(
            "151-parameter week through decoded objects", "bare parse",
            [&] { parsed = QJsonDocument::fromJson(_week).object().size(); },
            [&] {
                const MonitoringTableModel table = MonitoringTableModel::fromJson(HttpResponse::decodeBody(_week).toObject());
                values = MonitoringRows::buildRows(table, identity).size() + MonitoringRows::buildValues(table, {}).size();
            });
        QCOMPARE(values, 151 + 7 + 151 * 7);
        QVERIFY(parsed > 0);
    }

    void cellEditReplyAppliedAndPainted()
    {
        const QStringList all = MonitoringDefinitions::allParameterKeys();
        QCOMPARE(all.size(), 151);
        ShownWeek small(all.mid(0, 12));
        ShownWeek large(all);
        comparePaired("cell-edit reply applied and painted, 151 parameters", "the same for 12 parameters",
                      [&] { small.editReply(); }, [&] { large.editReply(); });
        QVERIFY(large.grid->rebuildCount() >= 1);
    }
};

QTEST_MAIN(MonitoringTableBenchmark)

#include "monitoring_table_benchmark.moc"
