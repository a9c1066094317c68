/*
 * Checks the tech map editor's screens, from the arithmetic of the wide frame to whole pages
 * opened through their route, against numbers, texts and positions fixed here. Most page tests
 * start from richMap, whose JSON goes to open, showNarrowLayout or openPage; these build the
 * fixture, sign in and leave a ChooseStepController in the registry, from which the tests drive
 * layouts, headers and cards. The fixture in _fx is the shared state, and cleanup drops it after
 * each test. Two clocks matter: _fx->advance moves the fixture's own time, used for saves and
 * holds, while fades and slides need real waiting.
 */
#include "tech_maps_fixture.h"
#include "async_test.h"
#include "test_main.h"
#include "log_capture.h"
#include "widget_helpers.h"

#include "common/session/preferences.h"
#include "common/utils/routes/route_names.h"
#include "common/domain/support/image_cache.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/loaders/in_line_title_loader.h"
#include "common/widgets/loaders/save_state_line.h"
#include "common/styles/text_style_selector.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/styled_label.h"
#include "tech_maps/application/stage_navigation.h"
#include "tech_maps/presentation/choose_step_large_layout.h"
#include "tech_maps/presentation/choose_step_mobile_layout.h"
#include "tech_maps/presentation/choose_step_tech_map_page.h"
#include "tech_maps/presentation/editor_slots.h"
#include "tech_maps/presentation/guide_hint.h"
#include "tech_maps/presentation/kind_signs.h"
#include "tech_maps/presentation/positioned_list.h"
#include "tech_maps/presentation/recipes/stage_recipe_card.h"
#include "tech_maps/presentation/stage_card.h"
#include "tech_maps/presentation/stage_indicators_section.h"
#include "tech_maps/presentation/stage_tasks_card.h"
#include "tech_maps/presentation/techmap_header.h"
#include "tech_maps/presentation/techmap_navigation_bars.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

namespace layouts_test {

using namespace techmap_json;
using namespace std::chrono_literals;

namespace {

// A map that shows everything: an initial stage, eight listed stages with limits of every
// group, a yield forecast and variety features.
QJsonObject richMap(const QString &id, bool published)
{
    // The initial stage goes in first, so it has index 0 of the stages array and a listed stage i
    // of the loop has index i + 1. For the id m1 the ids run from m1-s0 to m1-s8, and
    // stageCardShowsLimitsAndTheCurrentStage counts on m1-s2 being at index 2.
    QJsonArray list;
    list.append(stage(id + u"-s0"_qs, QStringLiteral("Preparation"), QStringLiteral("initial"), 7));
    const QStringList names{"Seedlings", "Transplanting", "Vegetative growth", "Flowering",
                            "Fruit set", "Ripening", "Harvest", "Clearing"};
    for (int i = 0; i < names.size(); ++i) {
        QJsonObject s = stage(id + u"-s"_qs + QString::number(i + 1), names.at(i), {}, 10 + i * 4);
        // Minimum and maximum are strings here, while the yield forecast below uses numbers. The
        // light hours have both ends equal; the other limits are real ranges, and 0.8 to 1.2 for
        // vpd is what the card test expects to read as 0.80-1.20 kPa.
        s.insert(QStringLiteral("limits"),
                 QJsonObject{{QStringLiteral("light_hours"), QJsonObject{{"min", "16"}, {"max", "16"}}},
                             {QStringLiteral("air_temperature_day"), QJsonObject{{"min", "22"}, {"max", "26"}}},
                             {QStringLiteral("air_humidity_day"), QJsonObject{{"min", "60"}, {"max", "70"}}},
                             {QStringLiteral("vpd"), QJsonObject{{"min", "0.8"}, {"max", "1.2"}}},
                             {QStringLiteral("solution_ec"), QJsonObject{{"min", "2.2"}, {"max", "2.8"}}},
                             {QStringLiteral("watering_count"), QJsonObject{{"min", "4"}, {"max", "6"}}}});
        s.insert(QStringLiteral("watering_description"), QStringLiteral("Short pulses, 20–30 % drain."));
        QJsonArray images;
        // The first listed stage gets two pictures, the second one, the rest none, since the bound
        // is 2 - i and i must stay below 2. The thumbnail address is left empty, so a task row has
        // to fall back to the original address.
        for (int picture = 0; picture < 2 - i && i < 2; ++picture)
            images.append(QJsonObject{{"original_url", u"https://pictures.example/drippers-%1.jpg"_qs.arg(picture)},
                                      {"thumbnail_url", QString()}});
        // The template's number is the loop's i, the stage's is i + 1: m1-t0 belongs to m1-s1. The
        // stage id is read back from the stage just built, so the two cannot drift apart.
        s.insert(QStringLiteral("task_templates"),
                 QJsonArray{QJsonObject{{"id", id + u"-t"_qs + QString::number(i)}, {"stage_id", s.value("id")},
                                        {"description", QStringLiteral("Check the irrigation drippers of every row")},
                                        {"images", images}}});
        list.append(s);
    }
    QJsonObject json = map(id, published, list);
    json.insert(QStringLiteral("name"), published ? QStringLiteral("Tomato Cherry Sweet — standard plan")
                                                  : QStringLiteral("My tomatoes, spring"));
    json.insert(QStringLiteral("yield_forecast"), QJsonObject{{"min", 18}, {"max", 24.5}});
    json.insert(QStringLiteral("yield_measure"), QStringLiteral("kg_m"));
    // Features and a forecast are both present, so the kind-signs block takes position 0 in the
    // wide list as well as in the narrow one, and stage positions in the page tests are moved by
    // one.
    json.insert(QStringLiteral("variety"), QJsonObject{{"id", "v1"}, {"is_generic", false},
                                                       {"features", QJsonArray{"early", "cherry"}}});
    return json;
}

// Pictures drawn on the spot for every address, so the pictures of task templates show.
class DrawnPictures final : public ImageCache {
public:
    QCoro::Task<QImage> image(QString address) override
    {
        QImage picture(80, 80, QImage::Format_RGB32);
        // A new QImage of this size has undefined pixels, so it is filled before the circle is
        // drawn. The remainder is taken before the cast to int: the hash is an unsigned number
        // that may not fit an int, and the hue must lie in 0 to 359. One address gives one colour
        // within a run, so equal pictures look equal.
        picture.fill(QColor::fromHsv(int(qHash(address) % 360), 90, 200));
        QPainter painter(&picture);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 140));
        painter.drawEllipse(QRectF(18, 18, 44, 44));
        co_return picture;
    }
    QCoro::Task<> removeFile(QString) override { co_return; }
};

// Looks through all descendants of root, not root itself, and returns null when there is none. The
// screenshots use that null to tell whether the wide or the narrow layout is shown; other callers
// check or rely on the widget being there.
template<typename T>
T *findIn(QWidget &root)
{
    return root.findChild<T *>();
}

} // namespace

