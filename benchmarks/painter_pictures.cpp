// The pictures of the chart painters, for checking a change to a painter
// against the pictures taken before it (run offscreen):
//   painter_pictures DIR                  writes the analytics plot (40 series;
//   a selected one
//                                         with its zone and red parts; a dashed
//                                         comparison) and the indicator chart's
//                                         static layer at several sizes
//   painter_pictures compare A B          counts the pixels whose four channels
//   differ, and
//                                         those that differ by more than 96 in
//                                         sum
//   painter_pictures crop A B OUT X Y W   A above B, a W x W/2 crop at (X, Y)
//   scaled 4 x

#include "analytics_chart/presentation/widgets/plot_parts/analytics_plot_painter.h"
#include "charts/data/range_model.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_page_controller.h"
#include "specific_mark_chart_of_sensors/presentation/line_chart_painters.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Both kinds of plot data start at a fixed date, never at today's, so two runs put the same points
// at the same times and their pictures can be compared.
static const DateTime start0 = DateTime::wallClock(2024, 5, 1);

// Everything follows from the index, with no random part, so a series looks the same in every run.
// The hue wraps at 360: index 10 gives 370, so hue 10. The two sines add at most 35 to either side
// of 50, which keeps the values between 15 and 85.
static AnalyticsChartSeries series(int index, int points, int minutesApart)
{
    AnalyticsChartSeries s;
    s.key = QStringLiteral("series-%1").arg(index);
    s.indicator = QStringLiteral("indicator-%1").arg(index);
    s.color = QColor::fromHsv((index * 37) % 360, 200, 200);
    s.sourceType = SourceType::sensor;
    for (int i = 0; i < points; ++i)
        s.points.append({start0.addMinutes(qint64(i) * minutesApart),
            50 + 30 * std::sin(i / 300.0 + index) + 5 * std::sin(i / 7.0)});
    return s;
}

static void save(const AnalyticsPlotPainter &painter, QSize size, const QString &path)
{
    // A new QImage has undefined pixels, so the white fill must come before the painter draws, or
    // leftover memory would show up as differences between runs.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    painter.paint(p, QSizeF(size));
    // The painter has to let go of the image before it is written out.
    p.end();
    image.save(path);
}

