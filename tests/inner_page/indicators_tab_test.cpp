// Tab 0 of the inner page as a grower sees it: the desktop cards with the control-unit
// block, the mobile rows, the sensors sub-page and the control-unit screens, on a loaded
// growing area of the fake backend. Pictures of each go to ZELVANE_SCREENSHOT_DIR.

#include "inner_page_fixture.h"
#include "test_main.h"

#include "common/widgets/checkbox/custom_check_box.h"

#include "log_capture.h"

#include "common/pop_ups/dialog_card.h"
#include "common/connectivity/network_status_getter.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/containers/tinted_container.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/sensor_issues/sensor_issue_label.h"
#include "common/utils/translation_lookup.h"
#include "inner_page/page/inner_page.h"
#include "inner_page/page/warmhouse/control_units/control_unit_attach_screens.h"
#include "inner_page/page/warmhouse/control_units/control_unit_views.h"
#include "inner_page/page/warmhouse/indicators/indicator_cards.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "inner_page/page/warmhouse/indicators/placeholder_bars.h"
#include "inner_page/page/warmhouse/indicators/warmhouse_layout.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "common/widgets/buttons/indicators_update_button.h"
#include "inner_page/page/warmhouse/section_sensors/section_sensors_pages.h"
#include "inner_page/page/warmhouse/views/indicators_overview.h"
#include "localisation/language.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>

namespace indicators_tab_test {

using namespace std::chrono_literals;
using namespace inner_replies;

namespace {

// The connection state and the rating of the measurement are separate arguments, so a sensor can
// be online and still carry a warning, as t2 does in latestValues. The value is a fixed 20.0, so
// no check should rest on a sensor's own reading.
QJsonObject sensorOf(const QString &id, const QString &sensorStatus, const QString &status = QStringLiteral("normal"))
{
    return {{"sensor_id", id}, {"sensor_status", sensorStatus}, {"value", 20.0}, {"status", status}};
}

// The latest values of the section: a temperature of three sensors (one with a warning),
// a humidity whose sensors all fail, a CO2 value, a computed VPD and nothing for the rest.
QJsonArray latestValues()
{
    // 21.46 is chosen for its rounding: mobileRows expects the row's text to start with "21.5". A
    // value such as 21.50 would pass there without showing that the row rounds to one decimal.
    QJsonObject temperature = last(QStringLiteral("air_temperature"), 21.46);
    temperature.insert("sensors", QJsonArray{sensorOf("t1", "online"), sensorOf("t2", "online", "warning"),
                                             sensorOf("t3", "online")});
    // The reply has a humidity value of 64, yet every sensor behind it is in error.
    // desktopCardsAndBlock relies on both: the card must turn red in spite of the value, and its
    // three crosses stand for h1, h2 and h3.
    QJsonObject humidity = last(QStringLiteral("air_humidity"), 64);
    humidity.insert("sensors", QJsonArray{sensorOf("h1", "error"), sensorOf("h2", "error"), sensorOf("h3", "error")});
    // Indicators left out of this array come without a latest value. mobileRows uses that for
    // soil_pH_level, which it expects to be a manual row, so adding a pH value here would change
    // what that test covers.
    return {temperature, humidity, last(QStringLiteral("co2_concentration"), 812.9),
            last(QStringLiteral("vpd"), 1.12, QStringLiteral("calculated"))};
}

// Both probes report the same normal 21.4 and differ in status alone, so sensorsSubPage can tell
// that the dash of the second one comes from its "warning" status and not from its reading. The
// order matters, as that test reads the second entry by index.
QJsonArray sectionSensorsReply()
{
    return {QJsonObject{{"id", "b1"}, {"name", "Probe north"}, {"indicator", "air_temperature"}, {"status", "online"},
                        {"section_ids", QJsonArray{"s1"}}, {"measurement", QJsonObject{{"value", 21.4}, {"status", "normal"}}}},
            QJsonObject{{"id", "b2"}, {"name", "Probe south"}, {"indicator", "air_temperature"}, {"status", "warning"},
                        {"section_ids", QJsonArray{"s1"}}, {"measurement", QJsonObject{{"value", 21.4}, {"status", "normal"}}}}};
}

} // namespace

// Each test calls openPage first, which builds a fixture with its own fake backend, fills the
// pointers below and shows the page. Further backend replies are added after that, before the step
// that requests them. cleanup takes the fixture down again, so tests share nothing but the
// translations and the temporary directory set up in initTestCase.
class IndicatorsTabTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InnerPageFixture> _f;
    // Lives for the whole run, from initTestCase to cleanupTestCase, while the fixture above is
    // made anew for every opened page.
    std::unique_ptr<TempAppDir> _boxesDir;
    // This pointer and the next one do not own their controllers: the registry takes the tab
    // controller's unique_ptr, and the area's controller comes from the fixture. Both are set by
    // openPage and belong to the fixture opened last, so they are not to be used before it or kept
    // across a second call.
    InnerPageController *_tabs = nullptr;
    InnerGrowingAreaPageController *_controller = nullptr;
    // Guarded, so it turns null by itself when the page is destroyed; openPage also uses it to see
    // that the navigator really built the page.
    QPointer<InnerPage> _page;

