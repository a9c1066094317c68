// The control tab: the kind status rules, the running texts on the app-wide clock, the
// connect action's access check, the rows of the tab and the two device pages.

#include "automation_window.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "common/models/device_kinds.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/routes/control_device_arguments.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/inner_page_layout.h"
#include "log_capture.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/control/control_page_controller.h"
#include "inner_page/page/control/control_views.h"
#include "inner_page/page/control/device_by_type_controllers.h"
#include "../models/record_fixtures.h"
#include "backend_fixture.h"

#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "platform/async/manual_clock.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>

namespace control_test {

namespace {

// Each letter in flags sets one field: "o" on, "u" unavailable, "r" running, "m" manual. So "orm"
// is a device that is on, running and manual, and "" leaves all four false. Give devices of one
// list their own ids, as the default is "d" for each.
ControlDevice device(const QString &kind, const QString &flags, const QString &id = QStringLiteral("d"))
{
    return {.id = id, .name = QStringLiteral("Device ") + id, .kind = kind, .isOn = flags.contains(u'o'),
            .isUnavailable = flags.contains(u'u'), .isRunning = flags.contains(u'r'), .isManual = flags.contains(u'm')};
}

// The registry owns the controller, so the reference is good only until the registry is cleared,
// by cleanup() at the latest or earlier by the destructor of an AutomationWindow.
ControlPageController &controlController()
{
    return *ControllerRegistry::instance().put(std::make_unique<ControlPageController>());
}

} // namespace


// The registry, the hooks and the clock are shared by the whole process. Each test therefore puts
// its own controller in place, and nothing it sets may reach the next test or data row.
class ControlTest : public QObject {
    Q_OBJECT

private slots:
    // The tests compare labels with translate(), so the tables have to be in place before the
    // first of them builds a widget.
    void initTestCase() { installEnglish(); }

    // Qt Test calls this after every test function and every data row, also when a check has
    // failed and returned early.
    void cleanup()
    {
        ControllerRegistry::instance().clear();
        // The access hook of connectFailsClosed() holds a reference to a local of that test, so it
        // must not stay installed. The "no session" row also counts on finding no hook.
        InnerPageHooks::installed() = {};
        widget_helpers::settle();
    }

    // The rows fix the order of precedence for one kind: a device that is on wins over an
    // unavailable one, then come all unavailable, some unavailable, and off. Devices of other
    // kinds do not count, so a lamp that is on leaves watering "off". Running alone is not on
    // either: the last row has a device with "r" and still expects "off".
    void kindStatus_data()
    {
        QTest::addColumn<QList<ControlDevice>>("devices");
        QTest::addColumn<QString>("status");
        const QString w = QStringLiteral("watering");
        QTest::newRow("no device") << QList<ControlDevice>{} << "off";
        QTest::newRow("another kind on") << QList{device("lighting", "o")} << "off";
        QTest::newRow("one on, one unavailable") << QList{device(w, "o", "1"), device(w, "u", "2")} << "on";
        QTest::newRow("all unavailable") << QList{device(w, "u", "1"), device(w, "u", "2")} << "all_unavailable";
        QTest::newRow("one unavailable, one off") << QList{device(w, "u", "1"), device(w, "", "2")} << "unavailable";
        QTest::newRow("all off") << QList{device(w, "", "1"), device(w, "r", "2")} << "off";
    }

    void kindStatus()
    {
        QFETCH(QList<ControlDevice>, devices);
        QFETCH(QString, status);
        QCOMPARE(ControlPageController::priorityStatus(devices, QStringLiteral("watering")), status);
    }

