// The indicator chart's two layers against baselines in the same run:
// - the static layer (grid, labels, limits, one line per series) of 10 series x 1,440 points
//   (30 days at 30 minutes) painted at 1200 x 500, against one bare QPainter::drawPolyline
//   per series of the same points already mapped to pixels;
// - one hover step (the value under the pointer chosen and the pointer layer painted) and the
//   choice alone, against a bare scan of every point for the one nearest the pointer's time.

#include "paired_timing.h"

#include "charts/data/range_model.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_page_controller.h"
#include "specific_mark_chart_of_sensors/presentation/line_chart_painters.h"

#include <QApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

constexpr int seriesCount = 10;
constexpr int pointsPerSeries = 1440;
constexpr int stepMinutes = 30;
const QSizeF chartSize(1200, 500);

} // namespace

class IndicatorChartBenchmark : public QObject {
    Q_OBJECT

    const DateTime _now = DateTime::wallClock(2024, 5, 31, 12, 0);
    std::unique_ptr<SpecificMarkChartPageController> _controller;
    QList<MeasurementPlotPoint> _points;

private slots:
    void initTestCase()
    {
        // The controller's developer-log lines are not what is measured.
        QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false"));
        DateTime::setFixedCurrentTime(_now.withUtcFlag(true));
        _controller = std::make_unique<SpecificMarkChartPageController>();
        _controller->mark = QStringLiteral("air_temperature");
        _controller->title = _controller->mark;
        _controller->selectedRange = RangeKeys::days30;
        const IndicatorChartRange window =
            SpecificMarkChartPageController::plotRange(RangeKeys::days30, std::nullopt, _now);
        _controller->rangeStart = _controller->displayStart = window.start;
        _controller->rangeEnd = window.end;
        _controller->displayEnd = SpecificMarkChartPageController::displayEndFor(window.end, RangeKeys::days30);
        _controller->stepMinutes = stepMinutes;
        for (int s = 0; s < seriesCount; ++s) {
            for (int i = 0; i < pointsPerSeries; ++i) {
                MeasurementPlotPoint point;
                point.sourceType = SourceType::sensor;
                point.sensorId = QStringLiteral("sensor-%1").arg(s);
                point.sensorName = point.sensorId->toUpper();
                point.status = QStringLiteral("ok");
                point.measuredAt = window.start.addMinutes(qint64(i) * stepMinutes);
                point.value = 21 + 3 * std::sin(i / 48.0 + s) + 0.5 * std::sin(i / 5.0);
                _points.append(point);
            }
        }
        _controller->setList(_points);
        QVERIFY(_controller->visibleGroupedData().size() == seriesCount);
    }

    void staticLayer()
    {
        const IndicatorChartFrame frame = IndicatorChartFrame::build(*_controller, chartSize);
        // The baseline gets the points already mapped to pixels, as a lower bound.
        QList<QPolygonF> lines;
        for (const auto &series : _controller->visibleGroupedData()) {
            QPolygonF line;
            for (const MeasurementPlotPoint &p : series.second)
                line.append(QPointF(frame.xOfTime(p.measuredAt), frame.y(p.value)));
            lines.append(line);
        }
        QImage image(chartSize.toSize(), QImage::Format_ARGB32_Premultiplied);
        const auto paint = [&] {
            image.fill(Qt::white);
            QPainter p(&image);
            LineChartPainterStatic(*_controller, chartSize, false).paint(p);
        };
        comparePaired(
            "indicator chart static layer, 10 x 1440 points at 1200 x 500", "bare drawPolyline",
            [&] {
                image.fill(Qt::white);
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing);
                for (const QPolygonF &line : lines) {
                    p.setPen(QPen(Qt::blue, 1.5));
                    p.drawPolyline(line);
                }
            },
            paint);
        // The same points in runs of 32: one long antialiased polyline is stroked as one path,
        // far slower than short pieces.
        comparePaired(
            "indicator chart static layer, 10 x 1440 points at 1200 x 500", "bare drawPolyline in runs of 32",
            [&] {
                image.fill(Qt::white);
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(QPen(Qt::blue, 1.5));
                for (const QPolygonF &line : lines) {
                    for (qsizetype from = 0; from + 1 < line.size(); from += 31)
                        p.drawPolyline(line.constData() + from, int(std::min<qsizetype>(32, line.size() - from)));
                }
            },
            paint);
    }

    void hoverStep()
    {
        const QList<int> ids = seriesIds();
        QVERIFY(!ids.isEmpty());
        QImage image(chartSize.toSize(), QImage::Format_ARGB32_Premultiplied);
        int step = 0;
        double sink = 0;
        // What a hover without the slot grid would do: look at every point.
        const auto bareScan = [&] {
            const DateTime target = _controller->rangeStart->addMinutes(qint64(step++ % pointsPerSeries) * stepMinutes);
            qint64 best = std::numeric_limits<qint64>::max();
            for (const MeasurementPlotPoint &p : _points) {
                const qint64 distance = std::abs(p.measuredAt.microsecondsSince(target));
                if (distance < best) {
                    best = distance;
                    sink += p.value;
                }
            }
        };
        const auto choose = [&] {
            _controller->setSensorValue(ids.at(step % ids.size()), step % pointsPerSeries);
            ++step;
        };
        comparePaired("indicator chart hover choice over 10 x 1440 points", "bare scan of the points", bareScan,
                      choose);
        comparePaired("indicator chart hover step (choice and pointer layer painted)", "bare scan of the points",
                      bareScan, [&] {
                          choose();
                          image.fill(Qt::transparent);
                          QPainter p(&image);
                          LineChartPainterDynamic(*_controller, chartSize, true).paint(p);
                      });
        QVERIFY(sink >= 0);
    }

private:
    QList<int> seriesIds() const
    {
        QList<int> ids;
        for (const auto &series : _controller->visibleGroupedData())
            ids.append(series.first);
        return ids;
    }
};

QTEST_MAIN(IndicatorChartBenchmark)

#include "indicator_chart_benchmark.moc"