    // The page of a loaded growing area; `unitStatus` empty: no unit attached.
    void openPage(QSize window, const QString &unitStatus = QStringLiteral("online"), int sections = 2)
    {
        // Assigning over a live fixture would construct the new one before the old one is
        // destroyed. A test that opens two pages therefore resets _f itself in between, as
        // loadingPlaceholders does.
        _f = std::make_unique<InnerPageFixture>(window);
        // The company id is state outside the fixture, set before anything is loaded. The reply
        // for the company's control units in attachDialogs is registered under this same "c1", so
        // the two must change together.
        NetworkStatusGetter::currentCompanyId() = QStringLiteral("c1");
        NetworkStatusGetter::isOnline() = true;
        QStringList sectionIds;
        // Sections are named s1, s2 and so on up to the count, but values and sensors are served
        // below for s1 alone. The tests that look at values count on s1 being the section shown.
        for (int i = 1; i <= sections; ++i)
            sectionIds.append(QStringLiteral("s%1").arg(i));
        _f->serveArea("a1", sectionIds);
        _f->backend.backend.on("GET", lastPath("s1"), reply(200, latestValues()));
        // With an empty status neither the unit nor its channels get a reply here, which is how a
        // test asks for an area with nothing attached.
        if (!unitStatus.isEmpty()) {
            _f->backend.backend.on("GET", unitPath("a1"),
                                   reply(200, QJsonObject{{"control_unit", QJsonObject{{"mac", "A4:CF:12:9E:00:01"},
                                                                                       {"status", unitStatus}}}}));
            _f->backend.backend.on("GET", QStringLiteral("/scada/api/v1/growing-areas/a1/available-channels"),
                                   reply(200, QJsonArray{}));
        }
        _f->backend.backend.on("GET", QStringLiteral("/scada/api/v1/sections/s1/sensors"), reply(200, sectionSensorsReply()));
        // Has to stand before toPage, because the page builder dereferences both _tabs and
        // _controller. All replies above are likewise registered before the area is opened, since
        // opening it starts the loading.
        _tabs = InnerPageFixture::registry().put(std::make_unique<InnerPageController>());
        _controller = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*_controller));
        // The builder stores the new page in _page while handing it to the navigator. There is no
        // transition, so the checks that follow don't read the geometry of a page still on the
        // move.
        _f->navigator.toPage({.name = QStringLiteral("/innerPageShown"),
                              .page = [this] { return _page = new InnerPage(*_tabs, *_controller); },
                              .transition = RouteTransition::None});
        widget_helpers::settle();
        // Time for work that is started by timers once the page is shown; the second settle
        // handles what that work leaves behind.
        QTest::qWait(100);
        widget_helpers::settle();
        QVERIFY(_page);
    }

    // Without the variable this returns before any waiting, so an ordinary run doesn't pay for
    // pictures. A test must therefore not lean on the 150 ms here to let something finish: it has
    // to wait for that itself.
    void picture(const QString &name)
    {
        if (qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            return;
        QTest::qWait(150);
        widget_helpers::settle();
        widget_helpers::grabPng(_f->host, name);
    }

    // Gives the first visible widget of the type anywhere under the host, or null. A widget inside
    // a hidden parent counts as not shown, so the same call serves to wait for something to appear
    // and to check that something is absent. Use findChildren instead where hidden widgets must be
    // counted too.
    template<typename T>
    T *shown() const
    {
        for (T *widget : _f->host.findChildren<T *>()) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        _boxesDir = std::make_unique<TempAppDir>();
        // The texts go in first, then the lookup that reads them, then the locale. The locale is
        // fixed to US English so that number formats and labels don't depend on the machine;
        // "21.5" with a point in mobileRows needs this.
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }
    void cleanupTestCase() { _boxesDir.reset(); }
    // Qt Test runs this after every test function and after every data row, so each row starts
    // with a page of its own, also when the one before it failed.
    void cleanup()
    {
        _page = nullptr;
        _f.reset();
        // The id is not part of the fixture and would otherwise carry over into whatever runs
        // next.
        NetworkStatusGetter::currentCompanyId() = QString();
    }

    // One card per visible indicator; the faulty humidity reads as a red dash with crosses.
    void desktopCardsAndBlock()
    {
        openPage(QSize(1280, 800), QStringLiteral("online"), 10);
        // The cards come in some time after the page itself, with a plain list standing in until
        // then, so the tests wait for the first card before counting or searching.
        QVERIFY(InnerPageFixture::waitUntil([&] { return shown<GrowingAreaIndicatorCardWeb>() != nullptr; }));
        const auto cards = _f->host.findChildren<GrowingAreaIndicatorCardWeb *>();
        // findChildren also returns hidden widgets, so a leftover card from an earlier build would
        // break the count as surely as a missing one.
        QCOMPARE(cards.size(), _controller->indicators().visibleMarks.value().size());
        const auto humidity = std::find_if(cards.cbegin(), cards.cend(), [](auto *card) { return card->code() == u"air_humidity"; });
        QVERIFY(humidity != cards.cend());
        QCOMPARE((*humidity)->valueBlock()->block().tone, IndicatorCardRules::Tone::red);
        QCOMPARE((*humidity)->valueBlock()->block().matrix->crosses, 3);
        QVERIFY(shown<BoxInWarmhouseElementWeb>());
        picture(QStringLiteral("indicators-tab-1280x800"));
    }

    // The desktop header takes the form of the side menu's mode at every width, also after a
    // resize into another mode: the 132 px picker for a narrow or compact menu, the compact
    // update button and the icon-only settings button for a compact one.
    void desktopHeaderFollowsTheSideMenu_data()
    {
        // The first column is the window width when the page opens, the second the width it is
        // then resized to. Equal numbers mean no resize, which checks the header as first built.
        QTest::addColumn<int>("openedAt");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pickerWidth");
        QTest::addColumn<bool>("compact");
        QTest::newRow("1300") << 1300 << 1300 << 150 << false;
        QTest::newRow("1300 narrowed to 1000") << 1300 << 1000 << 132 << true;
        QTest::newRow("1000 widened to 1300") << 1000 << 1300 << 150 << false;
        // This row keeps the two rules apart: at 1150 the picker is already the narrow 132, yet
        // the buttons are still in their full form. At 1000 both have changed.
        QTest::newRow("1300 narrowed to 1150") << 1300 << 1150 << 132 << false;
    }
    void desktopHeaderFollowsTheSideMenu()
    {
        QFETCH(int, openedAt);
        QFETCH(int, width);
        QFETCH(int, pickerWidth);
        QFETCH(bool, compact);
        openPage(QSize(openedAt, 800));
        QVERIFY(InnerPageFixture::waitUntil([&] { return shown<GrowingAreaAdditionalAppBar>() != nullptr; }));
        GrowingAreaAdditionalAppBar *header = shown<GrowingAreaAdditionalAppBar>();
        if (width != openedAt) {
            _f->host.resize(width, 800);
            widget_helpers::settle();
        }
        // The header must be the same object after the resize, changed in place and not replaced.
        // The checks below go on using the pointer taken before it.
        QCOMPARE(shown<GrowingAreaAdditionalAppBar>(), header);
        QCOMPARE(header->picker()->width(), pickerWidth);
        QCOMPARE(header->settingsButton()->showsIconOnly(), compact);
        // The compact update button is recognised by its square size hint; with a label it is
        // wider than high. The comparison must come out equal to the flag, so a square button in a
        // full header fails as well.
        QCOMPARE(header->updateButton()->sizeHint().width() == header->updateButton()->sizeHint().height(), compact);
        QVERIFY(header->picker()->isVisible());
        picture(QStringLiteral("indicators-header-%1-to-%2").arg(openedAt).arg(width));
    }

    // From the narrowest wide window up the cards take as many 260-wide columns as the
    // visible width holds, and neither they nor the control-unit block reach past it; the
    // block's two parts go under each other where they do not fit side by side.
    void cardsFollowTheVisibleWidth_data()
    {
        QTest::addColumn<int>("openedAt");
        QTest::addColumn<int>("width");
        // 551 is the narrowest window that gets the wide layout, as 550 and below show the mobile
        // rows. The same number goes into both columns, so these rows open at the width and never
        // resize.
        for (const int width : {551, 560, 700, 900, 1280})
            QTest::newRow(qPrintable(QString::number(width))) << width << width;
        QTest::newRow("1280 narrowed to 560") << 1280 << 560;
        QTest::newRow("560 widened to 1280") << 560 << 1280;
    }
    void cardsFollowTheVisibleWidth()
    {
        QFETCH(int, openedAt);
        QFETCH(int, width);
        openPage(QSize(openedAt, 800), QStringLiteral("online"), 10);
        QVERIFY(InnerPageFixture::waitUntil([&] { return shown<GrowingAreaIndicatorCardWeb>() && shown<BoxInWarmhouseElementWeb>(); }));
        if (width != openedAt) {
            _f->host.resize(width, 800);
            widget_helpers::settle();
        }
        // The pause lets work that a resize starts with a delay run to its end before any position
        // is read.
        QTest::qWait(50);
        widget_helpers::settle();
        auto *list = shown<IndicatorsListWeb>();
        QVERIFY(list);
        QScrollArea *scroll = nullptr;
        // Climbs from the list through its parents and stops at the nearest scroll area, whose
        // viewport is the visible width that the rest of the test measures against.
        for (QWidget *up = list->parentWidget(); up && !scroll; up = up->parentWidget())
            scroll = qobject_cast<QScrollArea *>(up);
        QVERIFY(scroll);
        QWidget *viewport = scroll->viewport();
        // Content no wider than the viewport means the tab needs no sideways scrolling.
        QVERIFY2(scroll->widget()->width() <= viewport->width(),
                 qPrintable(QStringLiteral("content %1, view %2").arg(scroll->widget()->width()).arg(viewport->width())));
        // Maps the point just past the widget's last pixel into the viewport, so that widgets at
        // different depths can be compared. A widget that fills the view exactly gives the
        // viewport's width, which is why the limits use "not greater than".
        const auto rightOf = [viewport](const QWidget *widget) { return widget->mapTo(viewport, QPoint(widget->width(), 0)).x(); };
        const int listRight = rightOf(list);
        QVERIFY(listRight <= viewport->width());

        // Cards in one column share their x, so the number of distinct x values is the number of
        // columns.
        QSet<int> columns;
        int rightmost = 0;
        for (const GrowingAreaIndicatorCardWeb *card : list->cards()) {
            QVERIFY2(rightOf(card) <= listRight, qPrintable(card->code()));
            columns.insert(card->x());
            rightmost = std::max(rightmost, rightOf(card));
        }
        // n columns need n * 260 plus n - 1 gaps of 16, which turns into (width + 16) / 276
        // rounded down. A list 812 wide holds (812 + 16) / 276 = 3 columns, one of 811 only 2. The
        // lower bound of 1 covers a list narrower than a single card.
        QCOMPARE(columns.size(), std::max(1, (list->width() + 16) / (260 + 16)));
        QVERIFY(rightmost + 16 + 260 > listRight); // no room left for another column

        auto *block = list->findChild<GrowingAreaBoxAndChartsBlockWeb *>();
        auto *unit = list->findChild<BoxInWarmhouseElementWeb *>();
        auto *charts = list->findChild<ChartAllSensorsRouteButton *>();
        QVERIFY(block && unit && charts);
        QVERIFY(rightOf(unit) <= listRight);
        QVERIFY(rightOf(charts) <= listRight);
        // The two parts fit in one row when both widths and the 16 gap are within the list: parts
        // of 400 need 816. The next line compares this with the actual positions, so it fails both
        // when they wrap too early and when they wrap too late.
        const bool sideBySide = 2 * block->partWidth() + 16 <= list->width();
        QCOMPARE(charts->y() == unit->y(), sideBySide);
        // The header's pickers, scrolled sideways where short of room, stop before the update button.
        auto *header = shown<GrowingAreaAdditionalAppBar>();
        QVERIFY(header);
        // QRect::right() is the last pixel inside the area, so the added 1 gives its outer edge,
        // and the strict comparison asks for at least one free pixel before the button.
        QVERIFY(header->pickersArea()->geometry().right() + 1 < header->updateButton()->x());
        if (width == openedAt && width == 560)
            picture(QStringLiteral("indicators-tab-560x800"));
    }

    // The cards follow the values and the list by key: a new value changes the value of its
    // own card only, a card that went is gone, a new one comes in its place and the rest are
    // the widgets they were, in the new order and through a narrower window. The bubble of a
    // card's issue stays open while another card's value changes.
    void wideCardsFollowInPlace()
    {
        openPage(QSize(1280, 800), QStringLiteral("online"), 10);
        QVERIFY(InnerPageFixture::waitUntil([&] { return shown<GrowingAreaIndicatorCardWeb>() != nullptr; }));
        auto *list = shown<IndicatorsListWeb>();
        QVERIFY(list);
        // Searches the list's current cards on every call, so comparing its result with a pointer
        // saved earlier shows whether the card was kept or made anew.
        const auto cardOf = [list](const QString &code) -> GrowingAreaIndicatorCardWeb * {
            for (GrowingAreaIndicatorCardWeb *card : list->cards())
                if (card->code() == code)
                    return card;
            return nullptr;
        };
        const QString temperature = QStringLiteral("air_temperature");
        const QString humidity = QStringLiteral("air_humidity");
        const QStringList marks = _controller->indicators().visibleMarks.value();
        // More than four are needed for the reordering below: of five, two are taken off the front
        // and three remain, enough to swap the last two and still have a first card that stays
        // put.
        QVERIFY(marks.size() > 4 && marks.contains(temperature) && marks.contains(humidity));
        // Guarded pointers, so a card that has been deleted reads as null further down and cannot
        // be mistaken for a live one.
        QHash<QString, QPointer<GrowingAreaIndicatorCardWeb>> before;
        for (const QString &code : marks)
            before.insert(code, cardOf(code));
        const QPointer<IndicatorValueBlockWeb> humidityValue = cardOf(humidity)->valueBlock();
        const QPointer<IndicatorValueBlockWeb> temperatureValue = cardOf(temperature)->valueBlock();
        auto *issue = humidityValue->findChild<SensorIssueLabel *>();
        QVERIFY(issue);
        QTest::mouseClick(issue, Qt::LeftButton);
        widget_helpers::settle();
        QVERIFY(issue->showsTooltip());

        // A new temperature arrives.
        QHash<QString, MeasurementLastItem> values = _controller->indicators().lastMeasurementByIndicator.value();
        // This changes a copy of the hash; the cards learn of it when the whole hash is assigned
        // back on the next line.
        values[temperature].value = 25.0;
        _controller->indicators().lastMeasurementByIndicator = values;
        widget_helpers::settle();
        QCOMPARE(cardOf(temperature), before.value(temperature).data());
        QVERIFY(!temperatureValue); // its value block was made anew
        QVERIFY(cardOf(temperature)->valueBlock()->block().mainText.startsWith(QStringLiteral("25")));
        // Has to come before the tooltip check: the issue label is a child of this value block, so
        // its plain pointer is good only while the block is still the same one.
        QCOMPARE(cardOf(humidity)->valueBlock(), humidityValue.data());
        QVERIFY(issue->showsTooltip());

        // The list changes: the first two indicators go and the last two change places; then
        // the second comes back.
        QStringList changed = marks;
        // Five marks A B C D E become C D E, then C E D after the swap, and C B E D once the
        // second is put back at index 1. A never returns.
        const QString gone = changed.takeFirst();
        const QString added = changed.takeFirst();
        changed.swapItemsAt(changed.size() - 1, changed.size() - 2);
        _controller->indicators().visibleMarks = changed;
        widget_helpers::settle();
        // Both cards must really be deleted, not just hidden, or these pointers would still be
        // set.
        QVERIFY(!before.value(gone) && !before.value(added));
        changed.insert(1, added);
        _controller->indicators().visibleMarks = changed;
        widget_helpers::settle();
        QStringList shownCodes;
        for (GrowingAreaIndicatorCardWeb *card : list->cards())
            shownCodes.append(card->code());
        QCOMPARE(shownCodes, changed);
        QVERIFY(cardOf(added));
        // The card that came back is left out because its first widget was destroyed; the others
        // must be the very objects from the start, in spite of the removal, the swap and the
        // insertion.
        for (const QString &code : changed)
            if (code != added)
                QVERIFY2(cardOf(code) == before.value(code).data(), qPrintable(code));
        // The cards stand in the layout's order, left to right and row by row.
        QCOMPARE(cardOf(changed.at(0))->y(), cardOf(changed.at(1))->y());
        QVERIFY(cardOf(changed.at(0))->x() < cardOf(changed.at(1))->x());

        // A narrower window puts the same cards into fewer columns.
        const auto columns = [list] {
            QSet<int> xs;
            for (const GrowingAreaIndicatorCardWeb *card : list->cards())
                xs.insert(card->x());
            return xs.size();
        };
        const qsizetype wideColumns = columns();
        // 700 is narrower but still above 550, so the wide layout stays and the list pointer taken
        // at the start remains the one on screen.
        _f->host.resize(700, 800);
        widget_helpers::settle();
        QTest::qWait(50);
        widget_helpers::settle();
        QVERIFY(columns() < wideColumns);
        for (const QString &code : changed)
            if (code != added)
                QVERIFY2(cardOf(code) == before.value(code).data(), qPrintable(code));
    }

    // The plain list the tab shows until its cards are installed follows the values in place
    // too: a new value is set on its own row, and the rows outlast a load.
    void overviewRowsFollowInPlace()
    {
        openPage(QSize(1280, 800));
        // A second overview on the same controller, apart from the one in the page. It is a local
        // without a parent, so it is gone before cleanup takes the controller's fixture down.
        IndicatorsOverview overview(*_controller, true);
        overview.resize(900, 700);
        overview.show();
        widget_helpers::settle();
        const QStringList marks = _controller->indicators().visibleMarks.value();
        QCOMPARE(int(overview.rows().size()), marks.size());
        // A copy of the row pointers: the later comparisons pass only if the rows are the same
        // widgets in the same order.
        const std::vector<QWidget *> before = overview.rows();
        const QString temperature = QStringLiteral("air_temperature");
        auto *temperatureRow = overview.findChild<QWidget *>(QStringLiteral("overviewRow_") + temperature);
        QVERIFY(temperatureRow);
        // Looks the label up afresh each time, so the check against the saved pointer fails if the
        // label was replaced, even by one with the right text.
        const auto valueLabel = [temperatureRow] { return temperatureRow->findChild<QLabel *>(QStringLiteral("overviewValue")); };
        const QPointer<QLabel> value = valueLabel();

        QHash<QString, MeasurementLastItem> values = _controller->indicators().lastMeasurementByIndicator.value();
        values[temperature].value = 25.0;
        _controller->indicators().lastMeasurementByIndicator = values;
        widget_helpers::settle();
        QCOMPARE(overview.rows(), before);
        QCOMPARE(valueLabel(), value.data());
        // The expected text comes from the overview's own formatter, so this checks that the new
        // value reached the row and says nothing of its format.
        QCOMPARE(value->text(), IndicatorsOverview::valueText(temperature, 25.0));

        // The flag is raised by hand, with no request behind it. The rows have to be hidden
        // meanwhile but not deleted, as the same pointers are checked again after it is lowered.
        _controller->isIndicatorsLoading = true;
        widget_helpers::settle();
        QVERIFY(!temperatureRow->isVisible());
        _controller->isIndicatorsLoading = false;
        widget_helpers::settle();
        QCOMPARE(overview.rows(), before);
        QVERIFY(temperatureRow->isVisible());
    }

    void desktopWithoutUnitInvitesToAttach()
    {
        // The empty status leaves the unit without a reply, so the tab must offer attaching, and
        // the block of an attached unit must not be visible beside it.
        openPage(QSize(1280, 800), QString());
        QVERIFY(InnerPageFixture::waitUntil([&] { return shown<NoBoxInWarmhouseElement>() != nullptr; }));
        QVERIFY(!shown<BoxInWarmhouseElementWeb>());
    }

    void mobileRows()
    {
        openPage(QSize(500, 800), QStringLiteral("online"), 10);
        QVERIFY(InnerPageFixture::waitUntil([&] { return shown<IndicatorUnifiedElement>() != nullptr; }));
        const auto rows = _f->host.findChildren<IndicatorUnifiedElement *>();
        QCOMPARE(rows.size(), _controller->indicators().visibleMarks.value().size());
        for (const IndicatorUnifiedElement *row : rows) {
            // The value was served as 21.46, so the text must begin with the rounded 21.5; the
            // unit after it is left open.
            if (row->code() == u"air_temperature") {
                QCOMPARE(row->row().kind, IndicatorCardRules::RowKind::automatic);
                QVERIFY(row->valueText().startsWith(QStringLiteral("21.5")));
            }
            if (row->code() == u"soil_pH_level")
                QCOMPARE(row->row().kind, IndicatorCardRules::RowKind::manual);
        }
        QVERIFY(shown<BoxInWarmhouseElement>());
        picture(QStringLiteral("indicators-tab-500x800"));
    }

    // A tap on a row with data opens the indicator's sensors.
    void sensorsSubPage()
    {
        openPage(QSize(500, 800));
        QVERIFY(InnerPageFixture::waitUntil([&] { return shown<IndicatorUnifiedElement>() != nullptr; }));
        // Opens the page through the navigation call directly, without a click on the row.
        runTask(_controller->navigation().openIndicatorSensorsPage(QStringLiteral("air_temperature")));
        QVERIFY(InnerPageFixture::waitUntil([&] { return shown<SectionSensorEntry>() != nullptr; }));
        const auto entries = _f->host.findChildren<SectionSensorEntry *>();
        QCOMPARE(entries.size(), 2);
        // The symbol is trimmed because the expected text puts its own single space between the
        // dash and the unit.
        const QString unit = IndicatorHelper::getSymbol(QStringLiteral("air_temperature")).trimmed();
        QCOMPARE(entries[1]->valueText(), QStringLiteral("— ") + unit); // the faulty sensor shows no value
        picture(QStringLiteral("indicators-sensors-500x800"));
    }

    // Without a selected section each layout still has one entry per visible indicator.
    void entriesWithoutASection_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }
    void entriesWithoutASection()
    {
        QFETCH(QSize, window);
        openPage(window);
        // Cleared after the page has loaded with a section, so the test covers the change to no
        // section on a live page.
        _controller->selectedSection = std::nullopt;
        const qsizetype visible = _controller->indicators().visibleMarks.value().size();
        QVERIFY(visible > 0);
        // The same border of 550 as in the layout: it decides which of the two kinds of entry is
        // counted.
        const bool wide = window.width() > 550;
        QVERIFY(InnerPageFixture::waitUntil([&] {
            return wide ? _f->host.findChildren<GrowingAreaIndicatorCardWeb *>().size() == visible
                        : _f->host.findChildren<IndicatorUnifiedElement *>().size() == visible;
        }));
    }

    // While the values load the narrow list shows placeholder rows, twelve of the air
    // temperature and one of the soil pH, that answer no tap; the wide list its shimmering cards.
    void loadingPlaceholders()
    {
        openPage(QSize(500, 800));
        // Raised by hand and not lowered again in this test, so the placeholders stay for the
        // checks and the picture.
        _controller->isIndicatorsLoading = true;
        QVERIFY(InnerPageFixture::waitUntil([&] { return shown<IndicatorsListSkeleton>() != nullptr; }));
        const auto rows = shown<IndicatorsListSkeleton>()->findChildren<IndicatorElementWithoutValue *>();
        QCOMPARE(rows.size(), 13);
        QCOMPARE(rows.last()->objectName(), QStringLiteral("indicatorWithoutValue_soil_pH_level"));
        QVERIFY(!rows.first()->isEnabled());
        QVERIFY(shown<IndicatorsListSkeleton>()->findChild<SkeletonShimmer *>());
        picture(QStringLiteral("indicators-loading-500x800"));
        // Two pages are opened in one test and cleanup runs only at its end, so the first is taken
        // down here. Otherwise the second fixture would be built while the first still lives.
        _page = nullptr;
        _f.reset();

        openPage(QSize(1280, 800));
        _controller->isIndicatorsLoading = true;
        QVERIFY(InnerPageFixture::waitUntil([&] { return shown<PlaceholderBars>() != nullptr; }));
        const QList<PlaceholderBars::Shape> shapes = shown<PlaceholderBars>()->shapes();
        QVERIFY(std::count_if(shapes.cbegin(), shapes.cend(), [](const auto &shape) { return shape.outline; }) > 0);
        picture(QStringLiteral("indicators-loading-1280x800"));
    }

    // The placeholder row stands for no indicator: its title opens the chart of every source
    // for none in particular, as opened from the indicators page.
    void placeholderRowOpensTheChart()
    {
        openPage(QSize(500, 800));
        IndicatorElementWithoutValue row(*_controller, QStringLiteral("Air temperature"), QStringLiteral("air_temperature"), true);
        row.resize(480, 80);
        row.show();
        widget_helpers::settle();
        // The title is found as the row's first tap area, so a tap area added ahead of it would
        // receive the click instead.
        auto *title = row.findChild<TapArea *>();
        QVERIFY(title);
        QTest::mouseClick(title, Qt::LeftButton);
        widget_helpers::settle();
        QCOMPARE(_f->navigator.currentRoute(), QStringLiteral("/groupSensorChartPage"));
        // The row was made with "air_temperature", yet the chart must be opened with an empty
        // indicator: the code serves the row's looks and is not passed on.
        QCOMPARE(_f->navigator.arguments().value("indicator").toString(), QString());
        QCOMPARE(_f->navigator.arguments().value("sourceTypes").toStringList(),
                 (QStringList{"sensor", "manual", "meteo", "calculated"}));
        QCOMPARE(InnerPageChartNavigation::currentNavigationChart(), QStringLiteral("warmhouse_page"));
    }

    // Each add-sensor button records its page's event, then starts the adding; a button of
    // another page records nothing.
    void addSensorButtonsRecordTheirPage_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("event");
        QTest::newRow("indicators page") << "warmhouse_page"
                                         << "Экран: Внутренняя страница теплицы Действие: Нажатие на кнопку Добавить датчик";
        QTest::newRow("sensors page") << "inner_sensor_page"
                                      << "Экран: Внутренняя страница датчиков Действие: Нажатие на кнопку Добавить датчик";
        // A null event text stands for "nothing is recorded" and is turned into an empty expected
        // list below.
        QTest::newRow("another page") << "elsewhere" << QString();
    }
    void addSensorButtonsRecordTheirPage()
    {
        QFETCH(QString, origin);
        QFETCH(QString, event);
        openPage(QSize(1280, 800));
        int accessChecks = 0;
        // Answers false to every access check and counts the calls. The count shows that the click
        // got as far as starting to add a sensor, also for the page that records no event.
        InnerPageHooks::installed().hasAccessWithPopUp = [&accessChecks] {
            ++accessChecks;
            return false;
        };
        SensorsAddElementButton button(*_controller, QStringLiteral("air_temperature"), origin, QStringLiteral("Sensor"), 200);
        button.resize(200, 40);
        button.show();
        widget_helpers::settle();
        // Starts after the button is built and shown, so the lines it holds come from the click
        // and not from opening the page.
        const LogCapture log({.category = "zelvane.analytics", .allZelvaneLines = true});
        QTest::mouseClick(button.findChild<TintedContainer *>(), Qt::LeftButton);
        widget_helpers::settle();
        const QStringList events = log.linesAfter(QStringLiteral("AnalyticsRepository event "));
        QCOMPARE(events, event.isEmpty() ? QStringList() : QStringList{event});
        QCOMPARE(accessChecks, 1);
    }

    // Each layout of the tab records its opening once when it is made: the narrow one as the
    // inner page's, the wide one as the control-unit flow's.
    void layoutsRecordTheirOpening_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("provider");
        QTest::newRow("narrow") << false << "AnalyticsInnerWarmhouseProvider";
        QTest::newRow("wide") << true << "AnalyticsAddBoxProvider";
    }
    void layoutsRecordTheirOpening()
    {
        QFETCH(bool, wide);
        QFETCH(QString, provider);
        openPage(QSize(1280, 800));
        // The page opened above has already made a layout of its own. Capturing from here on
        // leaves that one out, so exactly one opening is expected, that of the layout made next.
        const LogCapture log({.category = "zelvane.analytics", .allZelvaneLines = true});
        // The cast gives the two branches a common type, since neither layout pointer converts to
        // the other. The layout has no parent, and the unique_ptr deletes it before cleanup.
        std::unique_ptr<QWidget> layout(wide ? static_cast<QWidget *>(new WarmhouseLayoutWeb(*_controller))
                                             : new WarmhouseLayout(*_controller));
        widget_helpers::settle();
        const QStringList events = log.linesAfter(QStringLiteral("AnalyticsRepository event "));
        QCOMPARE(events, QStringList{QStringLiteral("Экран: Внутренняя страница теплицы")});
        // The event text is the same for both layouts, so the provider's name is what tells them
        // apart. The added space ends the name, so a longer one that begins alike is not counted.
        QCOMPARE(log.linesAfter(provider + u' ').size(), 1);
    }

    // Asking for the sensors of the current indicator with nothing to ask for ends the wait
    // the caller raised.
    void sensorsWithoutASectionStopLoading()
    {
        openPage(QSize(500, 800));
        _controller->selectedSection = std::nullopt;
        _controller->indicators().currentIndicator = QStringLiteral("air_temperature");
        // The test plays the caller here: it raises the flag before the fetch, which must lower it
        // even though no section is selected and nothing can be requested.
        _controller->indicators().isSectionSensorsLoading = true;
        runTask(_controller->indicators().fetchSectionSensorsForCurrentIndicator());
        QVERIFY(!_controller->indicators().isSectionSensorsLoading.value());
        QVERIFY(_controller->indicators().sectionSensors.value().isEmpty());
    }

    void offlineUnit()
    {
        openPage(QSize(1280, 800), QStringLiteral("offline"));
        QVERIFY(InnerPageFixture::waitUntil([&] { return shown<BoxInWarmhouseElementWeb>() != nullptr; }));
        picture(QStringLiteral("indicators-offline-unit-1280x800"));
        // The dialog is opened by a direct call; the attached unit already has the offline status
        // from the reply given to openPage.
        _controller->controlUnits().showControlUnitOfflineDialog();
        widget_helpers::settle();
        QVERIFY(shown<ControlUnitOfflineDialog>());
        picture(QStringLiteral("control-unit-offline-dialog-1280x800"));
    }

    void controlUnitOverlay()
    {
        openPage(QSize(1280, 800));
        _controller->controlUnits().openControlUnitsPage();
        widget_helpers::settle();
        QVERIFY(shown<ControlUnitsOverlayDialog>());
        picture(QStringLiteral("control-unit-overlay-1280x800"));
    }

    void attachDialogs()
    {
        openPage(QSize(1280, 800), QString());
        // Registered after the page has opened but before the flow starts, as starting it loads
        // this list. The zones below are served for the first unit only, so that is the one the
        // test must pick.
        _f->backend.backend.on("GET", QStringLiteral("/scada/api/v1/companies/c1/control-units"),
                               reply(200, QJsonArray{QJsonObject{{"mac", "A4:CF:12:9E:00:02"}, {"status", "online"}},
                                                     QJsonObject{{"mac", "A4:CF:12:9E:00:03"}, {"status", "offline"}}}));
        _f->backend.backend.on("GET", QStringLiteral("/scada/api/v1/control-units/A4:CF:12:9E:00:02/available-zones"),
                               reply(200, QJsonArray{QJsonObject{{"id", "z1"}, {"name", "Propagation bench"}},
                                                     QJsonObject{{"id", "z2"}, {"name", "Tomato rows"}}}));
        _controller->controlUnits().goToConnectionBoxFlowDialog();
        QVERIFY(InnerPageFixture::waitUntil([&] { return _controller->controlUnits().companyControlUnits.value().size() == 2; }));
        QVERIFY(shown<ControlUnitSelectionDialog>());
        // A pick ticks the chosen tile in place; every tile stays the widget it was.
        const auto tileOf = [this](const QString &name) { return QPointer<QWidget>(_f->host.findChild<QWidget *>(name)); };
        widget_helpers::settle();
        const QPointer<QWidget> chosen = tileOf(QStringLiteral("unitTile_A4:CF:12:9E:00:02"));
        const QPointer<QWidget> other = tileOf(QStringLiteral("unitTile_A4:CF:12:9E:00:03"));
        QVERIFY(chosen && other);
        _controller->controlUnits().selectControlUnitForAttach({.mac = "A4:CF:12:9E:00:02", .status = ControlUnitStatus::online});
        widget_helpers::settle();
        // Both old tiles must still exist before their check boxes are read; a list rebuilt on
        // selection would fail here.
        QVERIFY(chosen && other);
        QVERIFY(chosen->findChild<CustomCheckBox *>()->value());
        QVERIFY(!other->findChild<CustomCheckBox *>()->value());
        picture(QStringLiteral("control-unit-attach-step-1-1280x800"));
        _controller->controlUnits().proceedToControlUnitZoneSelection();
        QVERIFY(InnerPageFixture::waitUntil([&] { return _controller->controlUnits().availableControlUnitZones.value().size() == 2; }));
        QVERIFY(shown<ControlUnitZoneSelectionDialog>());
        QVERIFY(!shown<ControlUnitSelectionDialog>());
        // The controller's list can be filled before the tiles are there, so the test waits for
        // the last tile by name and then looks up both.
        QVERIFY(InnerPageFixture::waitUntil([&] { return tileOf(QStringLiteral("zoneTile_z2")) != nullptr; }));
        const QPointer<QWidget> zone = tileOf(QStringLiteral("zoneTile_z1"));
        const QPointer<QWidget> otherZone = tileOf(QStringLiteral("zoneTile_z2"));
        _controller->controlUnits().selectControlUnitZoneForAttach({"z1", "Propagation bench"});
        widget_helpers::settle();
        QVERIFY(zone && otherZone);
        QVERIFY(zone->findChild<CustomCheckBox *>()->value());
        QVERIFY(!otherZone->findChild<CustomCheckBox *>()->value());
        picture(QStringLiteral("control-unit-attach-step-2-1280x800"));
    }

    void noFreeZones_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }
    void noFreeZones()
    {
        QFETCH(QSize, window);
        openPage(window, QString());
        // Sets the chosen unit directly and so skips the first dialog; the zones are requested for
        // this unit, which is why the reply below carries the same id.
        _controller->controlUnits().selectedControlUnitForAttach = ControlUnit{.mac = "A4:CF:12:9E:00:02", .status = ControlUnitStatus::online};
        _f->backend.backend.on("GET", QStringLiteral("/scada/api/v1/control-units/A4:CF:12:9E:00:02/available-zones"),
                               reply(200, QJsonArray{}));
        _controller->controlUnits().proceedToControlUnitZoneSelection();
        QVERIFY(InnerPageFixture::waitUntil([&] {
            // The zone step is looked for by its own type, as both the wide dialog and the narrow
            // page hold one. It may not exist yet on the first rounds of the wait, hence the null
            // check.
            auto *step = shown<ControlUnitZoneStep>();
            return step && step->showsNoZones();
        }));
        if (window.width() <= 550) {
            // The narrow page says the same in its own place.
            QVERIFY(shown<ControlUnitZoneSelectionPage>());
            QVERIFY(!shown<ControlUnitZoneSelectionDialog>());
            // Matters to the picture alone; the checks above don't depend on where the page stands
            // during its slide.
            QTest::qWait(400); // the page has slid in
            picture(QStringLiteral("control-unit-no-free-zones-500x800"));
            return;
        }
        // The wide dialog turns into a 560-wide box with the message and its close button only.
        auto *dialog = shown<ControlUnitZoneSelectionDialog>();
        QVERIFY(dialog);
        widget_helpers::settle();
        QCOMPARE(dialog->options().width, 560.0);
        // QWIDGETSIZE_MAX is Qt's value for "no limit", so the card has no height cap left and can
        // shrink to fit the message, which the next check measures.
        QCOMPARE(dialog->card()->maximumHeight(), QWIDGETSIZE_MAX);
        QVERIFY2(dialog->card()->height() < 280, qPrintable(QString::number(dialog->card()->height()))); // sized to the message
        // Goes through every kit button in the dialog and lets only the close button be visible.
        // The two are compared as QWidget pointers, and a failure names the label of the button
        // that should be hidden.
        for (KitButton *button : dialog->findChildren<KitButton *>())
            if (button != static_cast<QWidget *>(dialog->closeButton()))
                QVERIFY2(!button->isVisible(), qPrintable(button->label()));
        QVERIFY(dialog->closeButton()->isVisible());
        picture(QStringLiteral("control-unit-no-free-zones-1280x800"));
    }
};

ZELVANE_TEST_MAIN(IndicatorsTabTest)

} // namespace indicators_tab_test

#include "indicators_tab_test.moc"
