/*
 * Checks the app bars inside a fixture window: the save line, titles, back arrow, side padding,
 * offline mark and version text. A test hands FrameFixture a builder that makes the page and
 * leaves a raw pointer to the bar in a local variable. It then changes a property, the window's
 * size or a static setting, lets events run with settle where needed, and reads the bar's state.
 * The connection mode and the version lookup are shared between tests, so the tests that change
 * them set them back at their end.
 */
#include "frame_fixture.h"
#include "test_main.h"

#include "common/connectivity/network_status_getter.h"
#include "common/widgets/app_bars/additional_app_bar_with_loading.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/app_bars/zelvane_title.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace app_bars_test {

using SaveLine = AdditionalAppBarWithLoading::SaveLine;

namespace {

// A page holding one widget at the top of a column.
QWidget *pageWith(QWidget *widget)
{
    // The page starts without a parent and becomes the parent of the widget through the layout, so
    // whoever takes the page owns both.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
    // The stretch takes up the spare height; without it the widget could be stretched or moved
    // down from the top.
    layout->addStretch(1);
    return page;
}

} // namespace

class AppBarsTest : public QObject {
    Q_OBJECT

private slots:
    // The order is saving, failed, saved, then nothing. With saved and failed both true the line
    // is Failed, and adding saving turns it into Saving.
    void saveStateFirstMatchingFlagWins_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<SaveLine>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << false << false << false << SaveLine::None << QString();
        QTest::newRow("saving") << true << false << false << SaveLine::Saving << "saving_changes";
        QTest::newRow("saving over failed") << true << false << true << SaveLine::Saving << "saving_changes";
        QTest::newRow("saving over all") << true << true << true << SaveLine::Saving << "saving_changes";
        QTest::newRow("failed over saved") << false << true << true << SaveLine::Failed << "not_saved";
        QTest::newRow("saved") << false << true << false << SaveLine::Saved << "changes_saved";
    }

    void saveStateFirstMatchingFlagWins()
    {
        QFETCH(bool, saving);
        QFETCH(bool, saved);
        QFETCH(bool, failed);
        // Declared before the fixture and so destroyed after it: the bar holds pointers to these
        // properties, and its retry callback refers to the counter below.
        QProperty<bool> isSaving(false), isSaved(false), isSaveFailed(false);
        int retries = 0;
        AdditionalAppBarWithLoading *bar = nullptr;
        FrameFixture fixture([&] {
            // The builder sets bar, so the pointer is usable only once the fixture has built the
            // page.
            return pageWith(bar = new AdditionalAppBarWithLoading({.title = "Sizes",
                                                                   .onClose = [] {},
                                                                   .isSaving = &isSaving,
                                                                   .isSaved = &isSaved,
                                                                   .isSaveFailed = &isSaveFailed,
                                                                   .onRetry = [&] { ++retries; }}));
        });
        // The flags change under a bar that is already shown, as the controller sets them.
        isSaving = saving;
        isSaved = saved;
        isSaveFailed = failed;
        // The flags are set one by one, so the bar can pass through other states; the checks read
        // it only after the last change is handled.
        widget_helpers::settle();
        // QTEST compares with the named column of the current row, so no QFETCH is needed for it.
        QTEST(bar->saveLine(), "line");
        QTEST(bar->saveText(), "text");
        // The retry button must exist in the Failed state and be absent in the others, including
        // the rows where Saving hides a failure.
        QCOMPARE(bool(bar->retryButton()), bar->saveLine() == SaveLine::Failed);
        if (bar->retryButton()) {
            fixture.tap(bar->retryButton());
            QCOMPARE(retries, 1);
        }
        QVERIFY(bar->closeButton()->isVisibleTo(&fixture.host));
    }

    void failedSaveWithoutRetryHasNoRetryButton()
    {
        // One property serves both flags that stay false. The failure is set before the bar is
        // built, so this covers the first reading of a flag, not a change.
        QProperty<bool> off(false), failed(true);
        AdditionalAppBarWithLoading *bar = nullptr;
        FrameFixture fixture([&] {
            return pageWith(bar = new AdditionalAppBarWithLoading(
                                {.isSaving = &off, .isSaved = &off, .isSaveFailed = &failed}));
        });
        QCOMPARE(bar->saveLine(), SaveLine::Failed);
        QVERIFY(!bar->retryButton());
    }

    void loadingBarTitleAndSpaceFollowTheWindow()
    {
        QProperty<bool> off(false);
        AdditionalAppBarWithLoading *titled = nullptr;
        AdditionalAppBarWithLoading *untitled = nullptr;
        FrameFixture fixture(
            [&] {
                auto *page = pageWith(titled = new AdditionalAppBarWithLoading({.title = "Location", .isSaving = &off}));
                // Added after the stretch in pageWith, so this bar stands at the bottom of the
                // page.
                page->layout()->addWidget(untitled = new AdditionalAppBarWithLoading({.title = "", .isSaving = &off}));
                return page;
            },
            QSize(1201, 800));
        // 1201 is the first width with a title and 1200, tested next, the last without. An empty
        // title shows nothing even at 1201.
        QVERIFY(titled->showsTitle());
        QVERIFY(!untitled->showsTitle());
        fixture.resize(QSize(1200, 800));
        QVERIFY(!titled->showsTitle());
        QCOMPARE(titled->height(), 58);
        fixture.resize(QSize(500, 800));
        // On a narrow window the bar gives up its 58 px of height altogether.
        QCOMPARE(titled->height(), 0);
    }

    void backArrowRunsOnBackElseClosesTheRoute()
    {
        int backs = 0;
        CustomAppBar *withAction = nullptr;
        FrameFixture fixture([&] { return pageWith(withAction = new CustomAppBar([&] { ++backs; })); });
        CustomAppBar *plain = nullptr;
        // The second page lies over the first and its bar gets no callback, so its arrow has to
        // close the route.
        fixture.navigator.toPage(
            {.name = "/next", .page = [&] { return pageWith(plain = new CustomAppBar); }, .transition = RouteTransition::None});
        widget_helpers::settle();
        fixture.tap(plain->backButton());
        QCOMPARE(fixture.navigator.stack(), QStringList{"/"});
        fixture.tap(withAction->backButton());
        QCOMPARE(backs, 1);
        // The callback replaces the closing: it ran once, and the stack is unchanged.
        QCOMPARE(fixture.navigator.stack(), QStringList{"/"});
    }

    void sidePaddingFollowsTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("padding");
        QTest::newRow("300: small") << QSize(300, 800) << 10;
        QTest::newRow("400: narrow") << QSize(400, 800) << 18;
        QTest::newRow("wide") << QSize(1280, 800) << 0;
    }

    void sidePaddingFollowsTheWindow()
    {
        auto *action = new QWidget;
        action->setFixedSize(34, 34);
        CustomAppBar *bar = nullptr;
        // The fixture opens at 800 and is resized afterwards, so the padding has to follow a
        // change of width.
        FrameFixture fixture([&] { return pageWith(bar = new CustomAppBar({}, {action})); }, QSize(800, 800));
        QFETCH(QSize, window);
        fixture.resize(window);
        QFETCH(int, padding);
        QCOMPARE(bar->height(), 56);
        QCOMPARE(fixture.rectInWindow(bar->backButton()).left(), padding);
        // 11 is where centring puts an item 34 px high in a bar of 56: (56 - 34) / 2.
        QCOMPARE(fixture.rectInWindow(bar->backButton()).top(), 11);
        // QRect::right() is the last pixel inside, hence the - 1. At 400 wide an action 34 px wide
        // starts at 348, right() is 381, and 400 - 381 - 1 = 18.
        QCOMPARE(window.width() - fixture.rectInWindow(action).right() - 1, padding);
    }

    void offlineDotFollowsTheConnectionMode()
    {
        // The mode is shared static state, so the test sets its own start instead of relying on
        // what ran before.
        NetworkStatusGetter::connectionMode() = AppConnectionMode::online;
        OfflineAppBarTitle *title = nullptr;
        OfflineTitle *status = nullptr;
        FrameFixture fixture([&] {
            auto *page = pageWith(title = new OfflineAppBarTitle("Sensors"));
            page->layout()->addWidget(status = new OfflineTitle);
            return page;
        });
        const TextStyle style = title->label()->textStyle();
        QCOMPARE(style.fontSize, 14.0);
        QCOMPARE(style.weight, 300);
        QCOMPARE(style.color, QColor(Qt::black));
        QVERIFY(!title->showsDot());
        QVERIFY(!status->isVisibleTo(&fixture.host));

        NetworkStatusGetter::connectionMode() = AppConnectionMode::offline;
        widget_helpers::settle();
        QVERIFY(title->showsDot());
        QVERIFY(status->isVisibleTo(&fixture.host));
        QCOMPARE(status->label()->text(), QString("offline_mode_status"));
        // Tests the way back to online and also leaves the shared mode as it was set at the start.
        NetworkStatusGetter::connectionMode() = AppConnectionMode::online;
        widget_helpers::settle();
        QVERIFY(!title->showsDot());
    }

    void productTitleGainsTheVersionWhenItArrives()
    {
        // Has to come before the titles are built, since they look the version up from then on.
        QCoreApplication::setApplicationVersion("2.4.1");
        ZelvaneTitle *title = nullptr;
        FrameFixture fixture([&] { return pageWith(title = new ZelvaneTitle); });
        // The lookup answers asynchronously; a title built now has none yet.
        ZelvaneTitle pending;
        // No events have run since this title was built, so its lookup cannot have answered; the
        // title in the fixture already has its version.
        QCOMPARE(pending.text(), QString("Zelvane"));
        QCOMPARE(title->text(), QString("Zelvane 2.4.1"));
        // The label holds rich text with the version in a smaller size, while text() gives the
        // plain words.
        QVERIFY(title->label()->text().contains("font-size:10px"));

        // The lookup is static and has to be replaced before the next title is built. An empty
        // optional stands for a version that could not be found.
        ZelvaneTitle::setVersionLookup([]() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        ZelvaneTitle failed;
        widget_helpers::settle();
        // Read after settle, so the lookup has answered, and the name stays without a trailing
        // space or a blank version.
        QCOMPARE(failed.text(), QString("Zelvane"));
        // Drops the test's lookup, which would otherwise serve titles built later.
        ZelvaneTitle::setVersionLookup({});
    }
};

ZELVANE_TEST_MAIN(AppBarsTest)

} // namespace app_bars_test

#include "app_bars_test.moc"
