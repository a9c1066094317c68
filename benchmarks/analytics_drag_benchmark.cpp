// The analytics plot while the user drags it, against a baseline in the same run: 60 pointer
// moves of one drag across a plot of 40 series (3,600 points each in view) replayed through
// the canvas, each doing what the page does for a move: the window shifted, the window's series
// cut from the cache's series (at most every 90 ms, as the controller does; the cache's series
// are built at the drag's first move, before the timing) and handed to the canvas, the canvas
// painted; against one bare blit of a plot-sized picture per move. Two drags: 30 moves one way
// and 30 back, over and over; and one that goes one way across the cache (back only at its end),
// so that every move brings columns not drawn before.

#include "paired_timing.h"

#include "analytics_chart/application/use_cases/build_analytics_series_use_case.h"
#include "analytics_chart/presentation/widgets/analytics_plot_canvas.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <chrono>
#include <cmath>

class AnalyticsDragBenchmark : public QObject {
    Q_OBJECT

    static constexpr int indicators = 40;
    static constexpr int secondsApart = 12; // 3,600 points in 12 hours
    const DateTime _first = DateTime::wallClock(2024, 5, 1);

    QList<MeasurementPlotItem> cache() const
    {
        QList<MeasurementPlotItem> items;
        for (int indicator = 0; indicator < indicators; ++indicator) {
            MeasurementPlotItem item;
            item.indicator = QStringLiteral("indicator_%1").arg(indicator);
            // 36 hours: the window in the middle and 12 hours on either side.
            for (int i = 0; i < 3 * 3600; ++i) {
                MeasurementPlotPoint point;
                point.sourceType = SourceType::sensor;
                point.sensorId = QStringLiteral("sensor-%1").arg(indicator);
                point.sensorName = QStringLiteral("Probe %1").arg(indicator);
                point.status = QStringLiteral("ok");
                point.measuredAt = _first.addMicroseconds(qint64(i) * secondsApart * 1'000'000);
                point.value = 20 + indicator + 3 * std::sin(i / 300.0 + indicator) + std::sin(i / 7.0);
                item.measurements.append(point);
            }
            items.append(item);
        }
        return items;
    }

private slots:
    void sixtyMovesOfADrag_data()
    {
        QTest::addColumn<int>("movesEachWay");
        QTest::newRow("there and back") << 30;
        QTest::newRow("one way") << 400;
    }

    void sixtyMovesOfADrag()
    {
        QFETCH(int, movesEachWay);
        const bool oneWay = movesEachWay > 30;
        const AnalyticsSeriesCache prefetched(cache());
        const qint64 span = 12 * DateTime::microsecondsPerHour;
        DateTime visibleStart = _first.addHours(12);
        QElapsedTimer sinceSlice;
        AnalyticsPlotCanvas *canvas = nullptr;
        const auto inputsFor = [&](const DateTime &start) {
            const BuildAnalyticsSeriesResult built = prefetched.window(start, start.addMicroseconds(span));
            AnalyticsPlotCanvasInputs inputs;
            inputs.series = built.series;
            inputs.limitsByIndicator = built.limitsByIndicator;
            inputs.axisMin = 0;
            inputs.axisMax = 100;
            inputs.visibleStart = start;
            inputs.visibleEnd = start.addMicroseconds(span);
            inputs.selectedRange = QStringLiteral("12Ч");
            return inputs;
        };
        AnalyticsPlotCanvasCallbacks callbacks;
        callbacks.onShiftByDuration = [&](std::chrono::microseconds shift, bool) {
            visibleStart = visibleStart.addMicroseconds(shift.count());
            AnalyticsPlotCanvasInputs inputs = canvas->inputs();
            if (sinceSlice.isValid() && sinceSlice.elapsed() < 90) {
                inputs.visibleStart = visibleStart;
                inputs.visibleEnd = visibleStart.addMicroseconds(span);
            } else {
                inputs = inputsFor(visibleStart);
                sinceSlice.start();
            }
            canvas->setInputs(std::move(inputs));
        };
        AnalyticsPlotCanvas plot(inputsFor(visibleStart), callbacks);
        canvas = &plot;
        plot.resize(1440, 402);
        QImage screen(1440, 402, QImage::Format_ARGB32_Premultiplied);
        const auto paintCanvas = [&] {
            screen.fill(Qt::white);
            plot.render(&screen);
        };
        paintCanvas();

        // The drag: pressed in the middle, then moves of 4 px, 30 one way and 30 back.
        double x = 700;
        int move = 0;
        const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(x, 200), plot.mapToGlobal(QPointF(x, 200)), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(&plot, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        x += 8;
        send(QEvent::MouseMove, Qt::LeftButton); // past the tap slop: the drag begins
        QCoreApplication::processEvents();
        paintCanvas();

        QImage picture(1440, 402, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.fillRect(QRectF(58, 14, 1382, 354), QColor::fromRgba(0x40299320u));
        }
        const int wholeBefore = plot.seriesLayer().wholeRepaints();
        const PairedTiming timing = comparePaired(
            oneWay ? "analytics drag pan one way, one move over 40 x 3600 points at 1440 x 402"
                   : "analytics drag pan, one of 60 moves over 40 x 3600 points at 1440 x 402",
            "bare blit",
            [&] {
                screen.fill(Qt::white);
                QPainter p(&screen);
                p.drawImage(0, 0, picture);
            },
            [&] {
                x += (move++ / movesEachWay) % 2 ? -4 : 4;
                send(QEvent::MouseMove, Qt::LeftButton);
                QCoreApplication::processEvents();
                paintCanvas();
            });
        std::printf("analytics drag pan: %.2f ms a move over %d moves; %d whole repaints of the series layer, %d strips\n",
                    timing.subjectMicros / 1000, move, plot.seriesLayer().wholeRepaints() - wholeBefore,
                    plot.seriesLayer().stripRepaints());
        // For a look at what a drag shows: its last frame, and the frame the release paints.
        const QString pictures = qEnvironmentVariable("ZELVANE_SCREENSHOT_DIR");
        const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        if (!pictures.isEmpty())
            screen.save(QDir(pictures).filePath(QStringLiteral("drag_%1.png").arg(row)));
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        if (!pictures.isEmpty()) {
            QCoreApplication::processEvents();
            paintCanvas();
            screen.save(QDir(pictures).filePath(QStringLiteral("drag_%1_released.png").arg(row)));
        }
    }
};

QTEST_MAIN(AnalyticsDragBenchmark)

#include "analytics_drag_benchmark.moc"
