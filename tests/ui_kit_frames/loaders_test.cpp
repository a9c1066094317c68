/*
 * Checks loading indicators: an inline spinner bound to a boolean property, a shimmer that
 * recolours the shapes its child paints, and a chart skeleton sized by the window. The spinner
 * tests flip or destroy the property and watch visibility, animation and layout. The shimmer and
 * skeleton tests mix direct calls to static geometry functions, which need no window, with widgets
 * shown through FrameFixture. Widget pointers are filled in by the page-building lambda, so they
 * can be used once the fixture exists.
 */
#include "frame_fixture.h"
#include "test_main.h"

#include "common/widgets/loaders/analytics_chart_loading_skeleton.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/loaders/in_line_title_loader.h"
#include "common/widgets/loaders/skeleton_shimmer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace loaders_test {

namespace {

// A skeleton shape: a black square in the left half, nothing elsewhere.
class HalfSquare : public QWidget {
protected:
    // The right half is left unpainted on purpose: the shimmer test samples one point in each half
    // to tell painted pixels from transparent ones.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::black);
    }
};

} // namespace

class LoadersTest : public QObject {
    Q_OBJECT

private slots:
    void inLineLoaderFollowsItsFlagAndTakesNoSpaceWhenOff()
    {
        // Declared before the fixture so that the property is still alive while the page and its
        // loader are being destroyed.
        QProperty<bool> saving(false);
        InLineTitleLoader *loader = nullptr;
        QLabel *title = nullptr;
        FrameFixture fixture([&] {
            auto *page = new QWidget;
            auto *row = new QHBoxLayout(page);
            // Without margins and spacing, the title's left edge equals the width the loader
            // takes: 0 when off, 18 when on.
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            row->addWidget(loader = new InLineTitleLoader(saving));
            row->addWidget(title = new QLabel("Stage"));
            row->addStretch(1);
            return page;
        });
        QVERIFY(!loader->isVisibleTo(&fixture.host));
        QCOMPARE(fixture.rectInWindow(title).left(), 0);

        saving = true;
        QVERIFY(loader->isVisibleTo(&fixture.host)); // at once, not on a later turn
        // Visibility changes at once, but the new positions come from a layout pass, so the title
        // is measured after settling.
        widget_helpers::settle();
        QCOMPARE(loader->loader()->radius(), 9.0);
        QVERIFY(loader->loader()->isAnimating());
        // A radius of 9 gives a spinner 18 px across, which pushes the title right by that much.
        QCOMPARE(fixture.rectInWindow(title).left(), 18);

        saving = false;
        widget_helpers::settle();
        QVERIFY(!loader->isVisibleTo(&fixture.host));
        // Hiding must also stop the animation, or it would keep running unseen.
        QVERIFY(!loader->loader()->isAnimating());
        QCOMPARE(fixture.rectInWindow(title).left(), 0);
    }

    // The flag's controller can go before the page that shows its loader: hiding the spinning
    // loader afterwards (as a page being deleted hides its children) must not read the flag.
    void inLineLoaderOutlivesItsFlag()
    {
        // Held by pointer so that the test can destroy the property while the loader is still
        // alive and spinning.
        auto saving = std::make_unique<QProperty<bool>>(true);
        QWidget host;
        auto *loader = new InLineTitleLoader(*saving, &host);
        host.show();
        widget_helpers::settle();
        QVERIFY(loader->loader()->isAnimating());
        saving.reset();
        host.hide();
        widget_helpers::settle();
        QVERIFY(!loader->loader()->isAnimating());
    }

    void shimmerBandCrossesTheChild_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("start");
        // The band starts at (2t - 1) times the width: with 200 px, t = 0 gives -200, t = 0.5
        // gives 0 and t = 1 gives 200.
        QTest::newRow("start: one width to the left") << 0.0 << 200.0 << -200.0;
        QTest::newRow("middle: over the child") << 0.5 << 200.0 << 0.0;
        QTest::newRow("end: one width to the right") << 1.0 << 200.0 << 200.0;
        QTest::newRow("zero width counts as 1") << 0.0 << 0.0 << -1.0;
    }

    void shimmerBandCrossesTheChild()
    {
        QFETCH(double, t);
        QFETCH(double, width);
        const QLinearGradient band = SkeletonShimmer::band(t, width);
        QTEST(band.start().x(), "start");
        // The gradient is as long as the child is wide. A zero width is replaced by 1, so the
        // gradient never shrinks to a single point.
        QCOMPARE(band.finalStop().x() - band.start().x(), width > 0 ? width : 1.0);
    }

    void shimmerPaintsOnlyWhereTheChildPainted()
    {
        SkeletonShimmer *shimmer = nullptr;
        FrameFixture fixture([&] { return shimmer = new SkeletonShimmer(new HalfSquare, std::chrono::milliseconds(1400)); },
                             QSize(200, 100));
        const QImage layer = shimmer->paintedLayer();
        const QColor onShape = layer.pixelColor(10, 50);
        QCOMPARE(onShape.alpha(), 255);
        // The shape was painted black, so a light red channel shows that the shimmer's colour
        // replaced it while the alpha stayed full.
        QVERIFY2(onShape.red() >= 0xF1 && onShape.red() <= 0xF8, qPrintable(onShape.name()));
        QCOMPARE(layer.pixelColor(150, 50).alpha(), 0);
        QVERIFY(shimmer->isAnimating());

        // An empty area draws without failing.
        SkeletonShimmer empty(new HalfSquare, std::chrono::milliseconds(1400));
        // With no width there is still a layer to return, and grab() forces a real paint at that
        // size.
        empty.resize(0, 20);
        QCOMPARE(empty.paintedLayer().isNull(), false);
        empty.grab();
    }

    void chartSkeletonFollowsTheWindow_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("chartHeight");
        QTest::newRow("1500") << 1500 << 402;
        QTest::newRow("1300") << 1300 << 327;
        QTest::newRow("1000") << 1000 << 283;
    }

    void chartSkeletonFollowsTheWindow()
    {
        AnalyticsChartLoadingSkeleton *skeleton = nullptr;
        // Opens at 800 px, a width none of the rows use, so the expected height has to come from
        // the resize.
        FrameFixture fixture([&] { return skeleton = new AnalyticsChartLoadingSkeleton; }, QSize(800, 900));
        QFETCH(int, windowWidth);
        fixture.resize(QSize(windowWidth, 900));
        QTEST(skeleton->chart()->height(), "chartHeight");
    }

    void timeLabelsStayInsideTheChart()
    {
        const QSizeF area(1000, 283);
        const QList<QRectF> labels = AnalyticsChartLoadingSkeleton::timeAxisLabels(area);
        QCOMPARE(labels.size(), 16);
        QCOMPARE(labels.first().left(), 46.0);
        // The last label is 24 px wide and ends flush with the right edge: it starts at 976. In a
        // 10 px area the same sum would give -14, and the result is held at 0.
        QCOMPARE(labels.last().left(), 1000.0 - 24);
        QCOMPARE(labels.first().top(), 283.0 - 16);
        // An area narrower than a label does not fail either.
        QCOMPARE(AnalyticsChartLoadingSkeleton::timeAxisLabels(QSizeF(10, 100)).last().left(), 0.0);
    }
};

ZELVANE_TEST_MAIN(LoadersTest)

} // namespace loaders_test

#include "loaders_test.moc"
