// The analytics plot's picture against a baseline in the same run:
// - 40 series of 3,600 points each laid out and painted at 1440 x 402 by the painter,
//   against one bare QPainter::drawPolyline per series of the same points, and against the
//   same points drawn in runs of 32;
// - a month of minute readings (43,200 points) painted with level of detail, against the
//   same painter drawing every segment.

#include "paired_timing.h"

#include "analytics_chart/presentation/widgets/plot_parts/analytics_plot_painter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

class AnalyticsPlotBenchmark : public QObject {
    Q_OBJECT

    const DateTime _start = DateTime::wallClock(2024, 5, 1);

    AnalyticsChartSeries series(int index, int points, int minutesApart) const
    {
        AnalyticsChartSeries s;
        s.key = QStringLiteral("series-%1").arg(index);
        s.indicator = QStringLiteral("indicator-%1").arg(index);
        s.color = QColor::fromHsv((index * 37) % 360, 200, 200);
        s.sourceType = SourceType::sensor;
        s.points.reserve(points);
        for (int i = 0; i < points; ++i)
            s.points.append({_start.addMinutes(qint64(i) * minutesApart),
                             50 + 30 * std::sin(i / 300.0 + index) + 5 * std::sin(i / 7.0)});
        return s;
    }

private slots:
    void fortySeries()
    {
        AnalyticsPlotPainter painter;
        for (int i = 0; i < 40; ++i)
            painter.series.append(series(i, 3600, 1));
        painter.minY = 0;
        painter.maxY = 100;
        painter.start = _start;
        painter.end = _start.addMinutes(3599);
        QImage image(1440, 402, QImage::Format_ARGB32_Premultiplied);
        // The baseline gets the points already mapped to pixels, as a lower bound.
        QList<QPolygonF> lines;
        for (const AnalyticsChartSeries &s : painter.series) {
            QPolygonF line;
            for (const AnalyticsChartPoint &p : s.points)
                line.append(QPointF(58 + 1382.0 * p.time.microsecondsSince(_start) / (3599 * 60e6),
                                    14 + 354 - 354 * p.value / 100));
            lines.append(line);
        }
        const auto paint = [&] {
            image.fill(Qt::white);
            QPainter p(&image);
            painter.paint(p, QSizeF(1440, 402));
        };
        comparePaired(
            "analytics plot, 40 x 3600 points at 1440 x 402", "bare drawPolyline",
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
        // The raster engine strokes one long antialiased polyline as one path, far slower
        // than the same points in short pieces: the fair floor is the pieces.
        comparePaired(
            "analytics plot, 40 x 3600 points at 1440 x 402", "bare drawPolyline in runs of 32",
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

    void monthOfMinutes()
    {
        AnalyticsPlotPainter painter;
        painter.series = {series(0, 43200, 1)};
        painter.minY = 0;
        painter.maxY = 100;
        painter.start = _start;
        painter.end = _start.addDays(30);
        AnalyticsPlotPainter full = painter;
        full.levelOfDetail = false;
        QImage image(1440, 402, QImage::Format_ARGB32_Premultiplied);
        comparePaired(
            "analytics plot, 43200 points with level of detail", "every segment",
            [&] {
                image.fill(Qt::white);
                QPainter p(&image);
                full.paint(p, QSizeF(1440, 402));
            },
            [&] {
                image.fill(Qt::white);
                QPainter p(&image);
                painter.paint(p, QSizeF(1440, 402));
            });
    }
};

QTEST_MAIN(AnalyticsPlotBenchmark)

#include "analytics_plot_benchmark.moc"