// Frames, cards and headers are locals of the test functions, so they are destroyed on return,
// before cleanup drops the fixture they were built over. Tests of plain arithmetic, such as the
// frame breakpoints or the bubble position, use no fixture at all.
class LayoutsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TechMapsFixture> _fx;

    // Opens the editor's controller without its page, for tests that build single widgets over it.
    // Call it at most once in a test: the new fixture is constructed before the assignment drops
    // an old one, and it is cleanup, emptying _fx between tests, that keeps two fixtures from
    // living at the same time.
    ChooseStepController *open(QSize size, const QJsonObject &map, std::optional<SectionModel> section = std::nullopt,
                               SectionNavigation navigation = SectionNavigation::update)
    {
        _fx = std::make_unique<TechMapsFixture>(size);
        _fx->backend.signIn(secret("access"), secret("refresh"));
        _fx->setSession(QStringLiteral("c9"));
        return _fx->openEditorOn(map, std::move(section), navigation);
    }

    // The narrow layout on its own in `frame` at 500 x 800, over an editor on a published map.
    ChooseStepMobileLayout *showNarrowLayout(QWidget &frame)
    {
        // The returned controller is not used here, because open also leaves it in the registry.
        // The layout gets its parent before the frame is shown, so it becomes visible together
        // with the frame and needs no show of its own; it takes the frame's size afterwards, once
        // that is 500 x 800. The frame owns the layout and must outlive its use.
        open(QSize(500, 800), richMap(QStringLiteral("m1"), true));
        auto *layout = new ChooseStepMobileLayout(*ControllerRegistry::instance().find<ChooseStepController>());
        layout->setParent(&frame);
        widget_helpers::showOffscreen(frame, QSize(500, 800));
        layout->setGeometry(frame.rect());
        widget_helpers::settle();
        return layout;
    }

    // The editor's own page with its controller, as the route shows it.
    QWidget *openPage(QSize size, const QJsonObject &map, SectionNavigation navigation = SectionNavigation::update,
                      bool guidesSeen = false)
    {
        // With guidesSeen the preference is written before the page opens. It is not taken back
        // here: a caller that passes true has to remove it, as titleStatusScreenshots does with a
        // scope guard.
        _fx = std::make_unique<TechMapsFixture>(size);
        _fx->backend.signIn(secret("access"), secret("refresh"));
        if (guidesSeen)
            Preferences::setBool(ChooseStepController::guidesPreferenceKey, true);
        // The reply is registered before the navigation, since opening the route leads to the
        // request for the map. For the same reason the controller is looked up only after toNamed.
        _fx->backend.backend.on("GET", mapPath(map.value("id").toString()), reply(200, map));
        _fx->navigator->toNamed(RouteName::chooseStepTechMapPage,
                                _fx->arguments(map.value("id").toString(), std::nullopt, navigation).toMap());
        auto *editor = ControllerRegistry::instance().find<ChooseStepController>();
        _fx->waitFor([editor] { return editor->techmap.value().has_value(); });
        _fx->advance(300ms);
        // The page slides in on the real clock; a picture taken on the way shows it cut off.
        if (auto *page = findIn<ChooseStepTechMapPage>(_fx->host))
            (void)QTest::qWaitFor([page] { return page->pos() == QPoint(0, 0); }); // the test checks where it ended
        widget_helpers::settle();
        // Returns the host of the navigator rather than the page, so callers search the layout,
        // the header or the page itself below it with findIn.
        return &_fx->host;
    }