    // 1, 2, 3, 0 dots every 400 ms while a watering device runs; its title and no timer
    // once nothing runs.
    void runningTextCyclesItsDots()
    {
        ManualClock clock;
        // Set before the controller is made, so that its timers land on the manual clock and the
        // 400 ms steps pass without real waiting.
        Clock::setInstance(&clock);
        ControlPageController &controller = controlController();
        controller.devices = QList{device("watering", "r")};
        const QString running = ControlConsts::getControlInProcessTitle("watering");
        QProperty<QString> &text = controller.getMainText("watering");
        // The text is read once before the clock moves and already has one dot. Four steps then
        // add two dots, three, none and one again, which makes the five entries compared below.
        QStringList seen{text.value()};
        for (int i = 0; i < 4; ++i) {
            clock.advance(std::chrono::milliseconds(400));
            seen.append(text.value());
        }
        QCOMPARE(seen, QStringList({running + ".", running + "..", running + "...", running, running + "."}));
        QVERIFY(controller.hasRunningTimer("watering"));

        // Replacing the list is enough to stop the animation: the title is back and the timer gone
        // without another step of the clock.
        controller.devices = QList{device("watering", "")};
        QCOMPARE(text.value(), ControlConsts::getControlElementTitle("watering"));
        QVERIFY(!controller.hasRunningTimer("watering"));
        QCOMPARE(clock.pendingTimerCount(), 0);

        // A kind still running when the tab closes leaves no timer behind either.
        controller.devices = QList{device("lighting", "r")};
        controller.getMainText("lighting");
        QCOMPARE(clock.pendingTimerCount(), 1);
        // This destroys the controller, so neither controller nor text may be used from here on.
        ControllerRegistry::instance().clear();
        QCOMPARE(clock.pendingTimerCount(), 0);
        // The manual clock is a local, so it is taken out of use before it goes out of scope, and
        // after the controller whose timer was pending on it.
        Clock::setInstance(nullptr);
    }

    // Both kinds are in the list, and the manual lamp must not put its text under watering, whose
    // sub text stays empty.
    void manualModeIsReadPerKind()
    {
        ControlPageController &controller = controlController();
        controller.devices = QList{device("lighting", "m"), device("watering", "")};
        QCOMPARE(controller.getSubText("watering"), QString());
        QCOMPARE(controller.getSubText("lighting"), translate("settings_mode_manual"));
    }

    // Only an access check that answers yes may lead to the add page. A refusal and a missing
    // check both leave the window on its first page, "/".
    void connectFailsClosed_data()
    {
        QTest::addColumn<int>("access"); // -1: no session to ask
        QTest::addColumn<QString>("route");
        QTest::newRow("no session") << -1 << "/";
        QTest::newRow("employee") << 0 << "/";
        QTest::newRow("owner") << 1 << RouteName::addControlDevicePage;
    }

    void connectFailsClosed()
    {
        QFETCH(int, access);
        QFETCH(QString, route);
        AutomationWindow window;
        int asked = 0;
        // With -1 no hook is installed, so the controller has nothing to ask and has to refuse by
        // itself.
        if (access >= 0)
            InnerPageHooks::installed().hasAccessWithPopUp = [&asked, access] {
                ++asked; // the session's check shows the no-access pop-up itself
                return access == 1;
            };
        controlController().toConnectDevicePage("heating");
        widget_helpers::settle();
        QCOMPARE(window.navigator.currentRoute(), route);
        // Exactly one question per attempt: the check shows its own pop-up, so asking twice would
        // show it twice.
        QCOMPARE(asked, access >= 0 ? 1 : 0);
        // The add page learns from the route arguments which kind to connect, so "heating" has to
        // arrive there unchanged.
        if (access == 1)
            QCOMPARE(ControlDeviceArguments::readKind(window.navigator.arguments()), std::optional<QString>("heating"));
    }

    void sevenConnectRowsWithoutDevices()
    {
        AutomationWindow window;
        ControlPageController &controller = controlController();
        auto *list = new ControlElementList(controller, &window.host);
        list->resize(600, 700);
        list->show();
        widget_helpers::settle();
        const QList<ControlElement *> rows = list->findChildren<ControlElement *>();
        QCOMPARE(rows.size(), 7);
        QStringList kinds;
        for (const ControlElement *row : rows) {
            kinds.append(row->kind());
            // No kind has a device here, so every row offers to connect one.
            QCOMPARE(row->findChildren<ConnectButton *>().size(), 1);
            QCOMPARE(row->findChild<QLabel *>("controlTitle")->text(), ControlConsts::getControlElementTitle(row->kind()));
            // Dividers stand between rows, so seven rows have six and the last has none.
            QCOMPARE(row->hasDivider(), row != rows.last());
        }
        // The order is part of the check, not only the set of kinds.
        QCOMPARE(kinds, controlDeviceKinds);
        // The list goes while its controller still lives. The window's destructor clears the
        // registry first, and its host with the remaining children is destroyed only after that.
        delete list;
    }

