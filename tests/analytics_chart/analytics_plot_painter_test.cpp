// The analytics plot's picture: what lands on which pixel (zones, out-of-limit segments,
// dimming, nothing on a too small canvas), the time-axis tick families and their skipping
// near the data edge, the value ticks, level of detail against the full drawing, lines drawn
// in runs, and the series layer that a pan moves against a whole picture of its window.

#include "test_main.h"

#include "analytics_chart/presentation/widgets/plot_parts/analytics_plot_painter.h"
#include "analytics_chart/presentation/widgets/plot_parts/analytics_series_layer.h"
#include "common/widgets/polyline_runs.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>

namespace analytics_plot_painter_test {

namespace {

const DateTime t0 = DateTime::wallClock(2024, 5, 10, 0, 0);

AnalyticsChartSeries lineSeries(const QString &key, QColor color, const QList<std::pair<double, double>> &hoursAndValues,
                                std::optional<SourceType> source = SourceType::sensor)
{
    AnalyticsChartSeries s;
    s.key = key;
    s.indicator = QStringLiteral("air_temperature");
    s.color = color;
    s.sourceType = source;
    for (const auto &[hour, value] : hoursAndValues)
        s.points.append({t0.addMicroseconds(qint64(hour * DateTime::microsecondsPerHour)), value});
    return s;
}

AnalyticsPlotPainter basePainter()
{
    AnalyticsPlotPainter p;
    p.minY = 0;
    p.maxY = 100;
    p.start = t0;
    p.end = t0.addHours(10);
    p.selectedRange = QStringLiteral("12Ч");
    return p;
}

// What `draw` paints on a picture of `size` filled with `background`.
QImage pictureOf(QSize size, QImage::Format format, QColor background, const std::function<void(QPainter &)> &draw,
                 qreal devicePixelRatio = 1)
{
    QImage image(size * devicePixelRatio, format);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(background);
    QPainter p(&image);
    draw(p);
    return image;
}

QImage render(const AnalyticsPlotPainter &painter, QSize size)
{
    return pictureOf(size, QImage::Format_ARGB32, Qt::white, [&](QPainter &p) { painter.paint(p, QSizeF(size)); });
}

// Every kind of line over a day, sliced to the 10-hour window at `sliceFrom` and shown at
// `windowFrom`: a dense selected line against limits, a sparse one, manual dots and a dashed
// comparison.
AnalyticsPlotPainter panFixture(const DateTime &windowFrom, std::optional<DateTime> sliceFrom)
{
    const auto sliced = [&](AnalyticsChartSeries s) {
        if (!sliceFrom)
            return s;
        QList<AnalyticsChartPoint> kept;
        for (const AnalyticsChartPoint &p : s.points) {
            if (!(p.time < *sliceFrom) && !(sliceFrom->addHours(10) < p.time))
                kept.append(p);
        }
        s.points = kept;
        return s;
    };
    QList<std::pair<double, double>> dense, sparse, dots, dashed;
    for (int minute = 0; minute < 24 * 60; ++minute)
        dense.append({minute / 60.0, 50 + 25 * std::sin(minute / 40.0) + 4 * std::sin(minute / 3.0)});
    for (int hour = 0; hour < 24; ++hour) {
        sparse.append({hour + 0.25, 20 + 10 * (hour % 3)});
        dashed.append({hour + 0.5, 80 - 5 * (hour % 2)});
    }
    for (int half = 0; half < 48; ++half)
        dots.append({half / 2.0 + 0.1, 35 + 3 * (half % 4)});
    AnalyticsChartSeries comparison = lineSeries(QStringLiteral("cmp"), QColor(0xFF8A2BE2u), dashed);
    comparison.isComparison = true;
    AnalyticsPlotPainter p;
    p.series = {sliced(lineSeries(QStringLiteral("dense"), QColor(0xFF2F6FDEu), dense)),
                sliced(lineSeries(QStringLiteral("sparse"), QColor(0xFF1B9E77u), sparse)),
                sliced(lineSeries(QStringLiteral("dots"), QColor(0xFFD95F02u), dots, SourceType::manual)),
                sliced(comparison)};
    p.minY = 0;
    p.maxY = 100;
    p.start = windowFrom;
    p.end = windowFrom.addHours(10);
    p.selectedRange = QStringLiteral("12Ч");
    p.limits = {{t0, t0.addHours(7), 30, 70}, {t0.addHours(7), t0.addHours(24), 40, 60}};
    p.selectedSeriesKey = QStringLiteral("dense");
    return p;
}

// The window at `windowFrom` cut from the series of `day` as the prefetch cache cuts it: the
// window's points, and all of them shared as the points around it.
AnalyticsPlotPainter cutFrom(const AnalyticsPlotPainter &day, const DateTime &windowFrom)
{
    AnalyticsPlotPainter p = day;
    p.start = windowFrom;
    p.end = windowFrom.addHours(10);
    for (AnalyticsChartSeries &s : p.series) {
        s.cachedPoints = s.points;
        QList<AnalyticsChartPoint> kept;
        for (const AnalyticsChartPoint &point : s.cachedPoints) {
            if (!(point.time < p.start) && !(p.end < point.time))
                kept.append(point);
        }
        s.points = kept;
    }
    return p;
}

QImage layerPicture(const AnalyticsSeriesLayer &layer, QSize size, qreal devicePixelRatio = 1)
{
    return pictureOf(
        size, QImage::Format_ARGB32_Premultiplied, Qt::transparent, [&](QPainter &p) { layer.draw(p, size); },
        devicePixelRatio);
}

QImage seriesLayerPicture(const AnalyticsPlotPainter &painter, QSize size, qreal devicePixelRatio = 1)
{
    return pictureOf(
        size, QImage::Format_ARGB32_Premultiplied, Qt::transparent,
        [&](QPainter &p) { painter.paintSeriesLayer(p, QSizeF(size)); }, devicePixelRatio);
}

// The pixels `actual` paints differently from `expected` (by more than 96 over the four
// channels), and those `expected` paints at all.
std::pair<int, int> differingAndPainted(const QImage &actual, const QImage &expected)
{
    int differing = 0, painted = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            if (qAlpha(b) > 0)
                ++painted;
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))
                    + std::abs(qAlpha(a) - qAlpha(b))
                > 96)
                ++differing;
        }
    }
    return {differing, painted};
}