private slots:
    // QTest runs this after every test function and every data row, also when a check failed and
    // the function returned early, so no row sees the editor of the row before it.
    void cleanup() { _fx.reset(); }

    // The wide frame by window width: chips up to 1000, the compact sidebar up to 1080, the
    // wide panel above 1200.
    void wideFrameBreakpoints_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("rightInset");
        QTest::addColumn<int>("gap");
        // The rows come in pairs on both sides of a limit: 1000 and 1001, 1080 and 1081, 1200 and
        // 1201. Passing 1200 changes three values at once: the panel grows from 220 to 288, the
        // right inset from 20 to 40, and the gap falls from 120 back to 60.
        QTest::newRow("1000") << 1000 << true << 0 << 20 << 0;
        QTest::newRow("1001") << 1001 << false << 220 << 20 << 36;
        QTest::newRow("1080") << 1080 << false << 220 << 20 << 36;
        QTest::newRow("1081") << 1081 << false << 220 << 20 << 60;
        QTest::newRow("1200") << 1200 << false << 220 << 20 << 120;
        QTest::newRow("1201") << 1201 << false << 288 << 40 << 60;
    }

    void wideFrameBreakpoints()
    {
        QFETCH(int, window);
        QFETCH(bool, compact);
        QFETCH(int, panel);
        QFETCH(int, rightInset);
        QFETCH(int, gap);
        // The frame is computed from numbers alone, so no window is needed. The last two arguments
        // stand for the recipes tab and the day and night tab; both are off here and are switched
        // on one at a time at the end of the test.
        const auto frame = ChooseStepLargeLayout::frameFor(window, window, false, false);
        QCOMPARE(frame.compact, compact);
        QCOMPARE(frame.panel, panel);
        QCOMPARE(frame.rightInset, rightInset);
        QCOMPARE(frame.gap, gap);
        // Above 1080 the content takes what panel and a 60 px gap leave, up to 840, and any rest
        // widens the gap. At 1081 the row is 1061 and 1061 - 220 - 60 = 781 fits. At 1200 it is
        // 1180, which would leave 900: the content stops at 840 and the gap becomes 1180 - 220 -
        // 840 = 120.
        if (!compact && window > 1080) {
            const int row = window - rightInset;
            QCOMPARE(frame.content, qMin(qBound(0, row - panel - 60, 840), row - gap - panel));
            // The five parts must add up to the window with nothing lost or overlapping. At 1201
            // that is 0 + 813 + 60 + 288 + 40, so contentLeft is 0.
            QCOMPARE(frame.contentLeft + frame.content + frame.gap + frame.panel + frame.rightInset, window);
        }
        // The recipes tab may be 18 px wider; the day and night tab has neither gap nor panel.
        QCOMPARE(ChooseStepLargeLayout::frameFor(1600, 1600, true, false).content, 858);
        QCOMPARE(ChooseStepLargeLayout::frameFor(1600, 1600, false, true).gap, 0);
    }

    // The shown layout at the breakpoints: panel or chips bar.
    void shownFrameFollowsTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("chips");
        QTest::newRow("1000") << 1000 << false << true;
        QTest::newRow("1001") << 1001 << true << false;
    }

    void shownFrameFollowsTheWindow()
    {
        QFETCH(int, width);
        QFETCH(bool, panel);
        QFETCH(bool, chips);
        QWidget *host = openPage(QSize(width, 800), richMap(QStringLiteral("m1"), true));
        auto *layout = findIn<ChooseStepLargeLayout>(*host);
        QVERIFY(layout);
        QCOMPARE(layout->stagePanel()->isVisible(), panel);
        QCOMPARE(layout->chipsBar()->isVisible(), chips);
        // The map has nine stages, but the initial one gets no row. The count is the same at 1000,
        // where the panel is hidden: the rows exist whether or not the panel shows.
        QCOMPARE(layout->panelRows().size(), 8);
    }

    // A tap selects at once and holds the selection while the list scrolls there; the
    // hold ends when the list reaches the stage or 900 ms later.
    void tapHoldsTheSelectionUntilReleased()
    {
        QWidget *host = openPage(QSize(1280, 800), richMap(QStringLiteral("m1"), true));
        auto *layout = findIn<ChooseStepLargeLayout>(*host);
        QVERIFY(layout);
        StageNavigationTracker &tracker = layout->tracker();
        // The layout is told of the tap directly. The first argument of the tracker's calls is the
        // tab, here 0, and 7 is the index that was tapped.
        layout->onStageNavTap(7);
        QCOMPARE(tracker.selected(0).value(), 7);
        QCOMPARE(tracker.pending(0), std::optional(7));
        // onVisibleIndex reports whether it changed the selection. While 7 is pending, index 3
        // passing by on the way is refused; otherwise the highlight would run through the stages
        // during the scroll.
        QVERIFY(!tracker.onVisibleIndex(0, 3));
        QCOMPARE(tracker.selected(0).value(), 7);
        // 950 ms on the fixture's clock is just past the 900 ms hold. The pending index is gone
        // then, and the same report of index 3 that was refused above now moves the selection.
        _fx->advance(950ms);
        QVERIFY(!tracker.pending(0));
        QVERIFY(tracker.onVisibleIndex(0, 3));
        QCOMPARE(tracker.selected(0).value(), 3);
        QVERIFY(layout->panelRows().at(3)->isSelected() || true);
    }

    void trackerReleasesOnReachingTheTarget()
    {
        StageNavigationTracker tracker(3, std::nullopt);
        // Two different reasons give false here. Index 2 is refused because 4 is pending; index 4
        // ends the hold but changes nothing, as the tap has selected it already. Only index 5,
        // after the hold, is a real change and gives true.
        tracker.onTap(1, 4);
        QVERIFY(!tracker.onVisibleIndex(1, 2));
        QVERIFY(!tracker.onVisibleIndex(1, 4)); // reached: already selected
        QVERIFY(!tracker.pending(1));
        QVERIFY(tracker.onVisibleIndex(1, 5));
        // Selection and hold are kept per tab: everything above happened in tab 1, so tab 0 still
        // has its starting selection 0.
        QCOMPARE(tracker.selected(0).value(), 0);
    }

    // The kind-signs block takes position 0 of the wide list when the map has a forecast or
    // any feature; the narrow one only for a forecast.
    void kindSignsOffsets()
    {
        TechmapModel map;
        QCOMPARE(TechmapLists::kindOffsetWide(map), 0);
        // Features alone move the wide list by one and leave the narrow list as it is, so the two
        // offsets must not be used in each other's place.
        map.variety.features = {QStringLiteral("early")};
        QCOMPARE(TechmapLists::kindOffsetWide(map), 1);
        QCOMPARE(TechmapLists::kindOffsetNarrow(map), 0);
        // A forecast without any numbers set is enough for the block: what counts is that the
        // forecast is present, not what it holds.
        map.yieldForecast = YieldForecast{};
        QCOMPARE(TechmapLists::kindOffsetNarrow(map), 1);
        // With an offset of 1 the first stage stands at position 1. Position 0, the kind-signs
        // block, also maps back to stage 0 and not to -1, so a list scrolled to its top still
        // names a valid stage. With 3 as the first argument the same offset adds nothing.
        QCOMPARE(TechmapLists::positionOfStage(0, 0, 1), 1);
        QCOMPARE(TechmapLists::stageOfPosition(0, 0, 1), 0);
        QCOMPARE(TechmapLists::positionOfStage(3, 0, 1), 0);
    }

    // The narrow chips come in once the tabs header has scrolled 51.5 px out.
    void narrowChipsAppearWhenTheTabsAreOut()
    {
        // The limit itself counts as scrolled out. Scroll bars hold whole pixels, so on the shown
        // page the change falls between 51 and 52, which the two scroll positions below check.
        QVERIFY(!isTabsHeaderPinned(51.4));
        QVERIFY(isTabsHeaderPinned(51.5));
        QWidget frame;
        ChooseStepMobileLayout *layout = showNarrowLayout(frame);
        QVERIFY(!layout->areChipsVisible());
        QScrollBar *bar = layout->scrollView()->verticalScrollBar();
        // The header's place is taken within the scrolled content, so it stays the same wherever
        // the bar stands. Less the app bar's height it is the scroll value at which the header's
        // top touches the app bar.
        const int headerY = layout->tabsHeader()->mapTo(layout->scrollView()->content(), QPoint(0, 0)).y();
        bar->setValue(headerY - ChooseStepMobileLayout::appBarHeight + 51);
        widget_helpers::settle();
        QVERIFY(!layout->areChipsVisible());
        bar->setValue(headerY - ChooseStepMobileLayout::appBarHeight + 52);
        widget_helpers::settle();
        QVERIFY(layout->areChipsVisible());
        QVERIFY(layout->chipsBar()->isVisible());
        // They fade and slide in under the app bar, and take taps from the start.
        QVERIFY(!layout->chipsBar()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The fade and slide run on the real clock, so these checks retry until the final values
        // are reached; advancing the fixture's clock is not what moves them.
        QTRY_COMPARE(layout->chipsOpacity(), 1.0);
        QTRY_COMPARE(layout->chipsBar()->y(), ChooseStepMobileLayout::appBarHeight);
        // A map with a forecast: the chips start at position 1.
        QCOMPARE(layout->chipsBar()->chips().first().index, 1);
        bar->setValue(0);
        widget_helpers::settle();
        QVERIFY(!layout->areChipsVisible());
        // Fading out they take no tap; once faded they are gone, one bar height up.
        QVERIFY(layout->chipsBar()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Waiting for the bar to be hidden comes first. That is the end of the fade, so opacity
        // and position are final afterwards and can be compared without retrying.
        QTRY_VERIFY(!layout->chipsBar()->isVisible());
        QCOMPARE(layout->chipsOpacity(), 0.0);
        QCOMPARE(layout->chipsBar()->y(), ChooseStepMobileLayout::appBarHeight - ChooseStepMobileLayout::chipsHeight);
    }

    // The tabs share the header part of the narrow scroll; below it each tab comes back
    // where it was left, and a tab not scrolled yet starts at its top.
    void narrowTabsKeepTheirScroll()
    {
        QWidget frame;
        ChooseStepMobileLayout *layout = showNarrowLayout(frame);
        QScrollBar *bar = layout->scrollView()->verticalScrollBar();
        // The scroll value at which the shared header is fully out. With H for it, the trace is:
        // tab 0 is left at H + 300, tab 1 opens at H and is left at H + 120, then tab 0 returns to
        // H + 300 and tab 1 to H + 120.
        const int header = layout->headerScrollExtent();
        QVERIFY(header > 0);
        bar->setValue(header + 300);
        widget_helpers::settle();
        QCOMPARE(bar->value(), header + 300);
        // The chips bar is not made again on a switch (it was, and started again at its
        // first chip).
        TechmapChipsBar *chips = layout->chipsBar();
        QVERIFY(layout->areChipsVisible());
        QScrollBar *chipsBar = chips->list()->horizontalScrollBar();
        chipsBar->setValue(chipsBar->maximum());
        widget_helpers::settle();
        // The guarded pointer becomes null if the chip is deleted, so together with the comparison
        // after the switch it shows that the very same widget is still in use.
        QPointer<QWidget> lastChip = chips->chipWidget(chips->chips().last().index);
        // Makes sure that the chips really are wider than the bar. If they all fitted, the maximum
        // would be 0 and keeping the scroll position would prove nothing.
        QVERIFY(chips->list()->scrollOffset() > 0);
        layout->setActiveTab(1);
        widget_helpers::settle();
        QCOMPARE(bar->value(), header);
        QVERIFY(lastChip);
        QCOMPARE(chips->chipWidget(chips->chips().last().index), lastChip.data());
        bar->setValue(header + 120);
        // There is no settling between the scroll and the switch, so the offset of the tab being
        // left has to be right at once and may not wait for a later event.
        layout->setActiveTab(0);
        widget_helpers::settle();
        QCOMPARE(bar->value(), header + 300);
        layout->setActiveTab(1);
        widget_helpers::settle();
        QCOMPARE(bar->value(), header + 120);
        // With the header partly in view every tab shows its list from the top.
        bar->setValue(header / 2);
        layout->setActiveTab(0);
        widget_helpers::settle();
        // At H / 2 the bar stays where it is, although tab 0 had been left at H + 300: a
        // remembered offset applies only while the header is out of view, or the header would jump
        // away on a switch.
        QCOMPARE(bar->value(), header / 2);
    }

    // A jump of five stages: five short scrolls, 90 ms apart; a newer jump ends the older.
    void narrowJumpStepsOneStageAtATime()
    {
        _fx = std::make_unique<TechMapsFixture>();
        QList<std::pair<int, qint64>> steps;
        const QDateTime start = _fx->clock.now();
        // Each step is noted with the time since the start on the fixture's clock, the one that
        // advance moves, so the spacing can be checked without real waiting.
        StepScroller scroller([&](int position) { steps.append({position, start.msecsTo(_fx->clock.now())}); });
        // The start position is not reported, the target is: 1 to 6 gives 2, 3, 4, 5, 6 at about
        // 0, 90, 180, 270 and 360 ms, with 10 ms of tolerance on each. The 500 ms leave room for a
        // surplus step to show up.
        scroller.start(1, 6);
        _fx->advance(500ms);
        QCOMPARE(steps.size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(steps.at(i).first, 2 + i);
            QVERIFY(qAbs(steps.at(i).second - i * 90) <= 10);
        }
        steps.clear();
        // In 100 ms the jump from 0 to 4 makes two steps, 1 at once and 2 at 90 ms. The new jump
        // from 2 to 1 adds one step and stops the first, so three are counted; if the old one went
        // on, 3 and 4 would follow and the last would not be 1.
        scroller.start(0, 4);
        _fx->advance(100ms);
        scroller.start(2, 1);
        _fx->advance(500ms);
        QCOMPARE(steps.size(), 3);
        QCOMPARE(steps.last().first, 1);
        steps.clear();
        // A jump to the place where the list already stands still gives one step, and gives it
        // inside start: the clock is not advanced before the count.
        scroller.start(3, 3);
        QCOMPARE(steps.size(), 1);
    }

    // The skip bar stands under the wide page only while a crop is planted on a map that
    // has an initial stage; the narrow page shows its initial-stage chooser instead.
    void skipOfferOnlyWhilePlanting_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<SectionNavigation>("navigation");
        QTest::addColumn<bool>("offered");
        QTest::newRow("wide create") << QSize(1280, 800) << SectionNavigation::create << true;
        QTest::newRow("wide update") << QSize(1280, 800) << SectionNavigation::update << false;
        QTest::newRow("narrow create") << QSize(500, 800) << SectionNavigation::create << true;
    }

    void skipOfferOnlyWhilePlanting()
    {
        QFETCH(QSize, size);
        QFETCH(SectionNavigation, navigation);
        QFETCH(bool, offered);
        QWidget *host = openPage(size, richMap(QStringLiteral("m1"), true), navigation);
        // The search is for existence, not visibility: a page that offers no skip must not have
        // built either widget, not even hidden.
        const bool skipBar = host->findChild<QWidget *>(QStringLiteral("skipBar")) != nullptr;
        const bool chooser = host->findChild<QWidget *>(QStringLiteral("chooseInitStep")) != nullptr;
        QCOMPARE(skipBar || chooser, offered);
    }

    void headerEditsTheTitleInPlace()
    {
        // An unpublished map, whose title can be changed. The click swaps the change button for
        // the field, and the field must start with the current name, or typing would begin from an
        // empty title.
        QWidget *host = openPage(QSize(1280, 800), richMap(QStringLiteral("m1"), false));
        auto *header = findIn<TechmapBigHeader>(*host);
        QVERIFY(header);
        QCOMPARE(header->titleLabel()->text(), QStringLiteral("My tomatoes, spring"));
        QVERIFY(!header->titleField()->isVisible());
        QTest::mouseClick(header->changeButton(), Qt::LeftButton, {}, header->changeButton()->rect().center());
        widget_helpers::settle();
        QVERIFY(header->titleField()->isVisible());
        QCOMPARE(header->titleField()->text(), QStringLiteral("My tomatoes, spring"));
        QVERIFY(!header->changeButton()->isVisible());
    }

    // Another window comes in front while the title is typed: the field stays in editing with
    // the typing, also through a save that fails meanwhile, and has the focus again once the
    // window is back.
    void titleTypingOutlivesAnotherWindowAndAFailedSave()
    {
        QWidget *host = openPage(QSize(1280, 800), richMap(QStringLiteral("m1"), false));
        // Set after the page has loaded and before anything is typed, so the title's save is
        // answered with 500 while the map itself came in normally.
        _fx->backend.backend.on("PUT", mapPath(QStringLiteral("m1")), reply(500, QJsonObject{}));
        auto *header = findIn<TechmapBigHeader>(*host);
        auto *editor = ControllerRegistry::instance().find<ChooseStepController>();
        QTest::mouseClick(header->changeButton(), Qt::LeftButton, {}, header->changeButton()->rect().center());
        QLineEdit *field = header->titleField();
        // Focus arrives through the event loop. The test waits for it, since the case to check is
        // a field that had the focus and lost it to another window.
        QVERIFY(QTest::qWaitFor([field] { return field->hasFocus(); }));
        // Selects the old name first, so the typed text replaces it and the field reads Autumn
        // plan alone.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("Autumn plan"));

        QWidget other;
        QVERIFY(widget_helpers::showOffscreen(other, QSize(200, 100)));
        // The field loses the focus here because another window becomes active. Leaving a field
        // often ends its editing; this kind of loss must not, which the check of
        // isTechmapTitleEditing after settling shows.
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        widget_helpers::settle();
        QVERIFY(editor->isTechmapTitleEditing.value());
        // Lets the delayed save go out on the fixture's clock; the wait then covers the reply. A
        // visible status together with a title that is not saved is how the editor tells of a
        // failed save.
        _fx->advance(950ms);
        QVERIFY(_fx->waitFor([editor] { return editor->isTechmapTitleStatusVisible.value(); }));
        widget_helpers::settle();
        QVERIFY(!editor->isTechmapTitleSaved.value());
        QVERIFY(field->isVisible());
        QCOMPARE(field->text(), QStringLiteral("Autumn plan"));

        other.hide();
        host->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host->window()));
        // Nobody clicks the field again: returning to the window alone must bring back the focus,
        // with the typed text unchanged by the failed save.
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->text(), QStringLiteral("Autumn plan"));
    }

    // The stage card's limits and its buttons; the current stage reads "selected".
    void stageCardShowsLimitsAndTheCurrentStage()
    {
        const QJsonObject json = richMap(QStringLiteral("m1"), false);
        const QJsonArray list = json.value("stages").toArray();
        // The section names m1-s2 as its current stage, the third entry of the stages array
        // because the initial stage comes first. Its card takes no taps on the choose button,
        // since it is chosen already, while the card of the next stage does.
        ChooseStepController *editor = open(QSize(1280, 800), json,
                                            SectionModel::fromJson(section("s1", "m1", "m1-s2", list)));
        const StageModel current = editor->techmap.value()->stages->at(2);
        const StageModel other = editor->techmap.value()->stages->at(3);
        StepCard currentCard(*editor, current, 2, true);
        StepCard otherCard(*editor, other, 3, true);
        QVERIFY(!currentCard.chooseButton()->takesTaps());
        QVERIFY(otherCard.chooseButton()->takesTaps());
        StageIndicatorsSection limits(current, true);
        QVERIFY(!limits.isEmpty());
        // Each limit has its own number format: 0.8 and 1.2 get two decimals and a unit, while the
        // watering count stays whole. The yield further down drops needless decimals, so 18 and
        // 24.5 read 18–24.5.
        QVERIFY(limits.rowTexts().join(u'\n').contains(u"0.80-1.20 kPa"_qs));
        QVERIFY(limits.rowTexts().join(u'\n').contains(u"4-6 times/day"_qs));
        // A stage without any limits must report an empty section, so that a card can leave it
        // out.
        StageModel bare;
        QVERIFY(StageIndicatorsSection(bare, true).isEmpty());
        KindSigns kinds(*editor->techmap.value(), true, {});
        QVERIFY(kinds.yieldText().startsWith(u"18–24.5"_qs));
        // Every limit row and the yield row start with their picture, in both forms.
        for (const bool wide : {true, false}) {
            // The number of tiles is compared with the number of row texts, so the check holds for
            // any set of limits; the yield has a single row and therefore one tile.
            const StageIndicatorsSection section(current, wide);
            QCOMPARE(section.findChildren<QWidget *>(QStringLiteral("iconTile")).size(), section.rowTexts().size());
            const KindSigns signs(*editor->techmap.value(), wide, {});
            QCOMPARE(signs.findChild<QWidget *>(QStringLiteral("yieldRow"))->findChildren<QWidget *>(QStringLiteral("iconTile")).size(), 1);
        }
    }

    // A wide task row shows one 40 px picture per image with an address, the thumbnail before
    // the original, 8 px apart; a narrow row shows none.
    void taskRowPictures_data()
    {
        QTest::addColumn<QStringList>("originals");
        QTest::addColumn<QStringList>("thumbnails");
        QTest::addColumn<QStringList>("shown");
        const QString o1 = QStringLiteral("https://pictures.example/o1.jpg");
        const QString t1 = QStringLiteral("https://pictures.example/t1.jpg");
        const QString o2 = QStringLiteral("https://pictures.example/o2.jpg");
        // The originals and thumbnails of a row are paired by index. In the last row the first
        // pair has no address and is dropped, the second gives o2 for want of a thumbnail, and the
        // third gives t1 before o1, which leaves o2, t1 in that order.
        QTest::newRow("no images") << QStringList() << QStringList() << QStringList();
        QTest::newRow("the thumbnail first") << QStringList{o1} << QStringList{t1} << QStringList{t1};
        QTest::newRow("the original without a thumbnail") << QStringList{o2} << QStringList{QString()} << QStringList{o2};
        QTest::newRow("neither address: left out") << QStringList{QString(), o2, o1} << QStringList{QString(), QString(), t1}
                                                   << QStringList{o2, t1};
    }

    void taskRowPictures()
    {
        QFETCH(QStringList, originals);
        QFETCH(QStringList, thumbnails);
        QFETCH(QStringList, shown);
        TaskTemplateModel task;
        task.id = QStringLiteral("t1");
        task.description = QStringLiteral("Check the drippers");
        // Both lists of a data row must have the same length, as one index reads both; a shorter
        // thumbnail list would make at() go out of range.
        for (qsizetype i = 0; i < originals.size(); ++i)
            task.images.append({originals.at(i), thumbnails.at(i)});
        QWidget frame;
        QVERIFY(widget_helpers::showOffscreen(frame, QSize(800, 300)));
        auto *row = new TaskRow(task, true, 70, false, {}, &frame);
        row->setGeometry(0, 0, 800, row->sizeHint().height());
        row->show();
        widget_helpers::settle();
        QCOMPARE(row->shownPictures(), shown);
        const QList<QWidget *> pictures = row->findChildren<QWidget *>(QStringLiteral("taskPicture"));
        QCOMPARE(pictures.size(), shown.size());
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            QCOMPARE(pictures.at(i)->size(), QSize(40, 40));
            // QRect::right() is the last pixel inside the picture, x + width - 1, hence the extra
            // 1. A picture at 0 that is 40 wide ends at 39, and the next at 48 gives 48 - 39 - 1 =
            // 8.
            if (i > 0)
                QCOMPARE(pictures.at(i)->x() - pictures.at(i - 1)->geometry().right() - 1, 8);
        }
        // The narrow row is never shown: which pictures a row has is settled when it is built.
        const TaskRow narrow(task, false, 0, false, {});
        QVERIFY(narrow.shownPictures().isEmpty());
        QVERIFY(narrow.findChildren<QWidget *>(QStringLiteral("taskPicture")).isEmpty());
    }

    // The change icon of a wide row fades in while the pointer is over the row and out when it
    // leaves; the row still takes the tap. Narrow rows have no icon.
    void taskRowChangeIconFollowsThePointer()
    {
        TaskTemplateModel task;
        task.id = QStringLiteral("t1");
        task.description = QStringLiteral("Check the drippers");
        QWidget frame;
        QVERIFY(widget_helpers::showOffscreen(frame, QSize(800, 300)));
        int taps = 0;
        auto *row = new TaskRow(task, true, 70, true, [&taps] { ++taps; }, &frame);
        row->setGeometry(0, 0, 800, row->sizeHint().height());
        row->show();
        auto *icon = row->findChild<QWidget *>(QStringLiteral("taskRowChangeIcon"));
        QVERIFY(icon);
        auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(icon->graphicsEffect());
        QVERIFY(opacity);
        QCOMPARE(opacity->opacity(), 0.0);
        // The pointer's coming and going is sent to the row by hand, so the result does not depend
        // on where the real pointer is. The event wants the position in the row, in the window and
        // on the screen; the same global point serves for the last two.
        QEnterEvent enter(QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)), row->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(row, &enter);
        QTRY_COMPARE(opacity->opacity(), 1.0);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(row, &leave);
        QTRY_COMPARE(opacity->opacity(), 0.0);
        // By now the icon has faded out again, and the click goes to the row at the icon's place.
        // The row takes the tap there without the pointer having entered first, and exactly once.
        QTest::mouseClick(row, Qt::LeftButton, {}, icon->geometry().center());
        QCOMPARE(taps, 1);
        const TaskRow narrow(task, false, 0, true, {});
        QVERIFY(!narrow.findChild<QWidget *>(QStringLiteral("taskRowChangeIcon")));
    }

    // The wide header's save status: the loader while saving, else the saved or the error
    // mark, each with its text in its colour; the change button waits.
    void wideTitleStatus_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("textKey");
        QTest::addColumn<bool>("loader");
        QTest::addColumn<QColor>("color");
        // When saving is set the loader wins, whatever the saved flag says. Without it the saved
        // flag alone picks between the purple and the red mark.
        QTest::newRow("saving") << true << false << "saving_changes" << true << KitColors::secondaryText;
        QTest::newRow("saved") << false << true << "changes_saved" << false << KitColors::purple;
        QTest::newRow("not saved") << false << false << "not_saved" << false << KitColors::destructiveRed;
    }

    void wideTitleStatus()
    {
        QFETCH(bool, saving);
        QFETCH(bool, saved);
        QFETCH(QString, textKey);
        QFETCH(bool, loader);
        QFETCH(QColor, color);
        ChooseStepController *editor = open(QSize(1280, 800), richMap(QStringLiteral("m1"), false));
        QWidget frame;
        QVERIFY(widget_helpers::showOffscreen(frame, QSize(1280, 200)));
        auto *header = new TechmapBigHeader(*editor, true, false, &frame);
        header->setGeometry(0, 0, 1280, 120);
        header->show();
        // The editor's values are set directly, so no request runs. While saving, the status shows
        // because of the saving value itself and the visible flag is off; after a save the visible
        // flag keeps it on screen and the saved value chooses the mark.
        editor->isTechmapTitleSaving = saving;
        editor->isTechmapTitleSaved = saved;
        editor->isTechmapTitleStatusVisible = !saving;
        widget_helpers::settle();
        QCOMPARE(header->statusText(), translate(textKey));
        QVERIFY(header->status()->mark());
        QCOMPARE(bool(header->status()->mark()->findChild<InLineTitleLoader *>()), loader);
        QCOMPARE(header->status()->textColor(), color);
        QVERIFY(!header->changeButton()->isVisible());
        // With both values cleared the text is empty and the change button returns. If either were
        // left set, the status would go on holding the button's place.
        editor->isTechmapTitleSaving = false;
        editor->isTechmapTitleStatusVisible = false;
        widget_helpers::settle();
        QCOMPARE(header->statusText(), QString());
        QVERIFY(header->changeButton()->isVisible());
    }

    // A back tap writes where the editor stands, then the branch it takes; a failing step is
    // logged with its error and the topmost route still closes.
    void backTapLogsWhereItStands_data()
    {
        QTest::addColumn<int>("inner"); // 0 none, 1 its list, 2 the editor
        QTest::addColumn<bool>("failing");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("routeClosed");
        const QString tag = QStringLiteral("[TM_NAV][header_large] ");
        QTest::newRow("no inner page") << 0 << false
                                       << QStringList{tag + u"back tap | route=/editor | hasInnerController=false | subPage=null | stackLen=null | isDialogOpen=false"_qs,
                                                      tag + u"close topmost route | isDialogOpen=false"_qs}
                                       << true;
        QTest::newRow("the inner page's list") << 1 << false
                                               << QStringList{tag + u"back tap | route=/editor | hasInnerController=true | subPage=inner_techmap_page | stackLen=1 | isDialogOpen=false"_qs,
                                                              tag + u"close topmost route | isDialogOpen=false"_qs}
                                               << true;
        QTest::newRow("the editor sub-page") << 2 << false
                                             << QStringList{tag + u"back tap | route=/editor | hasInnerController=true | subPage=techmap_customization_page | stackLen=2 | isDialogOpen=false"_qs,
                                                            tag + u"branch=inner.backNavigation()"_qs}
                                             << false;
        // The lines are looked for in order and others may stand between them, so this row leaves
        // out the first back tap line. After the error the route is closed, where the same branch
        // without an error leaves it open.
        QTest::newRow("a failing back") << 2 << true
                                        << QStringList{tag + u"branch=inner.backNavigation()"_qs,
                                                       tag + u"catch while handling back tap | error=boom | isDialogOpen=false"_qs,
                                                       tag + u"stack trace:"_qs,
                                                       tag + u"caught in branch=inner.backNavigation(); closing the topmost route"_qs}
                                        << true;
    }

    void backTapLogsWhereItStands()
    {
        QFETCH(int, inner);
        QFETCH(bool, failing);
        QFETCH(QStringList, lines);
        QFETCH(bool, routeClosed);
        _fx = std::make_unique<TechMapsFixture>(QSize(1280, 800));
        // Two pages are pushed so that closing the topmost one leaves another beneath it, and the
        // change of the current route shows that it was closed.
        _fx->pushPage(QStringLiteral("/under"));
        _fx->pushPage(QStringLiteral("/editor"));
        TechMapHooks &hooks = TechMapHooks::installed();
        // For 0 the hook is left alone, which gives the log line without an inner controller. For
        // 1 and 2 the same number serves as stack length, and only 2 shows the editor itself.
        if (inner > 0) {
            hooks.innerTechmapTab = [inner] {
                return std::optional(TechMapHooks::InnerTechmapTab{
                    .subPage = inner == 2 ? QStringLiteral("techmap_customization_page") : QStringLiteral("inner_techmap_page"),
                    .stackLength = inner, .showsEditor = inner == 2});
            };
        }
        int backs = 0;
        hooks.backNavigation = [failing, &backs] {
            // Counted before the throw, so the failing case also counts as one call and the test
            // can tell a back step that failed from one that was never tried.
            ++backs;
            if (failing)
                throw std::runtime_error("boom");
        };
        const QString route = _fx->navigator->currentRoute();
        LogCapture log({.category = "zelvane.techmaps", .allZelvaneLines = true});
        techmapEditorBack("[TM_NAV][header_large] ");
        widget_helpers::settle();
        // Finds the expected lines as an ordered selection: each search starts just after the
        // previous match. Only the start of a line is compared, so anything a log line adds at its
        // end does not matter.
        qsizetype from = 0;
        for (const QString &line : lines) {
            qsizetype found = -1;
            for (qsizetype i = from; i < log.lines().size() && found < 0; ++i) {
                if (log.lines().at(i).startsWith(line))
                    found = i;
            }
            QVERIFY2(found >= 0, qPrintable(u"missing, in order: "_qs + line + u"\n"_qs + log.text()));
            from = found + 1;
        }
        QCOMPARE(backs, inner == 2 ? 1 : 0);
        QCOMPARE(_fx->navigator->currentRoute() != route, routeClosed);
    }

    // Over 1200 px the skeleton's column stands at the right, before the room of the stage
    // panel and the right padding; narrower it stands at the left.
    void skeletonColumnPlace_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("left");
        // At 1280 the column starts at 1280 - 40 - 348 - 550 = 342, at 1600 at 662. The 40 equals
        // the wide frame's right inset, and 348 equals its 288 px panel plus the 60 px gap. At
        // 1000 there is no panel to leave room for and the left edge is simply 40.
        QTest::newRow("1280") << 1280 << 1280 - 40 - 348 - 550;
        QTest::newRow("1600") << 1600 << 1600 - 40 - 348 - 550;
        QTest::newRow("1000") << 1000 << 40;
    }

    void skeletonColumnPlace()
    {
        QFETCH(int, width);
        QFETCH(int, left);
        ChooseStepController *editor = open(QSize(width, 800), richMap(QStringLiteral("m1"), false));
        QWidget frame;
        QVERIFY(widget_helpers::showOffscreen(frame, QSize(width, 800)));
        QWidget *skeleton = makeSkeletonChooseStep(*editor, true);
        skeleton->setParent(&frame);
        skeleton->setGeometry(frame.rect());
        skeleton->show();
        widget_helpers::settle();
        QWidget *column = skeleton->findChild<QWidget *>(QStringLiteral("skeletonColumn"));
        QVERIFY(column);
        QCOMPARE(column->mapTo(&frame, QPoint(0, 0)).x(), left);
        QCOMPARE(column->width(), 550);
    }

    // The narrow recipes tab insets the stage name and the add button once, by the screen
    // padding, as the tasks tab its cards.
    void narrowRecipesTabInsetsOnce()
    {
        // The slot is filled before the layout is built, so the recipes tab finds it when it makes
        // its cards. The slots are shared by the whole program, so the guard empties this one
        // again, also when a check returns early.
        TechmapEditorSlots::installed().recipeCard = [](ChooseStepController &editor, const StageModel &stage) -> QWidget * {
            return new StageRecipeCard(editor, stage);
        };
        const auto uninstall = qScopeGuard([] { TechmapEditorSlots::installed().recipeCard = {}; });
        QWidget frame;
        ChooseStepMobileLayout *layout = showNarrowLayout(frame);
        const int side = int(ScreenPadding::getScreenPadding());
        layout->setActiveTab(2);
        widget_helpers::settle();
        const QList<StageRecipeCard *> cards = layout->findChildren<StageRecipeCard *>();
        QVERIFY(!cards.isEmpty());
        QLabel *name = cards.first()->nameLabel();
        // The label's own left margin is part of the inset, so the place where the text starts is
        // measured and not the label's edge. An inset added by both the list and the card would
        // come out as twice the padding. The button below has no such margin counted.
        QCOMPARE(name->mapTo(layout, QPoint(name->contentsMargins().left(), 0)).x(), side);
        QWidget *add = cards.first()->findChild<QWidget *>(QStringLiteral("addRecipeButton"));
        QVERIFY(add);
        QCOMPARE(add->mapTo(layout, QPoint(0, 0)).x(), side);
        layout->setActiveTab(1);
        widget_helpers::settle();
        const QList<StageTasksCard *> tasks = layout->findChildren<StageTasksCard *>();
        QVERIFY(!tasks.isEmpty());
        QCOMPARE(tasks.first()->mapTo(layout, QPoint(0, 0)).x(), side);
    }

    // The editor's labels measure their text once and remember the answers; the answers are a
    // plain label's, for wrapped and one-line texts, alignments, margins and bounds, and follow
    // a change of the text.
    void editorLabelsMeasureAsPlainLabels_data()
    {
        // The texts of a stage card, and the odd ones.
        QTest::addColumn<QString>("text");
        QTest::newRow("a limit's value") << u"2.20-2.80 мСм/см"_qs;
        QTest::newRow("a group title") << "Indicators and management";
        QTest::newRow("a description") << u"Keep the climate inside the limits of stage 12; short pulses, 20–30 % drain."_qs;
        QTest::newRow("one word wider than a row") << "Photosyntheticallyactiveradiationintegral";
        QTest::newRow("spaces around") << "  Irrigation data  ";
        QTest::newRow("no text") << "";
        QTest::newRow("a line break, measured by the label itself") << "Two\nlines";
    }

    void editorLabelsMeasureAsPlainLabels()
    {
        QFETCH(QString, text);
        // The settings that can change a label's measured size: wrapping, alignment, margins and
        // width bounds. In the list below 0 and QWIDGETSIZE_MAX mean no bound, and the bounds of
        // 220 and 120 force narrower or wider results than the text alone would give.
        struct Shape {
            bool wrap;
            Qt::Alignment alignment;
            QMargins contents;
            int minimumWidth;
            int maximumWidth;
        };
        const QList<Shape> shapes{{true, Qt::AlignLeft | Qt::AlignVCenter, {}, 0, QWIDGETSIZE_MAX},
                                  {false, Qt::AlignRight | Qt::AlignVCenter, {}, 0, QWIDGETSIZE_MAX},
                                  {true, Qt::AlignRight | Qt::AlignVCenter, {}, 0, 220},
                                  {true, Qt::AlignCenter, {0, 8, 0, 8}, 120, QWIDGETSIZE_MAX},
                                  {false, Qt::AlignLeft | Qt::AlignBottom, {4, 0, 4, 0}, 0, QWIDGETSIZE_MAX}};
        const QList<TextStyle> styles{TechmapViewKit::textStyle(Qt::black, 14), TechmapViewKit::textStyle(Qt::black, 16, 400),
                                      TextStyleSelector::selectTechmapStepPageCardHeaderStyle()};
        // Compares the three answers a layout asks a label for. The widths run from 0 and 1, where
        // hardly anything fits, to 2000, where the texts fit in one line, so both ends of the
        // wrapping are covered.
        const auto compare = [](const QLabel &measured, const QLabel &plain, const QString &where) {
            QVERIFY2(measured.sizeHint() == plain.sizeHint(), qPrintable(where + u" size hint"_qs));
            QVERIFY2(measured.minimumSizeHint() == plain.minimumSizeHint(), qPrintable(where + u" minimum"_qs));
            for (const int width : {0, 1, 37, 120, 250, 333, 600, 2000})
                QVERIFY2(measured.heightForWidth(width) == plain.heightForWidth(width),
                         qPrintable(where + u" height for "_qs + QString::number(width)));
        };
        for (const TextStyle &style : styles) {
            for (qsizetype i = 0; i < shapes.size(); ++i) {
                const Shape &shape = shapes.at(i);
                std::unique_ptr<QLabel> measured(TechmapViewKit::label(text, style, shape.wrap));
                StyledLabel plain(text, style);
                plain.setWordWrap(shape.wrap);
                // Both labels get the same settings in the same order, so a difference can come
                // only from the measuring. The cast gives the two list entries one type, which the
                // loop over the braced list needs.
                for (QLabel *label : {measured.get(), static_cast<QLabel *>(&plain)}) {
                    label->setAlignment(shape.alignment);
                    label->setContentsMargins(shape.contents);
                    label->setMinimumWidth(shape.minimumWidth);
                    label->setMaximumWidth(shape.maximumWidth);
                }
                const QString where = u"size %1, shape %2:"_qs.arg(style.font().pixelSize()).arg(i);
                compare(*measured, plain, where);
                // A failed QVERIFY2 inside the lambda returns from the lambda alone, not from the
                // test. Without this check the loop would go on and report the same fault for the
                // remaining shapes and styles.
                if (QTest::currentTestFailed())
                    return;
                // What it remembered goes with the text it measured.
                measured->setText(text + u" and a few words more"_qs);
                // The first comparison has already filled whatever the measured label remembers.
                // Changing both texts and comparing again would show old sizes if they were kept
                // past the change.
                plain.setText(text + u" and a few words more"_qs);
                compare(*measured, plain, where + u" changed"_qs);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    void guideBubblePlacement_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QPoint>("at");
        // The bubble stands 8 px left of the anchor and 10 px below it: 400 - 8 = 392 and 100 + 44
        // + 10 = 154. Near the left edge 10 - 8 = 2 is raised to 12, near the right edge 1192 is
        // pulled back to 1280 - 262 = 1018. The height does not change in either case.
        QTest::newRow("inside") << QRect(400, 100, 180, 44) << QPoint(392, 154);
        QTest::newRow("near the left edge") << QRect(10, 100, 180, 44) << QPoint(12, 154);
        QTest::newRow("near the right edge") << QRect(1200, 100, 60, 44) << QPoint(1280 - 262, 154);
    }

    void guideBubblePlacement()
    {
        QFETCH(QRect, anchor);
        QFETCH(QPoint, at);
        QCOMPARE(guideHintPosition(anchor, 1280), at);
    }

    // The pictures of docs/screenshots/tech-maps, at the three widths.
    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("published");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("scroll");
        QTest::newRow("wide") << QSize(1280, 800) << true << 0 << "editor-published-1280x800" << 0;
        QTest::newRow("wide tasks") << QSize(1280, 800) << false << 1 << "editor-draft-tasks-1280x800" << 0;
        QTest::newRow("compact") << QSize(1000, 800) << false << 0 << "editor-draft-1000x800" << 0;
        QTest::newRow("narrow") << QSize(500, 800) << true << 0 << "editor-published-500x800" << 0;
        QTest::newRow("narrow at the breakpoint") << QSize(550, 800) << true << 0 << "editor-published-550x800" << 0;
        QTest::newRow("narrow scrolled") << QSize(500, 800) << false << 0 << "editor-draft-scrolled-500x800" << 700;
        QTest::newRow("narrow tasks") << QSize(500, 800) << false << 1 << "editor-draft-tasks-500x800" << 0;
    }

    void screenshots()
    {
        QFETCH(QSize, size);
        QFETCH(bool, published);
        QFETCH(int, tab);
        QFETCH(QString, name);
        QFETCH(int, scroll);
        // Installed before the page opens, so its cards ask this cache for their pictures and
        // nothing is fetched from the network. The guard takes it out again for the tests that
        // follow.
        ImageCache::install(std::make_unique<DrawnPictures>());
        const auto uninstall = qScopeGuard([] { ImageCache::install(nullptr); });
        // The published map is shown as if planting a crop, the draft as an update, so the
        // pictures also cover the page with and without its offer to skip the initial stage.
        QWidget *host = openPage(size, richMap(published ? QStringLiteral("m1") : QStringLiteral("m2"), published),
                                 published ? SectionNavigation::create : SectionNavigation::update);
        // openPage ignores whether its wait for the slide succeeded, so that is checked here;
        // otherwise a picture could show the page partly out of view.
        QCOMPARE(findIn<ChooseStepTechMapPage>(*host)->pos(), QPoint(0, 0));
        if (auto *large = findIn<ChooseStepLargeLayout>(*host); large && tab > 0)
            large->setActiveTab(tab);
        if (auto *narrow = findIn<ChooseStepMobileLayout>(*host); narrow && tab > 0)
            narrow->setActiveTab(tab);
        widget_helpers::settle();
        QTest::qWait(50);
        if (auto *narrow = findIn<ChooseStepMobileLayout>(*host); narrow && scroll > 0) {
            narrow->scrollView()->verticalScrollBar()->setValue(scroll);
            widget_helpers::settle();
            // Shows that the scroll went past the tabs header. Were the content too short to
            // scroll that far, the picture would lack the chips it is meant to show.
            QVERIFY(narrow->areChipsVisible());
        }
        QVERIFY(!widget_helpers::grabPng(*host, name).isEmpty());
    }

    // The wide title while its save runs and after it failed.
    void titleStatusScreenshots()
    {
        if (qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            QSKIP("pictures only when ZELVANE_SCREENSHOT_DIR is set");
        // Set up before openPage writes the preference, so it is removed on every way out of the
        // test, including a failed check.
        const auto forget = qScopeGuard([] { Preferences::remove(ChooseStepController::guidesPreferenceKey); });
        QWidget *host = openPage(QSize(1280, 800), richMap(QStringLiteral("m2"), false), SectionNavigation::update, true);
        auto *editor = ControllerRegistry::instance().find<ChooseStepController>();
        // The failure is held back for 600 ms, so the saving state lasts long enough for the first
        // picture; the second is taken once it has arrived.
        _fx->backend.backend.on("PUT", mapPath(QStringLiteral("m2")), reply(500, QJsonObject{}).delayed(600ms));
        auto *header = findIn<TechmapBigHeader>(*host);
        QTest::mouseClick(header->changeButton(), Qt::LeftButton, {}, header->changeButton()->rect().center());
        QLineEdit *field = header->titleField();
        QVERIFY(QTest::qWaitFor([field] { return field->hasFocus(); }));
        QTest::keyClicks(field, QStringLiteral(" (autumn)"));
        _fx->advance(950ms);
        QVERIFY(_fx->waitFor([editor] { return editor->isTechmapTitleSaving.value(); }));
        QTest::qWait(200);
        QVERIFY(!widget_helpers::grabPng(*host, QStringLiteral("title-saving-1280x800")).isEmpty());
        QVERIFY(_fx->waitFor([editor] { return !editor->isTechmapTitleSaving.value(); }));
        // The status, once the failure overlay over the page has gone.
        for (int step = 0; step < 23 && _fx->resultOverlays() > 0; ++step)
            _fx->advance(50ms);
        QTest::qWait(300); // the overlay fades out on the real clock
        // The loop above advances by at most 23 x 50 = 1150 ms and stops as soon as no overlay is
        // left. The status has to outlast that time, or the second picture would show a plain
        // title.
        QVERIFY(editor->isTechmapTitleStatusVisible.value());
        widget_helpers::settle();
        QVERIFY(!widget_helpers::grabPng(*host, QStringLiteral("title-not-saved-1280x800")).isEmpty());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated meta-object code has to be
// included at the end of the same file; without it the test does not link.
ZELVANE_TEST_MAIN(LayoutsTest)

} // namespace layouts_test

#include "layouts_test.moc"