    // A connected kind shows start or stop, or the marker of its unavailable devices.
    void connectedRowFollowsTheStatus()
    {
        AutomationWindow window;
        ControlPageController &controller = controlController();
        auto *list = new ControlElementList(controller, &window.host);
        list->show();
        // Assigned after the list is shown, so the rows have to follow a change and not just their
        // state when built.
        controller.devices = QList{device("watering", "o", "1"), device("lighting", "", "2"), device("heating", "u", "3")};
        widget_helpers::settle();
        // Finds the row by object name at each call, so it does not depend on a pointer taken
        // before the devices changed.
        const auto row = [list](const char *kind) { return list->findChild<ControlElement *>(QStringLiteral("controlElement_") + kind); };
        QVERIFY(row("watering")->findChild<QWidget *>("controlStop"));
        QVERIFY(row("lighting")->findChild<QWidget *>("controlStart"));
        // The only heater is unavailable, which makes the kind "all_unavailable": there is nothing
        // to start or set, and the row shows the "not_connected" text in place of the buttons.
        QVERIFY(!row("heating")->findChild<QWidget *>("controlStart"));
        QVERIFY(!row("heating")->findChild<QWidget *>("controlSettings"));
        const QList<QLabel *> labels = row("heating")->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const QLabel *l) { return l->text() == translate("not_connected"); }));
        // Cooling has no device in the list, so it keeps the connect button while other rows have
        // changed.
        QVERIFY(row("cooling")->findChild<ConnectButton *>());
    }

    // The number of devices of the kind decides the target: two watering devices open the settings
    // page shared by the kind, the single lamp opens the lighting page directly.
    void settingsOfSeveralDevicesOpenTheKindsSettings()
    {
        AutomationWindow window;
        ControlPageController &controller = controlController();
        const QList<ControlDevice> pair{device("watering", "", "1"), device("watering", "", "2")};
        controller.devices = pair + QList{device("lighting", "", "3")};
        controller.toSettingsPage("watering");
        widget_helpers::settle();
        QCOMPARE(window.navigator.currentRoute(), RouteName::settingsPageForDeviceByTypePage);
        // The page gets only the two watering devices, in their order; the lamp in the
        // controller's list is left out.
        QCOMPARE(ControllerRegistry::instance().find<SettingsPageForDeviceByTypePageController>()->devices.value(), pair);
        controller.toSettingsPage("lighting");
        widget_helpers::settle();
        QCOMPARE(window.navigator.currentRoute(), RouteName::lightingPage);
    }

    // Tabs 0 to 2 light the item of the same number and tab 4 lights item 3. Tabs 3, 5 and 8 have
    // no item of their own and fall back to item 0.
    void bottomBar_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("item");
        for (const int tab : {0, 1, 2})
            QTest::addRow("tab %d", tab) << tab << tab;
        QTest::newRow("control") << 3 << 0;
        QTest::newRow("equipment") << 4 << 3;
        QTest::newRow("climate") << 5 << 0;
        QTest::newRow("monitoring") << 8 << 0;
    }

    void bottomBar()
    {
        QFETCH(int, tab);
        QFETCH(int, item);
        QCOMPARE(InnerDeviceByTypePageController::highlightedItem(tab), item);
        // The way back works only for tabs with their own item: tab 4 gives item 3, and item 3
        // gives tab 4. Tabs 3, 5 and 8 share item 0 with tab 0, so item 0 cannot lead back to
        // them.
        if (tab != 3 && tab < 5)
            QCOMPARE(InnerDeviceByTypePageController::tabForItem(item), tab);
    }

    // The device page's bar shows the inner page's items with their pictures, the one of the
    // open tab highlighted; the page records its opening at every build, a resize included.
    void devicePageBarAndOpenings_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("item");
        QTest::newRow("indicators") << 0 << 0;
        QTest::newRow("equipment") << 4 << 3;
    }

    void devicePageBarAndOpenings()
    {
        QFETCH(int, tab);
        QFETCH(int, item);
        AutomationWindow window(QSize(500, 800));
        // Put in the registry before the page opens, because the bar takes its highlighted item
        // from the tab that is open there.
        auto *tabs = ControllerRegistry::instance().put(std::make_unique<InnerPageController>());
        tabs->tabIndex = tab;
        // The capture has to exist before the page opens, or the first opening would be missed.
        const LogCapture log({.category = "zelvane.analytics"});
        // The analytics line carries this Russian text even though the screens run on the English
        // tables.
        const QString event = QString::fromUtf8("Экран: Управление автоматизациями по типу");
        // Counts afresh from the log at each call, so two calls can be compared to see what a
        // resize added.
        const auto opened = [&] {
            const QStringList lines = log.lines();
            return std::count_if(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.contains(event); });
        };
        window.open(RouteName::innerDeviceByTypePage, ControlDeviceArguments::devices({}));
        auto *page = window.host.findChild<InnerDeviceByTypePage *>();
        QVERIFY(page);
        widget_helpers::settle();
        const auto first = opened();
        // How many builds the first showing takes is left open. The test asks for at least one,
        // then for more after the resize.
        QVERIFY(first >= 1);
        window.host.resize(420, 800);
        widget_helpers::settle();
        QVERIFY(opened() > first);

        const QList<InnerPageBarItem *> items = page->findChildren<InnerPageBarItem *>();
        QCOMPARE(items.size(), 4);
        const QStringList icons{QStringLiteral("indicators_icon_base.svg"), QStringLiteral("techmaps_icon_base.svg"),
                                QStringLiteral("tracker_icon_base.svg"), QStringLiteral("more_icon_base.svg")};
        const QStringList labels{QStringLiteral("indicators"), QStringLiteral("bottom_techmap"), QStringLiteral("task_tracker"),
                                 QStringLiteral("bottom_results")};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(items[i]->iconPath(), InnerPageBarItem::image(qPrintable(icons[i])));
            // The path check alone would also pass for a picture that is not there, so the file
            // itself is looked up too.
            QVERIFY(QFile::exists(items[i]->iconPath()));
            QCOMPARE(items[i]->label(), translate(labels[i]));
            // Exactly one item is selected: the first for tab 0, the fourth for tab 4.
            QCOMPARE(items[i]->isSelected(), i == item);
        }
        QTest::qWait(400); // the page's slide-in
        // The row's tag is part of the name, so the two rows do not write over each other's
        // picture.
        widget_helpers::grabPng(window.host, QStringLiteral("device-by-type-420x800-") + QString::fromLatin1(QTest::currentDataTag()));
    }

    // The two error markers of a control row: "not connected" with the error picture, a
    // part's error with the warning picture, each in its own colours.
    void errorMarkersTellTheirKind_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::newRow("not connected") << "all_unavailable" << "not_connected" << ":/assets/images/main_menu/message_error_icon.svg";
        QTest::newRow("part error") << "unavailable" << "part_error" << ":/assets/images/main_menu/message_warning_icon.svg";
    }

    void errorMarkersTellTheirKind()
    {
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QWidget parent;
        QWidget *marker = controlStatusMarker(status, &parent);
        QVERIFY(marker);
        const QList<QLabel *> labels = marker->findChildren<QLabel *>();
        // The marker has a label for its picture as well as one for its text, so it is enough that
        // one of them shows the text.
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel *label) { return label->text() == translate(text); }));
        auto *picture = marker->findChild<QLabel *>(QStringLiteral("markerIcon"));
        QVERIFY(picture);
        // The images are compared pixel by pixel, so the expected one is drawn at the marker's
        // 16×16 and at the same device pixel ratio.
        const QImage expected = KitIcon{icon, QColor()}.pixmap(QSize(16, 16), parent.devicePixelRatioF()).toImage();
        QCOMPARE(picture->pixmap().toImage(), expected);
        // A status that is no error gets no marker at all, so callers have to expect a null
        // pointer.
        QVERIFY(!controlStatusMarker(QStringLiteral("available"), &parent));
    }

    void headerBreaksAfterThePoint()
    {
        const TextStyle style = TextStyleSelector::getHeaderInnerPageStyle();
        const QString title = QStringLiteral("Watering");
        const QString name = QStringLiteral("North Greenhouse");
        // The exact limit: the width of the whole text plus 54 still keeps "Watering. North
        // Greenhouse" on one line. One less, as checked next, moves the name to a second line and
        // leaves the point after the title.
        const double fits = KitText::width(style, title + ". " + name) + 54;
        QCOMPARE(InnerDeviceByTypePageController::headerText(title, name, style, fits), title + ". " + name);
        QCOMPARE(InnerDeviceByTypePageController::headerText(title, name, style, fits - 1), title + ".\n" + name);
        // At 2000 there is room for everything, so these rows test only missing parts: the point
        // appears only between two texts, and a lone title or name stands without it.
        QCOMPARE(InnerDeviceByTypePageController::headerText(QString(), name, style, 2000), name);
        QCOMPARE(InnerDeviceByTypePageController::headerText(title, QString(), style, 2000), title);
        QCOMPARE(InnerDeviceByTypePageController::headerText(QString(), QString(), style, 2000), QString());
    }

    void devicePageReadsItsArguments()
    {
        AutomationWindow window;
        // With fetchFromServer the page has no devices yet and starts out loading, but its title
        // is known already from the type.
        window.open(RouteName::innerDeviceByTypePage, {{"fetchFromServer", true}, {"type", QStringLiteral("lighting")}});
        auto *controller = ControllerRegistry::instance().find<InnerDeviceByTypePageController>();
        QVERIFY(controller->isLoading.value());
        QCOMPARE(controller->getTypeTitle(), ControlConsts::getControlElementTitle("lighting"));
        auto *page = window.host.findChild<InnerDeviceByTypePage *>();
        QVERIFY(page);
        // This window's growing area has no name: the title stands alone, without a point.
        QCOMPARE(page->headerShown(), controller->getTypeTitle());
        // Leaves the first page, so that the next opening starts from "/" with other arguments.
        window.navigator.back();
        widget_helpers::settle();

        window.open(RouteName::innerDeviceByTypePage, ControlDeviceArguments::devices({}));
        // Looked up again, since the pointer from the first opening should not be relied on once
        // that page has been left.
        controller = ControllerRegistry::instance().find<InnerDeviceByTypePageController>();
        QVERIFY(!controller->isLoading.value());
        QCOMPARE(controller->getTypeTitle(), QString());
        // An empty device list is a finished answer: no loading, no type title and no rows.
        QVERIFY(window.host.findChildren<QLabel *>("deviceRow").isEmpty());
    }

    // The tab in both layouts with a lamp running and a heater whose devices are gone.
    void theTab_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 500;
    }

    void theTab()
    {
        QFETCH(int, width);
        AutomationWindow window(QSize(width, 800));
        auto *inner = ControllerRegistry::instance().put(std::make_unique<InnerGrowingAreaPageController>());
        GrowingAreaModel area = GrowingAreaModel::fromJson(jsonOf(growingAreaReply));
        area.name = QStringLiteral("North Greenhouse");
        inner->currentGrowingAreaModel = area;
        ControlPageController &controller = controlController();
        // Two of the seven kinds have devices. The lamp is on, running and manual, and the heater
        // is unavailable.
        controller.devices = QList{device("lighting", "orm", "1"), device("heating", "u", "2")};
        // The two classes are the wide and the narrow form of the tab, split at 550. The cast
        // gives both branches of the condition one pointer type.
        QWidget *tab = width > 550 ? static_cast<QWidget *>(new ControlLayout(controller, *inner, &window.host))
                                   : new ControlPage(controller, *inner, &window.host);
        tab->setGeometry(window.host.rect());
        tab->show();
        widget_helpers::settle();
        QCOMPARE(tab->findChildren<ControlElement *>().size(), 7);
        // Seven kinds less the two with devices.
        QCOMPARE(tab->findChildren<ConnectButton *>().size(), 5);
        const QList<QLabel *> labels = tab->findChildren<QLabel *>("controlMainText");
        QCOMPARE(labels.size(), 2);
        // Only the start is compared, because the number of dots behind it changes while the lamp
        // runs.
        QVERIFY(labels.first()->text().startsWith(ControlConsts::getControlInProcessTitle("lighting")));
        // The pictures are for looking at, not for a check, so they are made only when a folder is
        // given.
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(window.host, QStringLiteral("control-tab-%1x800").arg(width));
    }
};

ZELVANE_TEST_MAIN(ControlTest)

} // namespace control_test

#include "control_test.moc"