// The plot's pixel of a time (hours from t0) and a value on a 1058 × 448 canvas showing 10 h
// over 0…100: a plot of 1000 × 400 from (58, 14).
QPoint at(double hour, double value)
{
    return {int(std::lround(58 + hour * 100)), int(std::lround(14 + 400 - value * 4))};
}

} // namespace

class AnalyticsPlotPainterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    void tooSmallCanvasDrawsNothing_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("58 wide") << QSize(58, 300);
        QTest::newRow("48 high") << QSize(300, 48);
        QTest::newRow("58 x 48") << QSize(58, 48);
    }

    void tooSmallCanvasDrawsNothing()
    {
        QFETCH(QSize, size);
        AnalyticsPlotPainter painter = basePainter();
        painter.series = {lineSeries(QStringLiteral("a"), Qt::blue, {{0, 10}, {10, 90}})};
        const QImage image = render(painter, size);
        QImage white(size, QImage::Format_ARGB32);
        white.fill(Qt::white);
        QCOMPARE(image, white);
    }

    // The zone is green, the selected series' segment into an out-of-limit point red, the
    // one before it in the series' colour; another series is dimmed to a tenth.
    void zonesLimitsAndDimming()
    {
        AnalyticsPlotPainter painter = basePainter();
        painter.limits = {{t0, t0.addHours(10), 20, 60}};
        painter.series = {lineSeries(QStringLiteral("sel"), Qt::blue, {{1, 40}, {3, 40}, {5, 90}}),
                          lineSeries(QStringLiteral("other"), QColor(0, 0, 0), {{0, 83}, {10, 83}})};
        painter.selectedSeriesKey = QStringLiteral("sel");
        const QImage image = render(painter, QSize(1058, 448));

        // The zone's 0x33299320 blended over the white: a fifth of its green.
        const QColor zone = image.pixelColor(at(7.3, 35));
        const double a = 0x33 / 255.0;
        const auto blend = [a](int channel) { return int(std::lround(255 * (1 - a) + channel * a)); };
        QVERIFY2(std::abs(zone.red() - blend(0x29)) <= 2 && std::abs(zone.green() - blend(0x93)) <= 2
                     && std::abs(zone.blue() - blend(0x20)) <= 2,
                 qPrintable(zone.name()));
        const QColor blue = image.pixelColor(at(2, 40));
        QVERIFY2(blue.blue() > 200 && blue.red() < 80, qPrintable(blue.name()));
        const QColor red = image.pixelColor(at(4, 65));
        QVERIFY2(red.red() > 180 && red.green() < 120 && red.blue() < 120, qPrintable(red.name()));
        const QColor dim = image.pixelColor(at(8.3, 83));
        QVERIFY2(dim.red() > 200 && dim.red() < 250, qPrintable(dim.name()));

        // Without a selection the same point is not judged against the limits.
        painter.selectedSeriesKey.reset();
        const QColor unselected = render(painter, QSize(1058, 448)).pixelColor(at(4, 65));
        QVERIFY2(unselected.blue() > 200 && unselected.red() < 150 && unselected.green() < 150, qPrintable(unselected.name()));
    }

    void manualDotsAndComparisonDashes()
    {
        AnalyticsPlotPainter painter = basePainter();
        AnalyticsChartSeries manual = lineSeries(QStringLiteral("m"), Qt::blue, {{2, 50}, {6, 50}}, SourceType::manual);
        AnalyticsChartSeries dashed = lineSeries(QStringLiteral("d"), Qt::black, {{0, 20}, {10, 20}});
        dashed.isComparison = true;
        painter.series = {manual, dashed};
        const QImage image = render(painter, QSize(1058, 448));
        QCOMPARE(image.pixelColor(at(2, 50)).blue() > 200, true);
        // No line joins the dots.
        QCOMPARE(image.pixelColor(at(4.25, 52)), QColor(Qt::white));
        // 8 px of dash, then 6 px of gap, from the start of the segment.
        const int y = at(0, 20).y();
        QVERIFY(image.pixelColor(62, y).lightness() < 128);
        QVERIFY(image.pixelColor(69, y).lightness() > 200);
        QVERIFY(image.pixelColor(74, y).lightness() < 128);
    }

    void valueTicks_data()
    {
        QTest::addColumn<double>("minY");
        QTest::addColumn<double>("maxY");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("step");
        QTest::newRow("zero floor above 50") << -5.0 << 100.0 << 0.0 << 10.0;
        QTest::newRow("negative kept below 50") << -5.0 << 40.0 << -5.0 << 5.0;
        QTest::newRow("equal bounds") << 3.0 << 3.0 << 3.0 << 0.0000001;
    }

    void valueTicks()
    {
        QFETCH(double, minY);
        QFETCH(double, maxY);
        QFETCH(double, first);
        QFETCH(double, step);
        const QList<double> ticks = AnalyticsPlotPainter::buildYTicks(minY, maxY);
        QVERIFY(!ticks.isEmpty());
        QVERIFY2(std::abs(ticks.first() - first) < 1e-9, qPrintable(QString::number(ticks.first())));
        if (ticks.size() > 1)
            QVERIFY2(std::abs(ticks[1] - ticks[0] - step) < 1e-9, qPrintable(QString::number(ticks[1] - ticks[0])));
        QCOMPARE(AnalyticsPlotPainter::formatYTick(2.5), QStringLiteral("2.5"));
        QCOMPARE(AnalyticsPlotPainter::formatYTick(10), QStringLiteral("10"));
    }

    void timeTickFamilies_data()
    {
        QTest::addColumn<DateTime>("start");
        QTest::addColumn<qint64>("spanMicros");
        QTest::addColumn<QString>("firstLabel");
        QTest::addColumn<qint64>("stepMicros");
        QTest::addColumn<bool>("firstMajor");
        const qint64 hour = DateTime::microsecondsPerHour;
        const qint64 day = DateTime::microsecondsPerDay;
        const DateTime offGrid = DateTime::wallClock(2024, 5, 10, 0, 10);
        QTest::newRow("12 h: half hours") << offGrid << 12 * hour << QStringLiteral("0:30") << hour / 2 << false;
        QTest::newRow("12 h + 1 us: hours") << offGrid << 12 * hour + 1 << QStringLiteral("01") << hour << false;
        QTest::newRow("7 d: 4 hours, midnight bold") << DateTime::wallClock(2024, 5, 6, 1, 0) << 7 * day
                                                     << QStringLiteral("04") << 4 * hour << false;
        QTest::newRow("2 d from midnight") << DateTime::wallClock(2024, 5, 6) << 2 * day
                                           << QStringLiteral("00\n06.05") << 4 * hour << true;
        QTest::newRow("30 d: days") << offGrid << 30 * day << QStringLiteral("11.05") << day << true;
        QTest::newRow("122 d: Mondays") << offGrid << 122 * day << QStringLiteral("13 may") << 7 * day << true;
        QTest::newRow("123 d: months") << offGrid << 123 * day << QStringLiteral("jun") << qint64(0) << true;
    }

    void timeTickFamilies()
    {
        QFETCH(DateTime, start);
        QFETCH(qint64, spanMicros);
        QFETCH(QString, firstLabel);
        QFETCH(qint64, stepMicros);
        QFETCH(bool, firstMajor);
        const QList<XAxisTick> ticks = AnalyticsPlotPainter::buildXAxisTicks(start, start.addMicroseconds(spanMicros));
        QVERIFY(ticks.size() >= 2);
        QCOMPARE(ticks.first().label, firstLabel);
        QCOMPARE(ticks.first().isMajor, firstMajor);
        if (stepMicros)
            QCOMPARE(ticks[1].time.microsecondsSince(ticks[0].time), stepMicros);
        else
            QCOMPARE(ticks[1].time, DateTime::wallClock(2024, 7, 1));
        QVERIFY(ticks.first().time >= start);
        QVERIFY(ticks.last().time <= start.addMicroseconds(spanMicros));
    }

    // In a 3-day window a tick 2 h from the data's start is left out, one 4 h away is drawn.
    void ticksNearTheDataEdgeAreSkipped()
    {
        const qint64 span = 3 * DateTime::microsecondsPerDay;
        const DateTime edge = DateTime::wallClock(2024, 5, 7, 6, 0);
        QVERIFY(AnalyticsPlotPainter::shouldSkipXAxisTick(DateTime::wallClock(2024, 5, 7, 8, 0), edge, span));
        QVERIFY(AnalyticsPlotPainter::shouldSkipXAxisTick(DateTime::wallClock(2024, 5, 7, 4, 0), edge, span));
        QVERIFY(!AnalyticsPlotPainter::shouldSkipXAxisTick(DateTime::wallClock(2024, 5, 7, 10, 0), edge, span));
        QVERIFY(!AnalyticsPlotPainter::shouldSkipXAxisTick(DateTime::wallClock(2024, 5, 7, 10, 0), edge,
                                                           12 * DateTime::microsecondsPerHour));
    }

    void limitInForceIsTheFirstThatCovers()
    {
        const DateTime noon = DateTime::wallClock(2024, 5, 10, 12);
        const QList<MeasurementIndicatorLimit> limits{{noon.addHours(-6), noon, 1, 2}, {noon, noon.addHours(6), 3, 4}};
        QCOMPARE(AnalyticsPlotPainter::limitForTime(limits, noon)->min, 1.0);
        QCOMPARE(AnalyticsPlotPainter::limitForTime(limits, noon.addMicroseconds(1))->min, 3.0);
        QVERIFY(!AnalyticsPlotPainter::limitForTime(limits, noon.addHours(7)));
    }

    // A month of minute readings with a band out of limit: level of detail keeps a few
    // points per pixel column and draws (almost) the same pixels as every segment.
    void levelOfDetailMatchesTheFullDrawing()
    {
        AnalyticsChartSeries s;
        s.key = QStringLiteral("month");
        s.color = QColor(0xFF2F6FDEu);
        s.sourceType = SourceType::sensor;
        const DateTime start = DateTime::wallClock(2024, 5, 1);
        for (int i = 0; i < 43200; ++i)
            s.points.append({start.addMinutes(i), 50 + 30 * std::sin(i / 700.0) + 8 * std::sin(i / 13.0)});
        AnalyticsPlotPainter painter;
        painter.series = {s};
        painter.minY = 0;
        painter.maxY = 100;
        painter.start = start;
        painter.end = start.addDays(30);
        painter.limits = {{start, start.addDays(30), 25, 75}};
        painter.selectedSeriesKey = s.key;

        const QList<int> kept = AnalyticsPlotPainter::levelOfDetailIndexes(
            s, painter.start, painter.end, 1382, [&](int i) { return s.points[i].value > 75 || s.points[i].value < 25; });
        QVERIFY2(kept.size() < 1382 * 6, qPrintable(QString::number(kept.size())));

        const QImage reduced = render(painter, QSize(1440, 402));
        painter.levelOfDetail = false;
        const QImage full = render(painter, QSize(1440, 402));
        int painted = 0, differing = 0;
        for (int y = 14; y < 368; ++y) {
            for (int x = 58; x < 1440; ++x) {
                const QColor a = reduced.pixelColor(x, y);
                const QColor b = full.pixelColor(x, y);
                if (b != QColor(Qt::white))
                    ++painted;
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 96)
                    ++differing;
            }
        }
        QVERIFY2(differing * 50 < painted, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(painted)));
    }

    // A long line drawn in runs covers the pixels of the same line drawn in one piece.
    void polylineInRunsIsTheSameLine()
    {
        QList<QPointF> points;
        for (int i = 0; i < 2000; ++i)
            points.append(QPointF(10 + i * 0.5, 100 + 60 * std::sin(i / 40.0) + 6 * std::sin(i / 3.0)));
        const auto draw = [&](bool inRuns) {
            QImage image(1040, 200, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            QPen pen(QColor(0xFF2F6FDEu), 1.5);
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            if (inRuns)
                KitPainting::drawPolylineInRuns(p, points.constData(), points.size());
            else
                p.drawPolyline(points.constData(), int(points.size()));
            return image;
        };
        const QImage whole = draw(false);
        const QImage runs = draw(true);
        int painted = 0, differing = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QColor a = whole.pixelColor(x, y);
                const QColor b = runs.pixelColor(x, y);
                if (a != QColor(Qt::white))
                    ++painted;
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 96)
                    ++differing;
            }
        }
        QVERIFY(painted > 2000);
        QVERIFY2(differing * 100 < painted, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(painted)));
    }

    // While a pan is under way the layer scrolls and paints only the strip that comes into
    // view (and the edges where a window's first or last points change the lines); the result
    // is the whole picture of the same window within antialiasing noise.
    void panningLayerMatchesAWholePicture_data()
    {
        QTest::addColumn<int>("shiftSeconds");
        QTest::addColumn<bool>("staleSeries");
        QTest::newRow("later by 7 min, sliced again") << 7 * 60 << false;
        QTest::newRow("earlier by 20 min, sliced again") << -20 * 60 << false;
        // 13.4 px: the frame moves 13 px, to 7.8 min, while the slice begins at 8 min 3 s,
        // past the 8 min point the shown picture holds.
        QTest::newRow("later by 8 min 3 s, sliced again") << 8 * 60 + 3 << false;
        QTest::newRow("later by 9 min, the old slice") << 9 * 60 << true;
        QTest::newRow("earlier by 40 min, the old slice") << -40 * 60 << true;
    }

    void panningLayerMatchesAWholePicture()
    {
        QFETCH(int, shiftSeconds);
        QFETCH(bool, staleSeries);
        const QSize size(1058, 448);
        const DateTime from = t0.addHours(2);
        AnalyticsSeriesLayer layer;
        layer.update(panFixture(from, from), size, 1, true);
        QCOMPARE(layer.wholeRepaints(), 1);

        const DateTime moved = from.addSeconds(shiftSeconds);
        const AnalyticsPlotPainter framed = layer.update(panFixture(moved, staleSeries ? from : moved), size, 1, true);
        QCOMPARE(layer.wholeRepaints(), 1);
        QVERIFY(layer.stripRepaints() >= 1);
        // The frame moved by whole pixels: under half a pixel (36 s) from the asked window.
        QVERIFY(std::abs(framed.start.microsecondsSince(moved)) <= 18'000'000);

        const auto [differing, painted] =
            differingAndPainted(layerPicture(layer, size), seriesLayerPicture(framed, size));
        QVERIFY(painted > 10000);
        QVERIFY2(differing * 200 < painted, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(painted)));
    }

    // Drawn ahead from the points around the window, a long pan (both ways, past the end of the
    // picture's buffer, a new slice of the same cache every few moves) shows in every frame what
    // the whole frame draws from those points, and paints far less often than it moves.
    void panOverCachedPointsMatchesEachFrame_data()
    {
        QTest::addColumn<qreal>("devicePixelRatio");
        QTest::newRow("1x") << qreal(1);
        QTest::newRow("2x") << qreal(2);
    }

    void panOverCachedPointsMatchesEachFrame()
    {
        QFETCH(qreal, devicePixelRatio);
        const QSize size(1058, 448);
        const AnalyticsPlotPainter day = panFixture(t0, std::nullopt);
        DateTime from = t0.addHours(7);
        AnalyticsPlotPainter slice = cutFrom(day, from);
        AnalyticsSeriesLayer layer;
        layer.update(slice, size, devicePixelRatio, false);
        int move = 0;
        // 4 px a move over 1000 px of 10 hours.
        for (const int moves : {40, -110, 60}) {
            for (int i = 0; i < std::abs(moves); ++i, ++move) {
                from = from.addSeconds(moves > 0 ? 144 : -144);
                if (move % 5 == 0)
                    slice = cutFrom(day, from);
                AnalyticsPlotPainter next = slice;
                next.start = from;
                next.end = from.addHours(10);
                AnalyticsPlotPainter framed = layer.update(next, size, devicePixelRatio, true);
                if (move % 15 != 7)
                    continue;
                framed.drawCachedPoints = true;
                const auto [differing, painted] = differingAndPainted(layerPicture(layer, size, devicePixelRatio),
                                                                      seriesLayerPicture(framed, size, devicePixelRatio));
                QVERIFY(painted > 10000);
                // A few pixels where a strip's runs of 32 points end; a column painted from the
                // wrong points differs along a whole line.
                QVERIFY2(differing < 40,
                         qPrintable(QStringLiteral("move %1: %2 of %3").arg(move).arg(differing).arg(painted)));
            }
        }
        QCOMPARE(layer.wholeRepaints(), 1);
        QVERIFY2(layer.stripRepaints() * 3 < move, qPrintable(QString::number(layer.stripRepaints())));
    }

    // Anything but the window's place, or a reading that changed, or the end of the pan,
    // paints the whole layer again.
    void layerRepaintsWholeWhenMoreThanThePlaceChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a reading") << QStringLiteral("reading");
        QTest::newRow("the value axis") << QStringLiteral("axis");
        QTest::newRow("the selected series") << QStringLiteral("selection");
        QTest::newRow("not panning") << QStringLiteral("released");
    }

    void layerRepaintsWholeWhenMoreThanThePlaceChanged()
    {
        QFETCH(QString, change);
        const QSize size(1058, 448);
        const DateTime from = t0.addHours(2);
        AnalyticsSeriesLayer layer;
        layer.update(panFixture(from, from), size, 1, true);
        const DateTime moved = from.addMinutes(6);
        AnalyticsPlotPainter next = panFixture(moved, moved);
        bool panning = true;
        if (change == QStringLiteral("reading"))
            next.series[0].points[200].value += 5;
        else if (change == QStringLiteral("axis"))
            next.maxY = 120;
        else if (change == QStringLiteral("selection"))
            next.selectedSeriesKey.reset();
        else
            panning = false;
        const AnalyticsPlotPainter shown = layer.update(next, size, 1, panning);
        QCOMPARE(layer.wholeRepaints(), 2);
        QCOMPARE(layer.stripRepaints(), 0);
        QCOMPARE(shown.start, moved);
        // The same inputs again change nothing.
        layer.update(shown, size, 1, panning);
        QCOMPARE(layer.wholeRepaints(), 2);
    }

    void repaintOnlyWhenAnInputChanges()
    {
        AnalyticsPlotPainter a = basePainter();
        a.series = {lineSeries(QStringLiteral("a"), Qt::blue, {{0, 1}, {1, 2}})};
        AnalyticsPlotPainter b = a;
        QVERIFY(!b.shouldRepaint(a));
        b.cursorY = 20;
        QVERIFY(b.shouldRepaint(a));
        b = a;
        b.series = {lineSeries(QStringLiteral("a"), Qt::blue, {{0, 1}, {1, 2}})}; // equal, not the same list
        QVERIFY(b.shouldRepaint(a));
    }

    // Pictures to look at (only with ZELVANE_SCREENSHOT_DIR): the plot with its translucent
    // limit zone under the lines, as wide as a 1280 and a 550 window give it.
    void zonePictures()
    {
        const QString directory = qEnvironmentVariable("ZELVANE_SCREENSHOT_DIR");
        if (directory.isEmpty())
            QSKIP("pictures only with ZELVANE_SCREENSHOT_DIR");
        AnalyticsPlotPainter painter = basePainter();
        painter.limits = {{t0, t0.addHours(10), 20, 60}};
        painter.series = {lineSeries(QStringLiteral("sel"), Qt::blue, {{0, 30}, {2, 45}, {4, 55}, {5, 90}, {7, 50}, {10, 35}}),
                          lineSeries(QStringLiteral("other"), QColor(0, 0, 0), {{0, 70}, {10, 75}})};
        painter.selectedSeriesKey = QStringLiteral("sel");
        QDir().mkpath(directory);
        // The plot's width in a window of each width (the page's margins taken off).
        for (const auto &[window, plot] : {std::pair(1280, 1200), std::pair(550, 510)})
            QVERIFY(render(painter, QSize(plot, 448)).save(QDir(directory).filePath(QStringLiteral("analytics-zone-%1.png").arg(window))));
    }
};

ZELVANE_TEST_MAIN(AnalyticsPlotPainterTest)

} // namespace analytics_plot_painter_test

#include "analytics_plot_painter_test.moc"
