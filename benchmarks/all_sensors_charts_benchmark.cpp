// The charts of all indicators, each against a baseline in the same run:
// - applying a reply of 40 indicators over 12 hours at a 1-minute step (two sensors a
//   minute and a formula value every 10 minutes, expanded on the step grid): read, mapped
//   to chart values, grouped by series and bounded, against the bare JSON parse of the
//   same bytes;
// - painting one light chart (grid, labels, limits band, two series) into a picture,
//   against a bare drawPolyline of the same points.

#include "paired_timing.h"

#include "charts/data/plot_query_lists.h"
#include "charts/data/range_model.h"
#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "charts_for_all_sensors/presentation/light_chart_painter.h"
#include "common/domain/support/json_map.h"
#include "common/models/json_fields.h"
#include "common/models/measurement_model.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPainter>
#include <QTest>

class AllSensorsChartsBenchmark : public QObject {
    Q_OBJECT

    const DateTime _end = DateTime::utc(2024, 5, 10, 12, 0);
    // The bytes both sides of the reply timing parse, built once before the tests.
    QByteArray _reply;
    std::unique_ptr<ChartForAllSensorsPageController> _controller;
    LightChartInput _chart;
    // The chart's values already turned into pixels, so the baseline pays nothing for scaling.
    QList<QPointF> _polyline;

    // An empty sensor leaves out the id and name, as the calculated points do.
    static QJsonObject point(const char *source, const QString &sensor, double value, const DateTime &at)
    {
        QJsonObject json{{"source_type", source}, {"measured_at", at.toIsoString()}, {"status", "ok"}, {"value", value}};
        if (!sensor.isEmpty()) {
            json.insert("sensor_id", sensor);
            json.insert("sensor_name", QStringLiteral("Probe ") + sensor);
        }
        return json;
    }

    // Runs the whole path from bytes to bounds and returns the number of mapped values, which the
    // test checks to prove that the work was really done.
    qsizetype apply()
    {
        const std::optional<JsonTape> tape = JsonTape::parse(_reply);
        const QList<MeasurementPlotItem> items = JsonMap::listOf(
            tape->root().toArray(), [](const JsonTapeObject &item) { return MeasurementPlotItem::fromJson(item); });
        qsizetype values = 0;
        for (const MeasurementPlotItem &item : items) {
            const QList<ChartValue> mapped =
                _controller->mapPlotItemToChartValues(item.indicator, item.measurements, item.indicatorLimits);
            const SeriesGroups groups = AllSensorsChartValues::groupBySeries(mapped);
            const QList<ChartValue> dominant = AllSensorsChartValues::dominantSeries(groups);
            const MinMaxRange bounds =
                AllSensorsChartValues::verticalBounds(mapped, AllSensorsChartValues::greenZones(item.indicatorLimits));
            values += mapped.size();
            // Grouping and bounds are computed for their cost alone; nothing reads the results.
            Q_UNUSED(dominant)
            Q_UNUSED(bounds)
        }
        return values;
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false"));
        // The clock is fixed at the end of the data before the controller is created, so a run
        // does not depend on today's date.
        DateTime::setFixedCurrentTime(_end);
        _controller = std::make_unique<ChartForAllSensorsPageController>();
        QJsonArray items;
        for (const QString &code : PlotQueryLists::allIndicatorCodes()) {
            QJsonArray points;
            // Both ends are included: minute 0 is 00:00 and minute 720 is 12:00, which makes 721
            // steps.
            for (int minute = 0; minute <= 12 * 60; ++minute) {
                const DateTime at = _end.addMinutes(minute - 12 * 60);
                // This sensor runs from 20.0 to 24.9 and the next from 19.0 to 25.9, so both cross
                // the upper limit of 24 and stay above the lower one of 18.
                points.append(point("sensor", QStringLiteral("s1"), 20 + (minute % 50) / 10.0, at));
                points.append(point("sensor", QStringLiteral("s2"), 19 + (minute % 70) / 10.0, at));
                // Gives 73 points, at minutes 0, 10 and so on to 720, with the values 1, 2 and 3
                // in turn.
                if (minute % 10 == 0)
                    points.append(point("calculated", QString(), 1 + (minute % 30) / 10.0, at));
            }
            // The limits start an hour before the first point and end an hour after the last, so
            // they cover the whole range.
            const QJsonArray limits{QJsonObject{{"start", _end.addHours(-13).toIsoString()},
                                                {"end", _end.addHours(1).toIsoString()}, {"min", 18}, {"max", 24}}};
            items.append(QJsonObject{{"indicator", code}, {"indicator_limits", limits}, {"measurements", points}});
        }
        _reply = QJsonDocument(items).toJson(QJsonDocument::Compact);

        // The painted chart uses the first indicator only; all of them carry the same points.
        const MeasurementPlotItem first = MeasurementPlotItem::fromJson(items.first().toObject());
        _chart.values = _controller->mapPlotItemToChartValues(first.indicator, first.measurements, first.indicatorLimits);
        _chart.groups = AllSensorsChartValues::groupBySeries(_chart.values);
        _chart.greenZones = AllSensorsChartValues::greenZones(first.indicatorLimits);
        _chart.indicatorCode = first.indicator;
        _chart.rangeKey = RangeKeys::hours12;
        _chart.size = QSizeF(600, 250);
        _chart.isDesktopCard = true;
        _chart.isWideScreen = true;
        // The frame comes from the filled chart input, so values, limits, range and size must be
        // set before this call.
        const LightChartFrame frame = LightChartPainterStatic::frameOf(_chart);
        // Every value goes into one line, in mapped order, so the baseline joins the series
        // instead of drawing them apart.
        for (const ChartValue &value : _chart.values)
            _polyline.append(QPointF(frame.x(value.measuredAt), frame.y(value.value)));
    }

    void applyReply()
    {
        qsizetype parsed = 0;
        qsizetype values = 0;
        comparePaired(
            "all-indicators reply, 40 x 12 h at 1 min", "bare parse",
            [&] { parsed = QJsonDocument::fromJson(_reply).array().size(); }, [&] { values = apply(); });
        // Ties the benchmark to its label: a changed list of indicator codes fails here.
        QCOMPARE(parsed, 40);
        // Three series of 721 values make 2163 per indicator and 86520 in all. The calculated
        // series counts in full because its 73 points are expanded to every minute.
        QCOMPARE(values, qsizetype(40) * (3 * (12 * 60 + 1)));
    }

    void paintOneChart()
    {
        QImage image(600, 250, QImage::Format_ARGB32_Premultiplied);
        comparePaired(
            "one light chart, 600 x 250", "bare drawPolyline",
            [&] {
                // Both sides clear the image and open their own painter, so these costs weigh
                // equally and the difference lies in the drawing. The painter ends with the
                // lambda, which frees the image for the next run.
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.drawPolyline(_polyline.constData(), int(_polyline.size()));
            },
            [&] {
                image.fill(Qt::white);
                QPainter painter(&image);
                LightChartPainterStatic(_chart).paint(painter);
            });
    }

    void cleanupTestCase()
    {
        _controller.reset();
        // The fixed time is static state that outlives the controller, so it is released here.
        DateTime::setFixedCurrentTime(std::nullopt);
    }
};

// Starts a QApplication, which drawing the chart's text requires.
QTEST_MAIN(AllSensorsChartsBenchmark)

#include "all_sensors_charts_benchmark.moc"