// The argument count and the first word together choose the mode. Whatever matches neither compare
// nor crop goes on to the writing mode, with the first argument as the folder.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*.debug=false"));
    if (argc == 4 && QByteArray(argv[1]) == "compare") {
        // Both pictures are brought to one format, so the channel values mean the same on both
        // sides whatever format each was loaded in.
        const QImage a = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_ARGB32);
        // The loop reads the same x and y from both pictures, so it needs equal sizes. Only
        // unequal sizes give exit code 1; differing pixels are printed and still end with 0.
        if (a.size() != b.size()) {
            std::printf("size differs\n");
            return 1;
       }
        int any = 0, over = 0, worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                // The sum runs from 0 to 1020. A pixel that is off by 40 in red, green and blue
                // gives 120 and counts in both figures; one that is off by 1 in a single channel
                // counts only as differing.
                const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                    + std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
                any += d > 0;
                over += d > 96;
                worst = std::max(worst, d);
           }
        std::printf("%s: %d differ, %d of %d by > 96, max %d\n", argv[3], any, over, a.width() * a.height(), worst);
        return 0;
   }
    if (argc == 8 && QByteArray(argv[1]) == "crop") {
        const int x = atoi(argv[5]), y = atoi(argv[6]), w = atoi(argv[7]);
        // The default scaling does no smoothing, so each source pixel stays a plain 4 x 4 block
        // and its exact colour can be seen. With W = 100, a 100 x 50 crop becomes 400 x 200.
        const QImage a = QImage(QString::fromLocal8Bit(argv[2])).copy(x, y, w, w / 2).scaled(w * 4, w * 2);
        const QImage b = QImage(QString::fromLocal8Bit(argv[3])).copy(x, y, w, w / 2).scaled(w * 4, w * 2);
        // The extra 8 rows stay red as a divider. With W = 100 the picture is 400 x 408: A fills
        // rows 0 to 199 and B starts at row 208.
        QImage out(w * 4, w * 4 + 8, QImage::Format_ARGB32);
        out.fill(Qt::red);
        QPainter p(&out);
        p.drawImage(0, 0, a);
        p.drawImage(0, w * 2 + 8, b);
        p.end();
        out.save(QString::fromLocal8Bit(argv[4]));
        return 0;
   }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    AnalyticsPlotPainter painter;
    // 3600 points one minute apart end at minute 3599, exactly where the time axis set below ends.
    for (int i = 0; i < 40; ++i)
        painter.series.append(series(i, 3600, 1));
    painter.minY = 0;
    painter.maxY = 100;
    painter.start = start0;
    painter.end = start0.addMinutes(3599);
    for (QSize size : {QSize(1440, 402), QSize(1440, 900), QSize(550, 402)})
        save(painter, size, dir + QStringLiteral("/plot40_%1x%2.png").arg(size.width()).arg(size.height()));
    // The copy keeps the axes, so only the series, the selection and the zone differ from the
    // first plot.
    AnalyticsPlotPainter selected = painter;
    // The first six series include series-2, the key selected on the next line; the two must be
    // kept in step.
    selected.series = painter.series.mid(0, 6);
    selected.selectedSeriesKey = QStringLiteral("series-2");
    // Between minutes 300 and 3000 the slow sine turns through 9 radians, more than a full wave,
    // so the selected curve leaves the 40 to 70 band both above and below.
    selected.limits = {{start0.addMinutes(300), start0.addMinutes(3000), 40, 70}};
    for (QSize size : {QSize(1440, 402), QSize(1440, 900)})
        save(selected, size, dir + QStringLiteral("/selected_%1x%2.png").arg(size.width()).arg(size.height()));
    AnalyticsPlotPainter dashed = painter;
    // 200 points 18 minutes apart end at minute 3582, just inside the axis taken over from the
    // first plot.
    dashed.series = {series(1, 200, 18), series(2, 200, 18)};
    dashed.series[1].isComparison = true;
    save(dashed, QSize(1440, 900), dir + QStringLiteral("/dashed_1440x900.png"));

    // The indicator chart's static layer as the benchmark fills it.
    const DateTime now = DateTime::wallClock(2024, 5, 31, 12, 0);
    // The clock is pinned before the controller is made, so whatever asks for the current time
    // gets the same moment in every run.
    DateTime::setFixedCurrentTime(now.withUtcFlag(true));
    SpecificMarkChartPageController controller;
    controller.mark = QStringLiteral("air_temperature");
    controller.title = controller.mark;
    controller.selectedRange = RangeKeys::days30;
    // The window is worked out from the pinned time, and the points below are laid from its start.
    const IndicatorChartRange window = SpecificMarkChartPageController::plotRange(RangeKeys::days30, std::nullopt, now);
    controller.rangeStart = controller.displayStart = window.start;
    controller.rangeEnd = window.end;
    controller.displayEnd = SpecificMarkChartPageController::displayEndFor(window.end, RangeKeys::days30);
    controller.stepMinutes = 30;
    QList<MeasurementPlotPoint> points;
    for (int s = 0; s < 10; ++s) {
        // 1440 points at 30 minutes cover 30 days, the last one half an hour before the end. Ten
        // sensors make 14,400 points, each sensor's wave shifted by its number and held between
        // 17.5 and 24.5.
        for (int i = 0; i < 1440; ++i) {
            MeasurementPlotPoint point;
            point.sourceType = SourceType::sensor;
            point.sensorId = QStringLiteral("sensor-%1").arg(s);
            point.sensorName = point.sensorId->toUpper();
            point.status = QStringLiteral("ok");
            point.measuredAt = window.start.addMinutes(qint64(i) * 30);
            point.value = 21 + 3 * std::sin(i / 48.0 + s) + 0.5 * std::sin(i / 5.0);
            points.append(point);
       }
   }
    controller.setList(points);
    for (QSize size : {QSize(1200, 500), QSize(1440, 900), QSize(500, 400)}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        // The painter takes its size when it is made, so each picture gets its own. The last
        // argument is true only for the 500 wide picture.
        LineChartPainterStatic(controller, QSizeF(size), size.width() < 600).paint(p);
        p.end();
        image.save(dir + QStringLiteral("/indicator_%1x%2.png").arg(size.width()).arg(size.height()));
   }
    std::printf("written to %s\n", qPrintable(dir));
    return 0;
}
