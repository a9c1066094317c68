// The inner page's shell in a window: which frame each window size gets, what a resize
// keeps, the side menu and bottom bar, the drawer's entries, the section chips, and the
// pictures of the page (written when ZELVANE_SCREENSHOT_DIR is set).

#include "inner_page_fixture.h"
#include "test_main.h"

#include "app/analytics_chart_wiring.h"
#include "common/models/indicator.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/text/middle_ellipsis_text.h"
#include "household_registry/application/household_registry_page_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/page/inner_page.h"
#include "common/utils/translation_lookup.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"
#include "inner_page/page/inner_page_layout.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "inner_page/page/web/inner_page_side_menu.h"
#include "inner_page/page/web/inner_page_web.h"
#include "common/widgets/text/clamped_text.h"
#include "main_menu/presentation/views/warmhouse_list.h"
#include "platform/overlay/overlay_layer.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <functional>

namespace inner_page_shell_test {

using namespace std::chrono_literals;

class InnerPageShellTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InnerPageFixture> _f;
    InnerPageController *_tabs = nullptr;
    InnerGrowingAreaPageController *_controller = nullptr;
    QPointer<InnerPage> _page;

    // The page of a loaded growing area, filling a window of the size.
    void openPage(QSize window, bool employee = false, const std::function<void()> &beforePage = {},
                  const QStringList &sections = {"s1", "s2", "s3"})
    {
        _f = std::make_unique<InnerPageFixture>(window);
        if (employee)
            InnerPageHooks::installed().isEmployee = [] { return true; };
        _f->serveArea("a1", sections, {"air_temperature_outside"});
        _tabs = InnerPageFixture::registry().put(std::make_unique<InnerPageController>());
        _controller = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*_controller));
        if (beforePage)
            beforePage();
        // A page of the navigator, so its dialogs and sheets open above it.
        _f->navigator.toPage({.name = QStringLiteral("/innerPageShown"),
                              .page = [this] { return _page = new InnerPage(*_tabs, *_controller); },
                              .transition = RouteTransition::None});
        widget_helpers::settle();
        QVERIFY(_page);
    }

    void resizeWindow(QSize size)
    {
        _f->host.resize(size);
        widget_helpers::settle();
    }

    static void tap(QWidget *widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        widget_helpers::settle();
    }

    bool shootsPictures() const { return !qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"); }

private slots:
    // The English texts, as the application shows them.
    void initTestCase()
    {
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    void cleanup() { _f.reset(); }

    void frameByWindowSize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("wide");
        QTest::newRow("1300 x 850") << QSize(1300, 850) << true;
        QTest::newRow("551 x 501") << QSize(551, 501) << true;
        QTest::newRow("600 x 450") << QSize(600, 450) << false;
        QTest::newRow("500 x 850") << QSize(500, 850) << false;
    }
    void frameByWindowSize()
    {
        QFETCH(QSize, window);
        QFETCH(bool, wide);
        openPage(window);
        QCOMPARE(_page->isWideFrame(), wide);
        QCOMPARE(qobject_cast<InnerPageWeb *>(_page->frame()) != nullptr, wide);
    }

    // A resize inside the wide layout re-lays out the same frame (the tabs live on); only a
    // change to narrow replaces it, and the tab stays.
    void resizeKeepsTheFrameUntilTheLayoutChanges()
    {
        openPage(QSize(1300, 850));
        _tabs->onTabClick(5);
        QPointer<QWidget> frame = _page->frame();
        QPointer<QWidget> climate = qobject_cast<InnerPageWeb *>(frame.data())->tabs()->currentWidget();
        QCOMPARE(qobject_cast<InnerPageWeb *>(frame.data())->sideMenu()->width(), 240);
        resizeWindow(QSize(1000, 850));
        QCOMPARE(_page->frame(), frame.data());
        QVERIFY(climate);
        QCOMPARE(qobject_cast<InnerPageWeb *>(frame.data())->sideMenu()->width(), 60);
        resizeWindow(QSize(500, 850));
        QVERIFY(_page->frame() != frame.data());
        auto *narrow = qobject_cast<InnerPageLayout *>(_page->frame());
        QVERIFY(narrow);
        QCOMPARE(narrow->tabs()->currentIndex(), 5);
        QCOMPARE(_tabs->tabIndex.value(), 5);
    }

    void sideMenu_data()
    {
        QTest::addColumn<bool>("employee");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("trackerTab");
        QTest::newRow("owner") << false << 9 << 2;
        QTest::newRow("employee") << true << 3 << 1;
    }
    void sideMenu()
    {
        QFETCH(bool, employee);
        QFETCH(int, items);
        QFETCH(int, trackerTab);
        openPage(QSize(1300, 850), employee);
        auto *web = qobject_cast<InnerPageWeb *>(_page->frame());
        QVERIFY(web);
        const QList<WebSideMenuElement *> elements = web->sideMenu()->elements();
        QCOMPARE(elements.size(), items);
        tap(elements[2]);
        QCOMPARE(_tabs->tabIndex.value(), trackerTab);
        QVERIFY(elements[2]->isSelected());
        QVERIFY(!elements[1]->isSelected());
        QCOMPARE(web->tabs()->count(), employee ? 2 : 9);
        _tabs->onTabClick(8);
        widget_helpers::settle(); // the page shows once the change has reached every watcher
        QCOMPARE(web->tabs()->currentIndex(), employee ? 1 : 8);
    }

    void drawerActions_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("drawerOpen");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("equipment") << int(InnerPageSideMenuAction::equipment) << 4 << false << false;
        QTest::newRow("lighting") << int(InnerPageSideMenuAction::lighting) << 0 << false << false;
        QTest::newRow("ppp journal") << int(InnerPageSideMenuAction::pppJournal) << 0 << false << false;
        QTest::newRow("analytics") << int(InnerPageSideMenuAction::analytics) << 0 << true << true;
        QTest::newRow("registry") << int(InnerPageSideMenuAction::objectRegistry) << 0 << true << true;
    }
    void drawerActions()
    {
        QFETCH(int, action);
        QFETCH(int, tab);
        QFETCH(bool, drawerOpen);
        QFETCH(bool, sheet);
        openPage(QSize(500, 850));
        auto *narrow = qobject_cast<InnerPageLayout *>(_page->frame());
        QVERIFY(narrow);
        narrow->openDrawer();
        QVERIFY(narrow->isDrawerOpen());
        auto *drawerSheet = narrow->drawer()->findChild<InnerPageSideMenuSheet *>();
        QVERIFY(drawerSheet);
        const auto &entries = InnerPageSideMenuSheet::entries();
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const auto &entry) { return int(entry.action) == action; });
        tap(drawerSheet->rows()[int(found - entries.begin())]);
        QCOMPARE(_tabs->tabIndex.value(), tab);
        QCOMPARE(narrow->isDrawerOpen(), drawerOpen);
        QCOMPARE(_f->navigator.overlay().isBottomSheetOpen(), sheet);
    }

    void bottomBarAndDrawerFollowTheRole()
    {
        openPage(QSize(500, 850), true);
        auto *narrow = qobject_cast<InnerPageLayout *>(_page->frame());
        QVERIFY(narrow);
        narrow->openDrawer();
        QVERIFY(!narrow->isDrawerOpen());
        QCOMPARE(narrow->tabs()->count(), 2);
    }

    // Chips compare by id; the selected chip and any chip while values load do nothing.
    void sectionChips()
    {
        openPage(QSize(500, 850));
        auto *chips = _page->findChild<SectionChips *>();
        QVERIFY(chips);
        QCOMPARE(chips->chips().size(), 3);
        QVERIFY(chips->chips()[0]->isSelected());
        const int requests = int(_f->backend.backend.requests().size());
        tap(chips->chips()[0]);
        QCOMPARE(int(_f->backend.backend.requests().size()), requests);
        _controller->isIndicatorsLoading = true;
        tap(chips->chips()[1]);
        QCOMPARE(int(_f->backend.backend.requests().size()), requests);
        _controller->isIndicatorsLoading = false;
        widget_helpers::settle();
        tap(chips->chips()[1]);
        QVERIFY(InnerPageFixture::waitUntil([&] { return _controller->selectedSection.value()->id == u"s2"; }));
        QVERIFY(InnerPageFixture::loaded(*_controller));
        QVERIFY(chips->chips()[1]->isSelected());
    }

    // More chips than the width holds scroll sideways, each showing its whole name; a change
    // of the selection keeps the row where it was scrolled to.
    void manySectionChipsScrollSideways_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("two fit") << 2 << false;
        QTest::newRow("ten scroll") << 10 << true;
    }
    void manySectionChipsScrollSideways()
    {
        QFETCH(int, count);
        QFETCH(bool, scrolls);
        QStringList ids;
        for (int i = 1; i <= count; ++i)
            ids << QStringLiteral("s%1").arg(i);
        openPage(QSize(500, 850), false, {}, ids);
        auto *chips = _page->findChild<SectionChips *>();
        QVERIFY(chips);
        QCOMPARE(chips->chips().size(), count);
        for (HousekindSelectorElement *chip : chips->chips()) {
            auto *name = chip->findChild<MiddleEllipsisText *>();
            QVERIFY(name);
            QVERIFY2(!name->shownText().contains(QStringLiteral("...")), qPrintable(name->shownText()));
        }
        QScrollBar *bar = chips->scrollArea()->horizontalScrollBar();
        QCOMPARE(bar->maximum() > 0, scrolls);
        if (!scrolls)
            return;
        bar->setValue(bar->maximum());
        const int scrolled = bar->value();
        tap(chips->chips().last());
        QVERIFY(InnerPageFixture::waitUntil([&] { return _controller->selectedSection.value()->id == ids.last(); }));
        QVERIFY(chips->chips().last()->isSelected());
        // The row stays scrolled to its end, the selected chip whole in view.
        QVERIFY2(bar->value() > scrolled / 2, qPrintable(QString::number(bar->value())));
        QWidget *viewport = chips->scrollArea()->viewport();
        const QRect last(chips->chips().last()->mapTo(viewport, QPoint(0, 0)), chips->chips().last()->size());
        QVERIFY(viewport->rect().contains(last));
    }

    // A section chosen elsewhere than on its chip (the section menu, a reload) brings its chip
    // whole into view, on the page as it shows and on a page opened on that section.
    void theChosenSectionsChipScrollsIntoView()
    {
        QStringList ids;
        for (int i = 1; i <= 10; ++i)
            ids << QStringLiteral("s%1").arg(i);
        openPage(QSize(500, 850), false, {}, ids);
        auto *chips = _page->findChild<SectionChips *>();
        QVERIFY(chips);
        QScrollBar *bar = chips->scrollArea()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        const auto wholeInView = [](SectionChips *row, int index) {
            QWidget *viewport = row->scrollArea()->viewport();
            HousekindSelectorElement *chip = row->chips().at(index);
            return viewport->rect().contains(QRect(chip->mapTo(viewport, QPoint(0, 0)), chip->size()));
        };
        QVERIFY(!wholeInView(chips, 8));
        runTask(_controller->setSelectedSection(_controller->sections.value().at(8)));
        widget_helpers::settle();
        QVERIFY(chips->chips().at(8)->isSelected());
        QVERIFY(InnerPageFixture::waitUntil([&] { return wholeInView(chips, 8); }));

        // A new row made while the ninth section is chosen starts with its chip in view.
        auto *fresh = new SectionChips(*_controller, chips->parentWidget());
        chips->parentWidget()->layout()->addWidget(fresh);
        fresh->show();
        QVERIFY(InnerPageFixture::waitUntil([&] { return wholeInView(fresh, 8); }));
    }

    // The header's settings button is square exactly while the wide layout's side menu is
    // compact, and follows the window across that width.
    void settingsButtonSquareWithACompactSideMenu_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("square");
        QTest::newRow("compact side menu") << 1000 << true;
        QTest::newRow("at the compact limit") << 1080 << true;
        QTest::newRow("full side menu") << 1300 << false;
    }
    void settingsButtonSquareWithACompactSideMenu()
    {
        QFETCH(int, width);
        QFETCH(bool, square);
        openPage(QSize(width, 850));
        auto *button = new GrowingAreaSettingsButton(*_controller, false, 34, _page, true);
        button->show();
        widget_helpers::settle();
        QCOMPARE(button->showsIconOnly(), square);
        QCOMPARE(static_cast<QWidget *>(button)->sizeHint().width() == 34, square);
        resizeWindow(QSize(square ? 1300 : 1000, 850));
        QCOMPARE(button->showsIconOnly(), !square);
    }

    void switcherClosesBeforeTheSwitch()
    {
        openPage(QSize(1300, 850));
        InnerPageHooks::installed().growingAreas = [] {
            SimpleGrowingAreaModel a, b;
            a.id = "a1";
            a.name = "Area a1";
            b.id = "b1";
            b.name = "Area b1";
            return QList<SimpleGrowingAreaModel>{a, b};
        };
        _f->serveArea("b1", {"t1"});
        WarmhouseListOverlay::closeOverlay();
        WarmhouseListOverlay::show(*_controller);
        widget_helpers::settle();
        QVERIFY(WarmhouseListOverlay::isShown());
        if (shootsPictures())
            widget_helpers::grabPng(_f->host, "inner-page-switcher-1300x850");
        WarmhouseListOverlay::closeOverlay();
        WarmhouseListOverlay::closeOverlay();
        QVERIFY(!WarmhouseListOverlay::isShown());
    }

    // The switcher reads the areas from their owner while it shows: a rename and a new area
    // change their rows in place and leave the other rows the widgets they were.
    void switcherFollowsTheAreasInPlace()
    {
        openPage(QSize(500, 850));
        const auto areaNamed = [](const QString &id, const QString &name) {
            SimpleGrowingAreaModel area;
            area.id = id;
            area.name = name;
            return area;
        };
        QProperty<QList<SimpleGrowingAreaModel>> areas(
            QList<SimpleGrowingAreaModel>{areaNamed("a1", "Area a1"), areaNamed("b1", "Area b1")});
        InnerPageHooks::installed().growingAreas = [&areas] { return areas.value(); };
        WarmhouseListOverlay::show(*_controller);
        widget_helpers::settle();
        auto *list = _f->host.findChild<WarmhouseList *>();
        QVERIFY(list);
        QCOMPARE(list->rowCount(), 2);
        const QPointer<QWidget> kept = list->row(QStringLiteral("b1"));
        QVERIFY(kept);

        areas = QList<SimpleGrowingAreaModel>{areaNamed("a1", "Area a1 renamed"), areaNamed("b1", "Area b1"),
                                              areaNamed("c1", "Area c1")};
        widget_helpers::settle();

        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->row(QStringLiteral("b1")), kept.data());
        auto *renamed = list->row(QStringLiteral("a1"))->findChild<ClampedText *>();
        QVERIFY(renamed);
        QCOMPARE(renamed->text(), QStringLiteral("Area a1 renamed"));
        WarmhouseListOverlay::closeOverlay();
        InnerPageHooks::installed().growingAreas = {};
    }

    // The pictures of docs/screenshots/inner-page/.
    // Opening the climate, analytics or monitoring tab asks the backend once for what the tab
    // shows, on the first opening and on the next: the tab loads for itself when its index is
    // shown, and nothing else asks it to.
    void aTabLoadsOncePerOpening_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("path");
        QTest::newRow("climate") << 5 << "/scada/api/v1/growing-areas/a1/automation-zones";
        QTest::newRow("analytics") << 7 << "/scada/api/v1/measurements/plot";
        QTest::newRow("monitoring") << 8 << "/farm/api/v1/sections/s1/monitoring-table";
    }
    void aTabLoadsOncePerOpening()
    {
        QFETCH(int, tab);
        QFETCH(QString, path);
        _f = std::make_unique<InnerPageFixture>(QSize(1280, 800));
        ControllerRegistry &registry = InnerPageFixture::registry();
        installAnalyticsChartHooks(registry);
        _f->serveArea("a1", {"s1"});
        _tabs = registry.put(std::make_unique<InnerPageController>());
        _controller = _f->open("a1");
        registry.put(std::make_unique<MonitoringTableController>());
        QVERIFY(InnerPageFixture::loaded(*_controller));
        _f->navigator.toPage({.name = QStringLiteral("/innerPageShown"),
                              .page = [this] { return _page = new InnerPage(*_tabs, *_controller); },
                              .transition = RouteTransition::None});
        widget_helpers::settle();
        const auto sent = [this, &path] {
            int count = 0;
            for (const RecordedRequest &request : _f->backend.backend.requests())
                count += request.path == path ? 1 : 0;
            return count;
        };
        for (int opening = 1; opening <= 2; ++opening) {
            _tabs->onTabClick(tab);
            QVERIFY(InnerPageFixture::waitUntil([&] { return sent() >= opening; }));
            QTest::qWait(600); // a second request would be on its way by now
            widget_helpers::settle();
            QCOMPARE(sent(), opening);
            // Each tab sits on the content card's white, not on the grey around it.
            QWidget *shownTab = _page->findChild<QStackedWidget *>()->currentWidget();
            QCOMPARE(shownTab->palette().color(QPalette::Window), KitColors::page);
            // The monitoring table fails to load here (the backend has no table): its error
            // reads in the screen's language, not the repository's fixed Russian text.
            if (auto *retry = shownTab->findChild<KitButton *>(QStringLiteral("monitoringRetry"))) {
                QCOMPARE(retry->label(), translate(QStringLiteral("retry")));
                auto *message = shownTab->findChild<QLabel *>(QStringLiteral("monitoringErrorMessage"));
                QVERIFY(message);
                QCOMPARE(message->text(), translate(QStringLiteral("chart_server_error_body")));
            }
            if (opening == 1 && shootsPictures())
                widget_helpers::grabPng(_f->host, QStringLiteral("inner-page-tab-%1-1280x800").arg(tab));
            _tabs->onTabClick(0);
            widget_helpers::settle();
        }
    }

    // A tab only the wide frame has (the registry, the monitoring table) stays chosen while the
    // window is narrow: the narrow frame shows the indicators in its place, with "More"
    // highlighted, and the tab is back when the window widens again.
    void aWideOnlyTabWhileTheWindowIsNarrow_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");
        QTest::newRow("registry") << 6 << "registry";
        QTest::newRow("monitoring") << 8 << "monitoring";
    }
    void aWideOnlyTabWhileTheWindowIsNarrow()
    {
        QFETCH(int, tab);
        QFETCH(QString, name);
        openPage(QSize(1280, 800), false, [] {
            ControllerRegistry &registry = InnerPageFixture::registry();
            registry.put(std::make_unique<HouseholdRegistryPageController>());
            registry.put(std::make_unique<MonitoringTableController>());
        });
        _tabs->onTabClick(tab);
        widget_helpers::settle();
        QTest::qWait(300); // the tab's first load
        auto *web = qobject_cast<InnerPageWeb *>(_page->frame());
        QVERIFY(web);
        QCOMPARE(web->tabs()->currentIndex(), tab);
        if (shootsPictures())
            widget_helpers::grabPng(_f->host, QStringLiteral("inner-page-%1-1280x800").arg(name));

        resizeWindow(QSize(550, 800));
        auto *narrow = qobject_cast<InnerPageLayout *>(_page->frame());
        QVERIFY(narrow);
        QCOMPARE(narrow->tabs()->currentIndex(), 0);
        QCOMPARE(_tabs->tabIndex.value(), tab);
        if (shootsPictures())
            widget_helpers::grabPng(_f->host, QStringLiteral("inner-page-%1-550x800").arg(name));

        resizeWindow(QSize(1280, 800));
        web = qobject_cast<InnerPageWeb *>(_page->frame());
        QVERIFY(web);
        QCOMPARE(web->tabs()->currentIndex(), tab);
    }

    void pictures()
    {
        if (!shootsPictures())
            QSKIP("ZELVANE_SCREENSHOT_DIR is not set");
        for (const int width : {1000, 1150, 1300}) {
            openPage(QSize(width, 850));
            widget_helpers::grabPng(_f->host, QStringLiteral("inner-page-wide-%1x850").arg(width));
            cleanup();
        }
        openPage(QSize(500, 850));
        widget_helpers::grabPng(_f->host, "inner-page-narrow-500x850");
        qobject_cast<InnerPageLayout *>(_page->frame())->openDrawer();
        widget_helpers::settle();
        widget_helpers::grabPng(_f->host, "inner-page-narrow-drawer-500x850");
        cleanup();

        openPage(QSize(1300, 850));
        auto dialog = _controller->indicators().userSensorDataInput("air_temperature");
        widget_helpers::settle();
        QTest::qWait(400);
        widget_helpers::grabPng(_f->host, "inner-page-manual-value-1300x850");
        _f->navigator.overlay().closeTopmost();
        QVERIFY(InnerPageFixture::waitUntil([&] { return dialog.isReady(); }));
        _controller->navigation().openVpdInfoBottomSheet();
        widget_helpers::settle();
        widget_helpers::grabPng(_f->host, "inner-page-vpd-sheet-1300x850");
        _f->navigator.overlay().closeTopmost();
        widget_helpers::settle();
        cleanup();

        openPage(QSize(500, 850));
        _controller->navigation().openVpdInfoBottomSheet();
        widget_helpers::settle();
        QTest::qWait(300);
        widget_helpers::grabPng(_f->host, "inner-page-vpd-sheet-500x850");
    }
};

ZELVANE_TEST_MAIN(InnerPageShellTest)

} // namespace inner_page_shell_test

#include "inner_page_shell_test.moc"
