// The sensor pages: the rows' value rules, the sensors page and the settings page sharing one
// list, the guide sheet once per installation, reconnect and delete, the problems guide with
// its animations, and the data-check form's rules.

#include "../automation/automation_window.h"
#include "backend_fixture.h"
#include "result_overlays.h"
#include "sensors_fixture.h"
#include "test_main.h"

#include "common/widgets/text_fields/picker_field.h"

#include "add_control_device/add_device/add_device_pages.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/support/messenger_show_dialog.h"
#include "common/pop_ups/two_button_dialog.h"
#include "log_capture.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/pop_ups/support/sensor_issue_description.h"
#include "common/pop_ups/support/support_titles.h"
#include "common/session/preferences.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/text/span_paragraph.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/input_field.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/connection_with_data_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_container.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_pieces.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide_page.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/section_sensors/section_sensors_pages.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QLabel>
#include <QScrollBar>
#include <QScrollArea>
#include <QLineEdit>
#include <QApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace pages_test {

using namespace sensors_fixture;

namespace {

using Steps = QList<std::pair<QString, int>>;

// Finds the first descendant of the window that has the given type and, if a name is passed, that
// object name, skipping hidden ones. isVisibleTo() asks whether the widget would be seen if the
// window itself were shown, so the answer doesn't depend on the host being on screen. The default
// null name matches any object name. Returns null when nothing fits, which the tests use to check
// that a page part is absent. When stacked pages hold widgets of the same type, pass the page
// itself instead of the window to narrow the search.
template<typename T>
T *shown(const QWidget &window, const QString &name = {})
{
    for (T *widget : window.findChildren<T *>(name))
        if (widget->isVisibleTo(&window))
            return widget;
    return nullptr;
}

// An HTTP peer that answers with part of a body and keeps the connection open, with or
// without announcing the length.
class SlowPeer : public QTcpServer {
public:
    // The body sent is 100 bytes and the socket is left open afterwards, so a client stays in the
    // middle of its download. With the length announced it can work out 100 of 200, a share of
    // 0.5; without it, it knows that bytes came but not how many are still due.
    explicit SlowPeer(bool announceLength)
    {
        // With no port given the system picks a free one, so several runs don't collide. url()
        // reads the chosen port back and therefore has a meaning only once this call has been
        // made.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this, announceLength] {
            QTcpSocket *socket = nextPendingConnection();
            // The request is read and dropped without being parsed, so the path asked for makes no
            // difference to the answer. The socket is also the context object of the connection,
            // which ends the lambda's life together with the socket it uses.
            connect(socket, &QTcpSocket::readyRead, socket, [socket, announceLength] {
                socket->readAll();
                QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\n";
                if (announceLength)
                    head += "Content-Length: 200\r\n";
                socket->write(head + "\r\n" + QByteArray(100, 'G'));
            });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/a.gif").arg(serverPort())); }
};

} // namespace

// Each test function, and each row of its data table, runs between init() and cleanup() with its
// own fixture, window and access flags. Tests reach the pages' state through the one
// ControllerRegistry: either a page is opened and its controller looked up, or a controller is put
// there first, with its state prepared, and the page opened afterwards.
class SensorPagesTest : public BackendTestCase {
    Q_OBJECT

public:
    SensorPagesTest()
        : BackendTestCase(true)
    {
    }

private:
    // Owned here and rebuilt by init(). Tests that need another size reset it before building the
    // next one, so that two windows don't exist at the same time.
    std::unique_ptr<AutomationWindow> _window;
    // Both flags are read by the hook that init() installs at the moment a role is checked, not
    // when the page opens. A test can therefore open a page with access and withdraw it
    // afterwards.
    bool _access = true;
    bool _accessThrows = false;

    static ControllerRegistry &registry() { return ControllerRegistry::instance(); }
    QWidget &window() { return _window->host; }

    // One sensor with a value and one with neither a value nor a good status, so a page opened
    // with them shows a plain row and a no-data box side by side. Each call builds a new list;
    // tests that pass first() to a dialog hand over an equal copy of x1, not the page's own
    // object.
    QList<Sensors> twoSensors() const
    {
        return {sensor("x1", "Air temperature 1", 21.5), sensor("x2", "Air temperature 2", std::nullopt, "error")};
    }

    // Opens the page through its route, with the indicator and the list as route arguments, and
    // returns the controller found in the registry. The reference is taken without a check, so the
    // route has to have opened the page; it is valid as long as the registry keeps that
    // controller.
    SensorPageController &openSensorsPage()
    {
        _window->open(RouteName::sensorsPage, {{SensorPageController::markDisplayKey, QStringLiteral("air_temperature")},
                                               {SensorPageController::sensorsKey, QVariant::fromValue(twoSensors())}});
        return *registry().find<SensorPageController>();
    }

    // A press and release at a point of the window, on whatever is on top there.
    void tapWindowAt(QPoint point)
    {
        // childAt() gives the deepest visible child under the point, so a box lying over a button
        // gets the click instead of the button. It gives null where no child covers the point, and
        // then the host itself is clicked. The point is in window coordinates and has to be mapped
        // into those of the target.
        QWidget *target = window().childAt(point);
        if (!target)
            target = &window();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window(), point));
        widget_helpers::settle();
    }

    // Goes through the sensors page instead of opening the settings route directly, so that the
    // settings controller receives the list it shares with that page and the sensors page lies
    // beneath it for the tests that go back.
    SensorSettingsPageController &openSettingsFromSensorsPage()
    {
        openSensorsPage().toSettingsPage();
        widget_helpers::settle();
        return *registry().find<SensorSettingsPageController>();
    }

private slots:
    // Qt Test calls this before every test function and before every data row, so changes one row
    // makes to the flags, the window or the preference don't reach the next.
    void init()
    {
        startFixture();
        _access = true;
        _accessThrows = false;
        _window = std::make_unique<AutomationWindow>(QSize(1280, 800));
        Preferences::remove(SensorSettingsPageController::guideShownKey);
        // Marks the guide sheet as already shown, since otherwise it would open over the settings
        // page and take the taps meant for the page. The tests about the guide remove the key
        // again before they open the settings.
        Preferences::setBool(SensorSettingsPageController::guideShownKey, true);
        InnerPageHooks::installed().hasAccessWithPopUp = [this] {
            if (_accessThrows)
                throw std::runtime_error("no role");
            return _access;
        };
    }

    // Qt Test runs this after a failed check as well. The window goes first, while the hook and
    // the fixture's backend are still in place for whatever its pages do on their way out; the
    // fixture is stopped last.
    void cleanup()
    {
        _window.reset();
        InnerPageHooks::installed().hasAccessWithPopUp = {};
        widget_helpers::settle();
        stopFixture();
    }

    // Rows for the two questions a sensor row answers: does it show a number or the no-data box,
    // and is the number an error. The status decides the first together with the value, the
    // measurement status decides the second.
    void rowShowsTheValueOrTheNoDataBox_data()
    {
        QTest::addColumn<QString>("indicator");
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<std::optional<QString>>("measurementStatus");
        QTest::addColumn<QString>("text"); // empty: the no-data box
        QTest::addColumn<bool>("red");

        // A typed empty optional. Qt Test compares the type of each streamed cell with its
        // column's type, so a bare std::nullopt or a plain 12 would not fit; this is also why the
        // numbers are wrapped in std::optional<double>.
        const std::optional<QString> none;
        QTest::newRow("CO2 as a whole number") << "co2_concentration" << std::optional<double>(12) << none << none << "12" << false;
        QTest::newRow("temperature with one decimal") << "air_temperature" << std::optional<double>(12) << none << none << "12.0" << false;
        // The measurement status is compared without regard to case or surrounding spaces. The
        // value 20.25 has an exact binary form, so it is a true tie between 20.2 and 20.3; the
        // expected text pins rounding up, where rounding halves to even would give 20.2.
        QTest::newRow("' Normal ' is no error") << "air_temperature" << std::optional<double>(20.25) << none
                                               << std::optional<QString>(" Normal ") << "20.3" << false;
        // An error in the measurement status keeps the number on show and turns it red, unlike the
        // error status in the last row, which hides a value of 20 that is there.
        QTest::newRow("'stale' is an error") << "air_temperature" << std::optional<double>(20) << none
                                            << std::optional<QString>("stale") << "20.0" << true;
        // A good status doesn't help when there is no value: the box depends on the missing number
        // here, not on the status.
        QTest::newRow("no value though the status is ok") << "air_temperature" << std::optional<double>() 
                                                         << std::optional<QString>("ok") << none << QString() << false;
        QTest::newRow("error flag") << "air_temperature" << std::optional<double>(20) << std::optional<QString>("error")
                                    << none << QString() << false;
    }

    void rowShowsTheValueOrTheNoDataBox()
    {
        QFETCH(QString, indicator);
        QFETCH(std::optional<double>, value);
        QFETCH(std::optional<QString>, status);
        QFETCH(std::optional<QString>, measurementStatus);
        QFETCH(QString, text);
        QFETCH(bool, red);
        Sensors row = sensor("x1", "Sensor", value, status, indicator);
        row.measurementStatus = measurementStatus;
        SensorContainer container(row, {}, [] {});
        QCOMPARE(container.showsNoDataBox(), text.isEmpty());
        QCOMPARE(container.valueText(), text);
        // Red is a property of a number on show, so the rows that expect the no-data box skip this
        // check and their red cell has no effect. The rule itself is asked, not the colour that
        // was painted.
        if (!text.isEmpty())
            QCOMPARE(SensorContainer::isMeasurementError(measurementStatus), red);
    }

    // The row's texts stop at narrower widths in a window under 340 px.
    void rowTextsNarrowUnder340_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("titleWidth");
        QTest::addColumn<int>("descriptionWidth");
        // The two rows stand on either side of the limit: at 339 the narrow pair 198 and 180
        // applies, at 340 already the wide pair 210 and 190. A limit written as "up to and
        // including 340" would fail the second row.
        QTest::newRow("339") << 339 << 198 << 180;
        QTest::newRow("340") << 340 << 210 << 190;
    }

    void rowTextsNarrowUnder340()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, titleWidth);
        QFETCH(int, descriptionWidth);
        QWidget host;
        // The width is set before the row is created inside the host, so the row finds the final
        // window width from its first moment. The host is never shown, and the checks read maximum
        // widths, which need no layout pass.
        host.resize(windowWidth, 600);
        auto *container = new SensorContainer(sensor("x1", "A sensor with a long name", 20.0, QStringLiteral("warning")), {},
                                              [] {}, &host);
        auto *description = container->findChild<SensorIssueDescription *>();
        QVERIFY(description);
        QCOMPARE(description->maximumWidth(), descriptionWidth);
        // The title is picked out by its text because other labels sit in the same row. The text
        // here has to match the name given to the sensor above.
        QLabel *title = nullptr;
        for (auto *label : container->findChildren<QLabel *>())
            if (label->text() == u"A sensor with a long name")
                title = label;
        QVERIFY(title);
        QCOMPARE(title->maximumWidth(), titleWidth);
    }

    void sensorsPageListsItsArgumentAndSharesItWithSettings()
    {
        SensorPageController &page = openSensorsPage();
        // A row's object name ends in the number that Sensors::idOf() gives for the text id, not
        // in the text id itself, so a lookup by "sensorContainer_x1" would find nothing.
        QVERIFY(shown<SensorContainer>(window(), QStringLiteral("sensorContainer_") + QString::number(Sensors::idOf("x1"))));
        QVERIFY(shown<SensorContainer>(window(), QStringLiteral("sensorContainer_") + QString::number(Sensors::idOf("x2")))
                    ->showsNoDataBox());
        page.toSettingsPage();
        widget_helpers::settle();
        SensorSettingsPageController &settings = *registry().find<SensorSettingsPageController>();
        // Compares the pointers, not the contents: two equal copies would pass a comparison of
        // values but would drift apart at the next change. The check on the emptied list below
        // relies on this same object.
        QCOMPARE(settings.sensors.get(), page.sensors.get());
        QCOMPARE(settings.markDisplay.value(), QStringLiteral("air_temperature"));
        // A section change reaches both through the one list.
        settings.updateSensorsByHousekind({});
        QVERIFY(page.sensors->list.value().isEmpty());
    }

    void bottomBarMapsTabsToItems_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("item");
        QTest::newRow("indicators") << 0 << 0;
        QTest::newRow("tracker") << 2 << 2;
        // Tab 3 has no item of its own and falls back to item 0, and so does the out-of-range tab
        // 7. Tabs above 3 move down by one, so tab 4 is item 3.
        QTest::newRow("automation selects the first") << 3 << 0;
        QTest::newRow("data") << 4 << 3;
        QTest::newRow("tab 7") << 7 << 0;
    }

    void bottomBarMapsTabsToItems()
    {
        QFETCH(int, tab);
        QFETCH(int, item);
        QCOMPARE(SensorPageController::bottomItemForTab(tab), item);
        // The way back is checked just for tabs that own an item. Item 0 leads back to tab 0, so
        // tabs 3 and 7, which also map to item 0, can't be recovered from it. For tab 4 the trip
        // is 4 to 3 and back to 4.
        if (tab != 3 && tab < 5)
            QCOMPARE(SensorPageController::tabForBottomItem(item), tab);
    }

    void settingsGuideShowsOnceAcrossTwoOpenings()
    {
        // Takes back the mark that init() sets, so the first opening counts as the first one of
        // the installation.
        Preferences::remove(SensorSettingsPageController::guideShownKey);
        openSettingsFromSensorsPage();
        QVERIFY(QTest::qWaitFor([&] { return shown<QWidget>(window(), QStringLiteral("sensorSettingsGuide")); }, zelvane_tests::patientWaitMs));
        // The mark is already stored while the guide is still open and before OK is tapped.
        // Closing the application with the guide on screen therefore counts as having seen it.
        QCOMPARE(Preferences::getBool(SensorSettingsPageController::guideShownKey), std::optional<bool>(true));
        // Its steps carry the round icons, and its OK is white.
        QWidget *guide = shown<QWidget>(window(), QStringLiteral("sensorSettingsGuide"));
        QVERIFY(guide->findChild<UpdateSmallIcon *>());
        QVERIFY(guide->findChild<DeleteSmallIcon *>());
        // The lookup goes through the base class KitButton and the name; the cast then proves
        // which kind of button it is and fails the check if it is another colour's class or
        // missing.
        QVERIFY(qobject_cast<WhiteButton *>(shown<KitButton>(window(), QStringLiteral("guideOk"))));
        _window->tap(shown<KitButton>(window(), QStringLiteral("guideOk")));
        QVERIFY(QTest::qWaitFor([&] { return !shown<QWidget>(window(), QStringLiteral("sensorSettingsGuide")); }, zelvane_tests::patientWaitMs));
        _window->navigator.back();
        widget_helpers::settle();
        // Opens the settings a second time from the sensors page that going back has uncovered,
        // without touching the preference, so the stored mark is what keeps the guide away.
        registry().find<SensorPageController>()->toSettingsPage();
        widget_helpers::settle();
        // An absence can't be polled for: the condition would hold at once even if the guide were
        // about to open. The pause gives it time to appear before the check.
        QTest::qWait(100);
        QVERIFY(!shown<QWidget>(window(), QStringLiteral("sensorSettingsGuide")));
    }

    void reconnectThenCloseShowsTheWaitingOverlay_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("closed without confirming") << false;
    }

    // Walks through both ways out of the reconnect dialog. Confirming marks the request and leaves
    // a waiting box over the page once the dialog is closed; cancelling leaves nothing behind. The
    // second half then checks what the back arrow does in each case.
    void reconnectThenCloseShowsTheWaitingOverlay()
    {
        QFETCH(bool, confirm);
        SensorSettingsPageController &settings = openSettingsFromSensorsPage();
        settings.reconnectControlDialog(twoSensors().first());
        widget_helpers::settle();
        auto *dialog = shown<TwoButtonDialog>(window(), QStringLiteral("reconnectSensorDialog"));
        QVERIFY(dialog);
        if (confirm) {
            _window->tap(dialog->confirmButton());
            QVERIFY(settings.isReconnectRequested.value());
            // Once confirmed, the dialog no longer takes Cancel, so the close button is the way
            // out. That is why the tap further down chooses its button by the confirm flag.
            QVERIFY(!dialog->cancelButton()->takesTaps());
        }
        QCOMPARE(_fixture->backend.requests().size(), 0); // nothing is sent either way
        // The overlays are counted before the dialog closes and compared as a difference, so the
        // check holds whether or not others are already showing.
        const int before = visibleResultOverlays(window());
        _window->tap(confirm ? dialog->closeButton() : dialog->cancelButton());
        widget_helpers::settle();
        QTRY_VERIFY(!shown<TwoButtonDialog>(window(), QStringLiteral("reconnectSensorDialog")));
        QCOMPARE(visibleResultOverlays(window()), before + (confirm ? 1 : 0));
        // The grower taps the back arrow: a waiting box takes the first tap and goes, the
        // next one leaves the page.
        // The settings page's own bar: the sensors page under it keeps its bar too.
        auto *page = shown<SensorSettingsPage>(window());
        QVERIFY(page);
        auto *bar = shown<AppBarFrame>(*page);
        QVERIFY(bar);
        // Closed at once, the dialog leaves the page still sliding in.
        const QWidget *view = window().findChild<QWidget *>(QStringLiteral("navigatorView"));
        QVERIFY(view);
        // Waits until the page's top left corner meets that of the navigator's view, meaning the
        // slide is over. The back arrow's position is computed right after, and a point taken
        // mid-slide would miss the arrow by the time of the tap.
        QTRY_COMPARE(page->mapTo(&window(), QPoint()), view->mapTo(&window(), QPoint()));
        const QPoint back = bar->backButton()->mapTo(&window(), bar->backButton()->rect().center());
        if (confirm) {
            tapWindowAt(back);
            // The first tap lands on the waiting box although it is aimed at the arrow, so the
            // route must not have changed yet.
            QCOMPARE(_window->navigator.currentRoute(), RouteName::sensorSettingsPage);
            QTRY_COMPARE(visibleResultOverlays(window()), before);
            // The overlay count can fall back before the arrow is reachable, so this waits until
            // the widget under the point is the arrow or something inside it. Without the wait the
            // second tap could hit the box again and the page would stay open.
            QTRY_VERIFY(bar->backButton()->isAncestorOf(window().childAt(back))
                        || window().childAt(back) == bar->backButton());
        }
        tapWindowAt(back);
        QTRY_COMPARE(_window->navigator.currentRoute(), RouteName::sensorsPage);
    }

    // Once asked for, the reconnection stays awaited: a second dialog on the page opens in
    // its loading state, its Cancel refused and its Reconnect sending no second event.
    void aSecondReconnectDialogStartsLoading()
    {
        SensorSettingsPageController &settings = openSettingsFromSensorsPage();
        // Captures the log because the event that the Reconnect button submits is observed here
        // through its log lines; the request count of the fake backend would not show it.
        LogCapture log({.allZelvaneLines = true});
        const QString submitted = QStringLiteral("Нажатие на кнопку Связать заново");
        // Counts the captured lines that contain the button's event text, which is logged in
        // Russian. The lines are read anew at each call, so the same lambda serves before and
        // after the second dialog.
        const auto submits = [&] {
            const QStringList lines = log.lines();
            return std::count_if(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.contains(submitted); });
        };
        settings.reconnectControlDialog(twoSensors().first());
        widget_helpers::settle();
        auto *first = shown<TwoButtonDialog>(window(), QStringLiteral("reconnectSensorDialog"));
        QVERIFY(first && first->cancelButton()->takesTaps());
        _window->tap(first->confirmButton());
        // One press may write more than one line, so the test doesn't expect the number 1. It
        // keeps the count after the first press as the baseline and requires the same count at the
        // end; being above 0 proves that the text is matched at all.
        const auto once = submits(); // the lines one event writes
        QVERIFY(once > 0);
        _window->tap(first->closeButton());
        QTRY_VERIFY(!shown<TwoButtonDialog>(window(), QStringLiteral("reconnectSensorDialog")));
        // A point in the bottom left corner, 5 px in from both edges: (5, 795) in the window of
        // 1280 by 800. The waiting box has to go first, or it would lie over the page when the
        // second dialog is asked for.
        tapWindowAt(QPoint(5, window().height() - 5)); // the waiting box goes

        settings.reconnectControlDialog(twoSensors().first());
        widget_helpers::settle();
        auto *second = shown<TwoButtonDialog>(window(), QStringLiteral("reconnectSensorDialog"));
        QVERIFY(second);
        QVERIFY(!second->cancelButton()->takesTaps());
        // Tries both ways to confirm, the button and the Return key, since a dialog in its loading
        // state has to refuse each of them. Either one getting through would raise the line count
        // checked below.
        _window->tap(second->confirmButton());
        QTest::keyClick(second, Qt::Key_Return);
        widget_helpers::settle();
        QCOMPARE(submits(), once);
    }

    // The settings page as drawn: the support pill in the bar, round buttons per row and the
    // reconnect steps as "●" bullets.
    void settingsPageShowsThePillTheRoundButtonsAndTheBullets()
    {
        SensorSettingsPageController &settings = openSettingsFromSensorsPage();
        QVERIFY(shown<ReconnectionAppBarTitle>(window()));
        auto *reconnect = shown<UpdateSmallButton>(window(), QStringLiteral("reconnectSensor"));
        auto *remove = shown<DeleteSmallButton>(window(), QStringLiteral("deleteSensor"));
        QVERIFY(reconnect && remove);
        // Size and fill are read from the button objects, not from painted pixels. Both colours
        // begin with FF, the alpha part, so they are opaque; the reconnect and delete buttons
        // differ in fill alone here.
        QCOMPARE(reconnect->size(), QSize(34, 34));
        QCOMPARE(reconnect->look().fill, QColor(0xFFF4F4FDu));
        QCOMPARE(remove->look().fill, QColor(0xFFFAE9E9u));
        _window->tap(reconnect);
        auto *dialog = shown<TwoButtonDialog>(window(), QStringLiteral("reconnectSensorDialog"));
        QVERIFY(dialog);
        const auto bullets = dialog->findChildren<QLabel *>(QStringLiteral("bullet"));
        QCOMPARE(bullets.size(), 3);
        QCOMPARE(bullets.first()->text(), QStringLiteral("●"));
        // The expected size comes from the kit's own text style for 16, so the test follows
        // whatever conversion to points the kit applies and doesn't repeat it as a number.
        QCOMPARE(bullets.first()->font().pointSizeF(), KitText::style(KitColors::black, 16, 300).font().pointSizeF());
        Q_UNUSED(settings);
    }

    // Two ways for a role check to say no: it returns false, or it throws. In the second row the
    // access flag is true, so the refusal can come from nothing but the exception.
    void roleChecksRefuseTheDialogs_data()
    {
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("throws");
        QTest::newRow("refused") << false << false;
        QTest::newRow("the check throws") << true << true;
    }

    void roleChecksRefuseTheDialogs()
    {
        QFETCH(bool, access);
        QFETCH(bool, throws);
        SensorSettingsPageController &settings = openSettingsFromSensorsPage();
        // Access is withdrawn after the settings page is open, so the two dialog calls below are
        // the ones that meet the refusal. Set earlier, it could get mixed up with opening the
        // page.
        _access = access;
        _accessThrows = throws;
        settings.deleteSensorDialog(twoSensors().first());
        settings.reconnectControlDialog(twoSensors().first());
        widget_helpers::settle();
        // Searches by type without a name, so one check covers the delete and the reconnect
        // dialog. Both calls must also have returned normally, which in the throwing row means the
        // exception was caught on the way.
        QVERIFY(!shown<TwoButtonDialog>(window()));
    }

    void deleteSendsTheRequestAndDropsTheRow()
    {
        FakeBackend &server = _fixture->backend;
        // The reply is registered before the dialog is confirmed, since the request goes out on
        // the tap. A 204 has no body, so the row has to be dropped on the status alone.
        server.on("DELETE", QStringLiteral("/scada/api/v1/sensors/x1"), FakeReply::empty(204));
        SensorSettingsPageController &settings = openSettingsFromSensorsPage();
        settings.deleteSensorDialog(twoSensors().first());
        widget_helpers::settle();
        auto *dialog = shown<TwoButtonDialog>(window(), QStringLiteral("deleteSensorDialog"));
        QVERIFY(dialog);
        _window->tap(dialog->confirmButton());
        QTRY_COMPARE(server.requestsTo("DELETE", QStringLiteral("/scada/api/v1/sensors/x1")).size(), 1);
        // The request and its reply run through the event loop, so the list is polled rather than
        // checked once. x2 must be the one left: the delete has to find the row by the sensor's
        // id, as it was given a copy from twoSensors().
        QTRY_COMPARE(settings.sensors->list.value().size(), 1);
        QCOMPARE(settings.sensors->list.value().first().sensorId, QStringLiteral("x2"));
        QTRY_VERIFY(!shown<TwoButtonDialog>(window(), QStringLiteral("deleteSensorDialog")));
        QVERIFY(!settings.isDeleting.value());
    }

    void aFailedDeleteKeepsTheRowAndShowsTheCross()
    {
        _fixture->backend.on("DELETE", QStringLiteral("/scada/api/v1/sensors/x1"), FakeReply::json(500, QJsonObject()));
        SensorSettingsPageController &settings = openSettingsFromSensorsPage();
        settings.deleteSensorDialog(twoSensors().first());
        widget_helpers::settle();
        _window->tap(shown<TwoButtonDialog>(window(), QStringLiteral("deleteSensorDialog"))->confirmButton());
        // Both halves are needed. isDeleting is also false before the request starts, so it could
        // be true too early by itself; the overlay shows that the failure has been handled. The
        // list is compared afterwards, when nothing can change it any more.
        QTRY_VERIFY(!settings.isDeleting.value() && visibleResultOverlays(window()) == 1);
        QCOMPARE(settings.sensors->list.value().size(), 2);
    }

    void settingsWithArgumentsOfTheWrongShapeStayUnopened()
    {
        LogCapture log;
        // Both arguments are present but of the wrong type: a QVariantList where the page expects
        // its shared sensors, and a number where it expects text. The route must refuse them,
        // leave the start route on top and say so in the log.
        _window->open(RouteName::sensorSettingsPage,
                      {{QStringLiteral("sensors"), QVariantList{}}, {QStringLiteral("type"), 5}});
        widget_helpers::settle();
        QCOMPARE(_window->navigator.currentRoute(), QStringLiteral("/"));
        QVERIFY(log.contains(QStringLiteral("the page is not opened")));
    }

    void problemsGuideStartsCollapsedAndToggles()
    {
        // The animations come from the fake backend, not from the build's addresses.
        const QString base = _fixture->backend.baseUrl();
        // The controller goes into the registry before the route is opened, so the page takes this
        // one with its two addresses. The first address is for the reconnect animation, the second
        // for the delete one.
        registry().put(std::make_unique<SensorProblemsGuidePageController>(
            QStringList{base + QStringLiteral("/reconnect.gif"), base + QStringLiteral("/delete.gif")}));
        _window->open(RouteName::sensorProblemsGuidePage);
        auto *page = shown<SensorProblemsGuidePage>(window());
        QVERIFY(page);
        const auto sections = page->sections();
        QCOMPARE(sections.size(), 6);
        for (int i = 0; i < sections.size(); ++i) {
            QVERIFY(!sections[i]->isExpanded());
            // Dividers stand between sections, so with six of them indexes 0 to 4 have one and
            // index 5, the last, has none.
            QCOMPARE(sections[i]->hasDivider(), i < 5);
        }
        auto &controller = *registry().find<SensorProblemsGuidePageController>();
        // Sections are toggled through the controller by index, as a tap would be reported to it.
        // The same index twice must bring the section back to its first state, and the widgets
        // fetched above must follow without the page being rebuilt.
        controller.toggleExpanded(2);
        widget_helpers::settle();
        QVERIFY(sections[2]->isExpanded());
        controller.toggleExpanded(2);
        widget_helpers::settle();
        QVERIFY(!sections[2]->isExpanded());
        // The reconnect answer heads its two parts with the round icons.
        controller.toggleExpanded(1);
        widget_helpers::settle();
        QVERIFY(sections[1]->findChild<SensorReconnectIcon *>());
        QVERIFY(sections[1]->findChild<SensorDeleteIcon *>());
    }

    void guideAnimationShowsProgressOrSpins_data()
    {
        QTest::addColumn<bool>("announceLength");
        QTest::newRow("with a length: a share") << true;
        QTest::newRow("without a length: spinning") << false;
    }

    void guideAnimationShowsProgressOrSpins()
    {
        // The peer is created before the widget and declared first, so it is destroyed last and
        // still answers while the widget exists. In neither row does the download finish.
        QFETCH(bool, announceLength);
        SlowPeer peer(announceLength);
        GifImageWithCustomLoader gif(peer.url(), QSize(237, 492));
        if (announceLength) {
            // Progress has no value until the first bytes are counted, so the test waits for it to
            // exist and then reads it: 100 of 200 bytes is 0.5.
            QTRY_VERIFY(gif.progress().has_value());
            QCOMPARE(*gif.progress(), 0.5);
        } else {
            // Here nothing is going to change that could be waited for: the widget must still be
            // loading after the bytes have come. The pause gives the partial body time to arrive,
            // and then the loader must have stayed without a share.
            QTest::qWait(300);
            QCOMPARE(gif.state(), GifImageWithCustomLoader::State::loading);
            QVERIFY(gif.isIndeterminate());
        }
    }

    void guideAnimationThatFailsShowsTheBrokenIcon()
    {
        _fixture->backend.on("GET", QStringLiteral("/missing.gif"), FakeReply::empty(404));
        GifImageWithCustomLoader gif(QUrl(_fixture->backend.baseUrl() + QStringLiteral("/missing.gif")), QSize(237, 492));
        QTRY_COMPARE(gif.state(), GifImageWithCustomLoader::State::failed);
    }

    // The answer about moving a sensor warns that its data go before it lists the steps.
    void moveAnswerWarnsBeforeTheSteps()
    {
        const QString base = _fixture->backend.baseUrl();
        registry().put(std::make_unique<SensorProblemsGuidePageController>(
            QStringList{base + QStringLiteral("/reconnect.gif"), base + QStringLiteral("/delete.gif")}));
        _window->open(RouteName::sensorProblemsGuidePage);
        registry().find<SensorProblemsGuidePageController>()->toggleExpanded(5);
        // Positions are compared below, so the answer has to have reached its full height. Halfway
        // through the unfolding the labels might not be in their final places.
        QTest::qWait(250); // the answer unfolds
        widget_helpers::settle();
        auto *answer = shown<QWidget>(window(), QStringLiteral("guideItem_5"));
        QVERIFY(answer);
        auto *note = shown<QLabel>(*answer, QStringLiteral("moveSensorNote"));
        QVERIFY(note);
        QLabel *first = nullptr;
        for (QLabel *label : answer->findChildren<QLabel *>())
            if (label->text() == QStringLiteral("1."))
                first = label;
        QVERIFY(first);
        // The note and the step number can have different parents, so both are mapped into the
        // answer before comparing. The bottom edge of the note must not lie below the top edge of
        // "1.", which rules out overlap as well as the wrong order.
        QVERIFY(note->mapTo(answer, QPoint()).y() + note->height() <= first->mapTo(answer, QPoint()).y());
    }

    // The sensors page while things load, empty, and with sensors that sent nothing.
    void sensorsPageStates_data()
    {
        QTest::addColumn<bool>("indicatorsLoading");
        QTest::addColumn<bool>("pageLoading");
        QTest::addColumn<QList<Sensors>>("shownSensors");
        QTest::addColumn<QList<Sensors>>("innerSensors");
        QTest::addColumn<QString>("expect");
        // A sensor without a value and without an error status. The rows below use this same list
        // and differ in what surrounds it, so the box shown is decided by the loading flag and by
        // what the growing area knows of the device.
        const QList<Sensors> silent{sensor("x2", "Air temperature 2", std::nullopt)};
        QTest::newRow("indicators loading: skeletons") << true << false << twoSensors() << QList<Sensors>() << "skeletons";
        QTest::newRow("no sensors: the add button only") << false << false << QList<Sensors>() << QList<Sensors>() << "empty";
        QTest::newRow("no value while the area loads: a blank") << false << true << silent << QList<Sensors>() << "blank";
        // With the same silent sensor, the growing area's own list decides the box. If x2 has no
        // value there either, the device counts as offline; if the area holds 20.5 for x2, the
        // device is sending and the row shows the network box instead.
        QTest::newRow("no value, device offline: no data") << false << false << silent << QList<Sensors>() << "noData";
        QTest::newRow("no value, device sends: no network")
            << false << false << silent << QList<Sensors>{sensor("x2", "Air temperature 2", 20.5)} << "noNetwork";
    }

    void sensorsPageStates()
    {
        QFETCH(bool, indicatorsLoading);
        QFETCH(bool, pageLoading);
        QFETCH(QList<Sensors>, shownSensors);
        QFETCH(QList<Sensors>, innerSensors);
        QFETCH(QString, expect);
        // The area's controller is placed and filled before the page opens, so the page is built
        // in the state under test and doesn't first pass through another one.
        auto *inner = registry().put(std::make_unique<InnerGrowingAreaPageController>());
        inner->currentGrowingAreaNullable = area();
        inner->isIndicatorsLoading = indicatorsLoading;
        inner->isPageLoading = pageLoading;
        inner->indicators().sensors = innerSensors;
        _window->open(RouteName::sensorsPage, {{SensorPageController::markDisplayKey, QStringLiteral("air_temperature")},
                                               {SensorPageController::sensorsKey, QVariant::fromValue(shownSensors)}});
        widget_helpers::settle();
        const bool skeletons = expect == u"skeletons";
        // shown() returns a pointer, turned into a bool here so that presence can be compared with
        // the expected flag. The skeleton parts and the charts card exclude each other in every
        // row.
        QCOMPARE(bool(shown<SkeletonSensorsBody>(window())), skeletons);
        QCOMPARE(bool(shown<SkeletonChartButtonElementElement>(window())), skeletons);
        QCOMPARE(bool(shown<QWidget>(window(), QStringLiteral("sensorsChartsCard"))), !skeletons);
        QCOMPARE(bool(shown<QWidget>(window(), QStringLiteral("addSensorSkeleton"))), skeletons);
        // Holds for all rows, the empty list included: an empty page offers the add button and no
        // message in its place.
        QVERIFY(!shown<QWidget>(window(), QStringLiteral("noSensors")));
        if (!skeletons) {
            auto *add = shown<SensorsAddElementButton>(window());
            QVERIFY(add);
            QVERIFY(add->width() <= 181);
        }
        if (expect == u"empty")
            QVERIFY(!shown<SensorContainer>(window()));
        if (expect == u"blank" || expect == u"noData") {
            auto *box = shown<NoDataErrorBox>(window());
            QVERIFY(box);
            // Blank and no-data use the same box class and differ by its pill. While the area
            // loads, the box without a pill is a strip 4 px wide, so no verdict on the device is
            // shown too early.
            QCOMPARE(box->showsPill(), expect == u"noData");
            if (expect == u"blank")
                QCOMPARE(box->width(), 4);
            QVERIFY(!shown<NoNetworkErrorBox>(window()));
        }
        if (expect == u"noNetwork") {
            QVERIFY(shown<NoNetworkErrorBox>(window()));
            QVERIFY(!shown<NoDataErrorBox>(window()));
        }
    }

    // Each sensor list follows a change of its list in place: a row whose sensor did not change
    // is the same widget (so it keeps focus and hover), a changed one shows its new value, a new
    // sensor gets a row and a gone one loses it.
    void sensorListsFollowAChangeInPlace_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("sensors page") << "sensors";
        QTest::newRow("sensor settings") << "settings";
        QTest::newRow("section sensors") << "section";
        QTest::newRow("section sensors settings") << "sectionSettings";
    }
    // Runs one scenario over four pages. The branch below hides their differences behind two
    // functions, rowOf to find a sensor's row and change to replace the list; everything after it
    // is common to all four.
    void sensorListsFollowAChangeInPlace()
    {
        QFETCH(QString, list);
        auto *inner = registry().put(std::make_unique<InnerGrowingAreaPageController>());
        inner->currentGrowingAreaNullable = area();
        inner->isIndicatorsLoading = false;
        const bool section = list.startsWith(u"section");
        // The row widget of a sensor, by the name its page gives it.
        std::function<QWidget *(const QString &)> rowOf;
        // Replaces the list: the first sensor gets a new value or name, the second stays, a
        // third comes.
        std::function<void()> change;
        if (section) {
            const auto backendSensor = [](const QString &id, const QString &name, const QString &status) {
                BackendSensor sensor;
                sensor.id = id;
                sensor.name = name;
                sensor.indicator = QStringLiteral("air_temperature");
                sensor.status = status;
                return sensor;
            };
            inner->indicators().currentIndicator = QStringLiteral("air_temperature");
            inner->indicators().sectionSensors = QList<BackendSensor>{backendSensor("b1", "Probe 1", "ok"),
                                                                      backendSensor("b2", "Probe 2", "ok")};
            const bool sensorsPage = list == u"section";
            // The section pages are opened through a route made up for the test, whose builder
            // hands them the prepared area controller. It has no transition, so the page is in
            // place without waiting for a slide.
            _window->navigator.toPage({.name = QStringLiteral("/sectionSensorsUnderTest"),
                                       .page = [inner, sensorsPage]() -> QWidget * {
                                           if (sensorsPage)
                                               return new SectionSensorsPage(*inner);
                                           return new SectionSensorsSettingsPage(*inner);
                                       },
                                       .transition = RouteTransition::None});
            const QString prefix = list == u"section" ? QStringLiteral("sectionSensor_") : QStringLiteral("sensorSettingsItem_");
            rowOf = [this, prefix](const QString &id) { return shown<QWidget>(window(), prefix + id); };
            // Called after this block has ended, so it captures by value: the helper lambda and
            // the controller pointer are copied into it. A capture by reference would refer to
            // locals that are gone by then.
            change = [=] {
                inner->indicators().sectionSensors = QList<BackendSensor>{
                    backendSensor("b1", "Probe 1 renamed", "ok"), backendSensor("b2", "Probe 2", "ok"),
                    backendSensor("b3", "Probe 3", "ok")};
            };
        } else {
            SensorPageController &page = openSensorsPage();
            SensorSettingsPageController *settings = list == u"settings" ? &openSettingsFromSensorsPage() : nullptr;
            const QString prefix = settings ? QStringLiteral("sensorSettingsElement_") : QStringLiteral("sensorContainer_");
            rowOf = [this, prefix](const QString &id) {
                return shown<QWidget>(window(), prefix + QString::number(Sensors::idOf(id)));
            };
            // The change goes in through the sensors page's controller for the settings row as
            // well, since both pages show the one shared list. x2 is given exactly as before,
            // which makes it the unchanged row.
            change = [&page] {
                page.updateSensorsByHousekind({sensor("x1", "Air temperature 1 renamed", 22.5),
                                               sensor("x2", "Air temperature 2", std::nullopt, "error"),
                                               sensor("x3", "Air temperature 3", 19.0)});
            };
        }
        widget_helpers::settle();
        const QString first = section ? QStringLiteral("b1") : QStringLiteral("x1");
        const QString second = section ? QStringLiteral("b2") : QStringLiteral("x2");
        const QString third = section ? QStringLiteral("b3") : QStringLiteral("x3");
        // A QPointer turns null when its widget is deleted. A plain pointer could compare equal by
        // chance if a rebuilt row were placed at the same address.
        const QPointer<QWidget> kept = rowOf(second);
        QVERIFY(kept);
        QVERIFY(rowOf(first));
        QVERIFY(!rowOf(third));
        // A row need not accept focus by itself, so the policy is set first; without it setFocus()
        // might do nothing and the later focus check would fail for the wrong reason.
        kept->setFocusPolicy(Qt::StrongFocus);
        kept->setFocus();

        change();
        widget_helpers::settle();

        // Same widget and still focused: a row that was deleted and made anew would fail the first
        // check, and one that was hidden or taken out of its parent for a moment would fail the
        // second.
        QCOMPARE(rowOf(second), kept.data());
        QVERIFY(kept->hasFocus());
        QVERIFY(rowOf(third));
        QVERIFY(rowOf(first));
        const QStringList texts = [&] {
            QStringList shownTexts;
            for (const QLabel *label : rowOf(first)->findChildren<QLabel *>())
                shownTexts << label->text();
            return shownTexts;
        }();
        // The first row is looked up again, because the test allows it to be a new widget; what
        // counts is that some label in it has the new name. All its texts are joined for the
        // failure message.
        QVERIFY2(texts.join(u'|').contains(u"renamed"), qPrintable(texts.join(u'|')));
    }

    // The highlighted sensor's row is grey and has no divider; the others are plain.
    void highlightedSensorRow()
    {
        SensorPageController &page = openSensorsPage();
        // A highlight takes two values, the id that says which row and the flag that turns it on.
        // They are set after the page is open, so the existing rows have to react to the change.
        page.highlightedSensorId = Sensors::idOf("x1");
        page.isSensorHighlighted = true;
        widget_helpers::settle();
        QVERIFY(shown<SensorContainer>(window(), QStringLiteral("sensorContainer_") + QString::number(Sensors::idOf("x1")))
                    ->isHighlighted());
        QVERIFY(!shown<SensorContainer>(window(), QStringLiteral("sensorContainer_") + QString::number(Sensors::idOf("x2")))
                     ->isHighlighted());
    }

    // The data-check form for illuminance: five found sensors, in a short window so the page
    // scrolls; the open growing area has a short and a 21-character section.
    ConnectionWithDataPageController &openIlluminanceForm(InnerGrowingAreaPageController *&inner)
    {
        // The window from init() is taken down first, then the controllers are put in the
        // registry, and the route is opened last, so the page is built over state that is already
        // complete. The area controller is handed back through the parameter for tests that change
        // it later.
        _window.reset();
        _window = std::make_unique<AutomationWindow>(QSize(500, 420));
        inner = registry().put(std::make_unique<InnerGrowingAreaPageController>());
        inner->currentGrowingAreaNullable = area();
        inner->isIndicatorsLoading = false;
        SectionModel longName = section();
        longName.name = QStringLiteral("Cherry tomatoes, east");
        SectionModel shortName = section();
        // Both sections come from the same helper, so the second needs an id of its own to be told
        // apart from the first. The first in the list, the long one, is the section the form shows
        // at the start.
        shortName.id = QStringLiteral("s2");
        shortName.name = QStringLiteral("Basil");
        inner->sections = QList<SectionModel>{longName, shortName};
        registry().put(std::make_unique<AddSensorPageController>())->displayName = QStringLiteral("illuminance");
        auto *form = registry().put(std::make_unique<ConnectionWithDataPageController>());
        // Five entries with one indicator each, and five names matched to them by position, so the
        // two lists must have the same length.
        form->setFoundSensors(QList<QStringList>(5, QStringList{QStringLiteral("illuminance")}),
                              {"Light 1", "Light 2", "Light 3", "Light 4", "Light 5"});
        form->generateSensorName(QStringLiteral("illuminance"));
        _window->open(RouteName::connectionPage);
        return *form;
    }

    void dataCheckNameSurvivesTheLightAndLampChoices()
    {
        InnerGrowingAreaPageController *inner = nullptr;
        ConnectionWithDataPageController &form = openIlluminanceForm(inner);
        auto *name = shown<InputField>(window(), QStringLiteral("sensorName_0"));
        QVERIFY(name);
        // A QPointer again, because the point of the test is that choosing a light or a lamp
        // leaves this very editor alive along with its text, cursor and focus.
        QPointer<QLineEdit> editor = name->editor();
        QCOMPARE(editor->text(), QStringLiteral("Light 1"));
        // The name's box stands under its label as the pickers stand under theirs (its text
        // sits the box's padding below the box's top).
        auto *area = shown<QWidget>(window(), QStringLiteral("growingAreaField"));
        QVERIFY(area);
        const int padding = qRound(InputFieldOptions{}.verticalContentPadding);
        QCOMPARE(editor->mapTo(name->parentWidget(), QPoint()).y() - padding, area->y());
        // Keyboard focus belongs to the active window, so the window is activated before the tap.
        // The tap may put the cursor anywhere, hence the position is set after it.
        editor->activateWindow();
        _window->tap(editor);
        // Position 5 is right after "Light" in "Light 1". Typing "ing" there gives "Lighting 1"
        // and leaves the cursor at 8, an inner position that a field filled again by code would
        // hardly keep.
        editor->setCursorPosition(5);
        QTest::keyClicks(editor, "ing");
        // The lamp field is absent until a kind of light with lamps is chosen. Its arrival in the
        // loop below adds a field to the form while the user is typing, which is the moment the
        // name editor could get lost.
        QVERIFY(!shown<QWidget>(window(), QStringLiteral("lampTypeField")));
        // Each step does what a picker does: it sets the pending row and then applies it. The
        // checks run after each step, so a failure shows up at the choice that caused it.
        for (const auto &choose : std::initializer_list<std::function<void()>>{
                 [&] { form.pendingLightType = 1; form.applyLightType(); },
                 [&] { form.pendingLampType = 2; form.applyLampType(); }}) {
            choose();
            widget_helpers::settle();
            QVERIFY(editor);
            QCOMPARE(editor->text(), QStringLiteral("Lighting 1"));
            QCOMPARE(editor->cursorPosition(), 8);
            QCOMPARE(QApplication::focusWidget(), editor.data());
        }
        QVERIFY(shown<QWidget>(window(), QStringLiteral("lampTypeField")));
        QCOMPARE(form.sensorNameControllers.first()->text(), QStringLiteral("Lighting 1"));
    }

    void dataCheckPickersMoveThePageDown()
    {
        InnerGrowingAreaPageController *inner = nullptr;
        ConnectionWithDataPageController &form = openIlluminanceForm(inner);
        // Kind 1 needs lamps, so the lamp field is on the page and can be tapped later in the
        // test.
        form.lightType = 1;
        widget_helpers::settle();
        auto *scroll = shown<QScrollArea>(window());
        QVERIFY(scroll);
        QScrollBar *bar = scroll->verticalScrollBar();
        // A scroll bar clamps its value to the maximum. Unless the page can scroll by 110, the
        // second expected position could not be reached and the test would fail because of the
        // window's size.
        QVERIFY(bar->maximum() >= 110);
        bar->setValue(0);
        _window->tap(shown<QWidget>(window(), QStringLiteral("lightTypeField")));
        // The light field moves the page from 0 to 30, and the lamp field then moves it by another
        // 80, from 30 to 110. The picker in between is closed first, so that the second tap
        // reaches the page.
        QTRY_COMPARE(bar->value(), 30);
        QVERIFY(shown<WheelPicker>(window()));
        DialogFrame::closeTopmostRoute();
        widget_helpers::settle();
        _window->tap(shown<QWidget>(window(), QStringLiteral("lampTypeField")));
        QTRY_COMPARE(bar->value(), 110);
        DialogFrame::closeTopmostRoute();
        widget_helpers::settle();
        // At the end of the page it stays put.
        bar->setValue(bar->maximum());
        _window->tap(shown<QWidget>(window(), QStringLiteral("lampTypeField")));
        // The value is expected not to change, so there is nothing to poll for; the pause lets a
        // scroll that should not happen show itself.
        QTest::qWait(200);
        QCOMPARE(bar->value(), bar->maximum());
    }

    void dataCheckSectionFieldLoadsAndShrinksLongNames()
    {
        InnerGrowingAreaPageController *inner = nullptr;
        openIlluminanceForm(inner);
        auto *field = shown<SensorSelectionField>(window(), QStringLiteral("sectionField"));
        QVERIFY(field);
        QCOMPARE(field->value(), QStringLiteral("Cherry tomatoes, east"));
        QVERIFY(!field->isLoading());
        // The section field follows the loading flag of the area's controller, in both directions
        // and without the page being opened again.
        inner->isIndicatorsLoading = true;
        widget_helpers::settle();
        QVERIFY(field->isLoading());
        inner->isIndicatorsLoading = false;
        widget_helpers::settle();
        _window->tap(field);
        auto *wheel = shown<WheelPicker>(window());
        QVERIFY(wheel);
        // Row 0 is the long section name, drawn at 0.7 of the size so it fits the wheel; row 1,
        // "Basil", keeps its full size.
        QCOMPARE(wheel->rowScale(0), 0.7); // 21 characters
        QCOMPARE(wheel->rowScale(1), 1.0);
    }

    void insertLineBreaks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("20 characters stay") << "Metal halide lamps 1" << "Metal halide lamps 1";
        // "Double Ended High Pressure" has 26 characters, and " Sodium" would bring the line to
        // 33, past 30, so the break replaces the space before "Sodium". The remaining words fit
        // the second line.
        QTest::newRow("breaks before the word passing 30")
            << "Double Ended High Pressure Sodium (1000W)" << "Double Ended High Pressure\nSodium (1000W)";
        // The break goes before the word that is too long even when no word precedes it, so the
        // result starts with an empty line. The word itself is not cut, and "b" moves to the next
        // line.
        QTest::newRow("a first word over 29 stands on a line of its own")
            << "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b" << "\nAaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\nb";
    }

    void insertLineBreaks()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(ConnectionWithDataPageController::insertLineBreaks(title), expected);
    }

    // Rows are sequences of choices, played in order. Light 0 is sun only, 1 is sun and lamps, 2
    // is lamps only; connecting is allowed with light 0, or with 1 or 2 once a lamp has been
    // chosen.
    void lightAndLampRuleEnablesConnect_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("illuminance starts disabled") << Steps{} << false;
        QTest::newRow("sun only enables") << Steps{{"light", 0}} << true;
        QTest::newRow("sun and lamps waits for a lamp") << Steps{{"light", 1}} << false;
        QTest::newRow("then a lamp enables") << Steps{{"light", 1}, {"lamp", 2}} << true;
        // Sun only has enabled the button, and the change to lamps only must disable it again,
        // since no lamp was chosen. In the next row a lamp chosen earlier survives the change of
        // light and keeps it enabled.
        QTest::newRow("lamps only after sun waits for a lamp again") << Steps{{"light", 0}, {"light", 2}} << false;
        QTest::newRow("a lamp already chosen keeps it on") << Steps{{"light", 1}, {"lamp", 0}, {"light", 2}} << true;
    }

    void lightAndLampRuleEnablesConnect()
    {
        // The alias Steps is needed here: QFETCH is a macro, and the comma inside
        // std::pair<QString, int> would split the type into two arguments.
        QFETCH(Steps, steps);
        QFETCH(bool, enabled);
        // The form is tested without a page: it lives on the stack, and the registry holds just
        // the controller that carries the indicator's name. Illuminance is the kind for which
        // light and lamps are asked.
        auto *attach = registry().put(std::make_unique<AddSensorPageController>());
        attach->displayName = QStringLiteral("illuminance");
        ConnectionWithDataPageController form;
        form.generateSensorName(QStringLiteral("illuminance"));
        for (const auto &[field, row] : steps) {
            if (field == "light") {
                form.pendingLightType = row;
                form.applyLightType();
            } else {
                form.pendingLampType = row;
                form.applyLampType();
            }
        }
        QCOMPARE(form.isEnable.value(), enabled);
        registry().clear();
    }

    void dataCheckAreaWheelOffersTheAreasAndStartsTheFormOver()
    {
        // Supplies two areas. The open one, "ga1", is the second in the list, so a wheel that
        // opened on its default row 0 would be noticed.
        InnerPageHooks::installed().growingAreas = [] {
            QList<SimpleGrowingAreaModel> areas(2);
            areas[0].id = QStringLiteral("ga0");
            areas[0].name = QStringLiteral("South");
            areas[1].id = QStringLiteral("ga1");
            areas[1].name = QStringLiteral("North Greenhouse");
            return areas;
        };
        auto *inner = registry().put(std::make_unique<InnerGrowingAreaPageController>());
        inner->growingAreaId = QStringLiteral("ga1");
        inner->currentGrowingAreaNullable = area();
        registry().put(std::make_unique<AddSensorPageController>())->displayName = QStringLiteral("illuminance");
        auto *form = registry().put(std::make_unique<ConnectionWithDataPageController>());
        form->generateSensorName(QStringLiteral("illuminance"));
        QCOMPARE(form->growingAreaNames(), QStringList({"South", "North Greenhouse"}));
        form->pendingLightType = 1;
        form->applyLightType();
        form->pendingLampType = 2;
        form->applyLampType();
        // The form is first brought to a complete state, with a light, a lamp and the button
        // enabled; otherwise the checks for the reset at the end would hold without anything
        // having happened.
        QVERIFY(form->isEnable.value());
        _window->open(RouteName::connectionPage);

        _window->tap(shown<QWidget>(window(), QStringLiteral("growingAreaField")));
        auto *wheel = shown<WheelPicker>(window());
        QVERIFY(wheel);
        QCOMPARE(wheel->selectedIndex(), 1); // the wheel opens on the area shown
        wheel->setSelectedIndex(0);
        // Turning the wheel writes the row into the form at once, before Select is tapped. The
        // light and lamp choices are dropped after Select.
        QCOMPARE(form->growingAreaIndex.value(), 0);
        BlackButton *select = nullptr;
        // Climbs from the wheel until an ancestor contains a black button. The nearest such
        // ancestor belongs to the picker's own dialog, so a black button on the page underneath
        // isn't taken by mistake.
        for (QWidget *box = wheel->parentWidget(); box && !select; box = box->parentWidget())
            select = box->findChild<BlackButton *>();
        QVERIFY(select);
        _window->tap(select);
        // Choosing an area starts the form over: the light and lamp kinds are asked again.
        QCOMPARE(form->lightType.value(), -1);
        // The value -1 stands for "nothing chosen", as 0 is already a valid row of the list.
        QCOMPARE(form->lampType.value(), -1);
        QVERIFY(!form->isEnable.value());
        // The hooks are shared by all tests in the process and cleanup() puts back just the access
        // check, so this one is cleared here.
        InnerPageHooks::installed().growingAreas = {};
    }

    void zigBeeFoundListShowsWhatTheSearchFound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        // The names contain markup on purpose: they come from devices and have to appear letter
        // for letter, with the tags visible.
        QTest::newRow("a sensor") << "connect_sensor" << "Probe <b>1</b>";
        QTest::newRow("a device") << "connect_device" << "Pump <b>2</b>";
    }

    void zigBeeFoundListShowsWhatTheSearchFound()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        _window->open(RouteName::connectionViaZigBeePage, {{ConnectionViaZigBeeController::typeKey, kind}});
        auto &zigBee = *registry().find<ConnectionViaZigBeeController>();
        QVERIFY(!shown<QWidget>(window(), QStringLiteral("foundSensorList")));
        // Both results are filled in both rows, a sensor and a device. The kind passed to the
        // route decides which list is shown, so exactly one card must appear and it must carry the
        // name of that kind.
        zigBee.foundSensors = QList<AvailableControlUnitSensor>{{.deviceId = QStringLiteral("d1"),
                                                                 .deviceName = QStringLiteral("Hub"),
                                                                 .deviceElementId = QStringLiteral("e1"),
                                                                 .deviceElementName = QStringLiteral("Probe <b>1</b>")}};
        zigBee.foundDevices = QList<AvailableControlUnitChannel>{
            {.deviceId = QStringLiteral("d2"), .deviceName = QStringLiteral("Pump <b>2</b>")}};
        zigBee.hasFoundDevices = true;
        widget_helpers::settle();
        auto *list = shown<QWidget>(window(), QStringLiteral("foundSensorList"));
        QVERIFY(list);
        QCOMPARE(list->findChildren<QWidget *>(QStringLiteral("foundCard")).size(), 1);
        const auto labels = list->findChildren<QLabel *>();
        // The text alone would not prove much, since a QLabel with automatic format returns the
        // same string and still draws "<b>" as bold. The format must be plain text as well.
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel *label) {
            return label->text() == name && label->textFormat() == Qt::PlainText;
        }));
        // A later find adds its card and leaves the first one as it was.
        const QPointer<QWidget> first = list->findChild<QWidget *>(QStringLiteral("foundCard"));
        // The new list is made from the old value plus one entry and assigned as a whole, so the
        // page learns of it as one change. It must still recognise the first entry as unchanged.
        zigBee.foundSensors = zigBee.foundSensors.value()
                              + QList<AvailableControlUnitSensor>{{.deviceId = QStringLiteral("d1"),
                                                                   .deviceName = QStringLiteral("Hub"),
                                                                   .deviceElementId = QStringLiteral("e2"),
                                                                   .deviceElementName = QStringLiteral("Probe 3")}};
        zigBee.foundDevices = zigBee.foundDevices.value()
                              + QList<AvailableControlUnitChannel>{{.deviceId = QStringLiteral("d3"), .deviceName = QStringLiteral("Pump 3")}};
        widget_helpers::settle();
        QCOMPARE(list->findChildren<QWidget *>(QStringLiteral("foundCard")).size(), 2);
        // Still not null, so the first card was kept and not rebuilt along with the list.
        QVERIFY(first);
        // Searching again starts from an empty result.
        _window->tap(shown<QWidget>(window(), QStringLiteral("zigBeeTitle")));
        QVERIFY(!shown<QWidget>(window(), QStringLiteral("foundSensorList")));
    }

    void supportLinksOpenTheMessengerChooser_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("link");
        QTest::newRow("device instructions") << RouteName::connectionViaZigBeePage << "deviceSupportLink";
        QTest::newRow("problems guide") << RouteName::sensorProblemsGuidePage << "supportLink";
    }

    void supportLinksOpenTheMessengerChooser()
    {
        QFETCH(QString, route);
        QFETCH(QString, link);
        const QString base = _fixture->backend.baseUrl();
        // Prepared for both rows, although just the problems guide uses it: with these addresses
        // its animations are asked from the fake backend. The argument passed to the route below
        // is likewise meant for the other page.
        registry().put(std::make_unique<SensorProblemsGuidePageController>(
            QStringList{base + QStringLiteral("/reconnect.gif"), base + QStringLiteral("/delete.gif")}));
        _window->open(route, {{ConnectionViaZigBeeController::typeKey, ConnectionViaZigBeeController::connectDevice}});
        auto *paragraph = window().findChild<SpanParagraph *>(link);
        QVERIFY(paragraph);
        QVERIFY(!shown<MessengerShowDialog>(window()));
        const auto &spans = paragraph->spans();
        // The paragraph mixes plain and tappable spans, so the tappable one is found by its
        // handler and not by a fixed place. activate() takes an index, which is the distance from
        // the first span.
        const auto tappable = std::find_if(spans.cbegin(), spans.cend(), [](const InlineTextSpan &span) { return bool(span.onTap); });
        QVERIFY(tappable != spans.cend());
        paragraph->activate(int(tappable - spans.cbegin()));
        widget_helpers::settle();
        QVERIFY(shown<MessengerShowDialog>(window()));
    }

    void lampTitlesAreTheSixKnownOnes()
    {
        QCOMPARE(TypeOfLamps::codes().size(), 6);
        // A known code without a title in the table gives back the code itself, while a code
        // outside the six gives an empty string. A caller can thus tell an untranslated lamp from
        // an unknown one.
        QCOMPARE(TypeOfLamps::getTitle(QStringLiteral("DEHPS")), QStringLiteral("DEHPS")); // no table installed
        QCOMPARE(TypeOfLamps::getTitle(QStringLiteral("LED")), QString());
    }

    void addDeviceWithoutAUnitOffersToOrderOne()
    {
        bool unit = false;
        // The hook reads the local variable by reference, so the test can let a control unit
        // appear halfway through. It has to be cleared before the function ends, or it would refer
        // to a variable that no longer exists.
        AddDeviceHooks::installed().hasControlUnit = [&unit] { return unit; };
        _window->open(RouteName::addControlDevicePage, {{QStringLiteral("deviceType"), QStringLiteral("watering")}});
        auto &add = *registry().find<AddControlDevicePageController>();
        add.toConnectViaZigBeePage();
        widget_helpers::settle();
        QVERIFY(shown<QWidget>(window(), QStringLiteral("orderControlBoxFirst")));
        // Looks through the whole stack instead of the current route, so a pairing page opened
        // underneath the dialog would be found too.
        QVERIFY(!_window->navigator.stack().contains(RouteName::connectionViaZigBeePage));
        DialogFrame::closeTopmostRoute();
        widget_helpers::settle();
        unit = true;
        add.toConnectViaZigBeePage();
        widget_helpers::settle();
        QCOMPARE(_window->navigator.currentRoute(), RouteName::connectionViaZigBeePage);
        // The pairing page is shared by sensors and devices; reached from here it must have been
        // opened for a device.
        QVERIFY(!registry().find<ConnectionViaZigBeeController>()->isSensor());
        AddDeviceHooks::installed().hasControlUnit = {};
    }

    void deviceHeadersNameTheKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("vents") << "vents" << "airing (vents)";
        QTest::newRow("watering") << "watering" << "watering";
        QTest::newRow("an unknown kind names nothing") << "sauna" << "";
    }

    void deviceHeadersNameTheKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        // The kind's name is a translated text, so the English table has to be installed before
        // the header is asked for. The expected sentence is built from the same table, which
        // leaves the inserted name and the closing full stop as the things under test.
        installEnglish();
        AddControlDevicePageController add;
        add.deviceType = kind;
        QCOMPARE(add.header(), translate(QStringLiteral("connection_new_control_system"), {{QStringLiteral("controlName"), name}})
                                   + u'.');
    }

    void namingADeviceEndsItsLoadingAndSaysNothingWasSaved()
    {
        _window->open(RouteName::deviceGeneratingPage);
        auto &naming = *registry().find<DeviceGeneratingPageController>();
        naming.name = QStringLiteral("Drip line 2");
        // The name is filled in before the task runs, as the user would have done. Afterwards the
        // loading flag must be down again, and exactly one result box tells the user the outcome.
        runTask(naming.postNewDevice());
        QVERIFY(!naming.isLoading.value());
        QCOMPARE(visibleResultOverlays(window()), 1);
    }

    // The naming page's growing area is the wheel of the company's areas under "warmhouse",
    // showing the open area and opening on its row.
    void namingPageChoosesTheAreaOnAWheel()
    {
        installEnglish();
        // Three separate hooks feed the page: the name in the field, the rows of the wheel, and
        // the row to open on. They have to agree, and here row 1 is "North Greenhouse".
        AddDeviceHooks::installed().growingAreaName = [] { return QStringLiteral("North Greenhouse"); };
        AddDeviceHooks::installed().growingAreaNames = [] { return QStringList{"South", "North Greenhouse"}; };
        AddDeviceHooks::installed().openGrowingAreaRow = [] { return 1; };
        _window->open(RouteName::deviceGeneratingPage);
        auto &naming = *registry().find<DeviceGeneratingPageController>();
        auto *field = qobject_cast<PickerField *>(shown<QWidget>(window(), QStringLiteral("growingAreaField")));
        QVERIFY(field);
        QCOMPARE(field->value(), QStringLiteral("North Greenhouse"));
        const QList<QLabel *> labels = window().findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(),
                            [](const QLabel *label) { return label->isVisible() && label->text() == translate("warmhouse"); }));
        _window->tap(field);
        auto *wheel = shown<WheelPicker>(window());
        QVERIFY(wheel);
        // The field counts as open for as long as its wheel is up. Closing may take a moment after
        // the button is tapped, which is why the end of this state is polled for below.
        QVERIFY(field->isOpen());
        QCOMPARE(wheel->selectedIndex(), 1);
        wheel->setSelectedIndex(0);
        // As on the data-check form, the row is written as soon as the wheel turns, before the
        // choice is confirmed.
        QCOMPARE(naming.growingAreaIndex.value(), 0);
        BlackButton *select = nullptr;
        for (QWidget *box = wheel->parentWidget(); box && !select; box = box->parentWidget())
            select = box->findChild<BlackButton *>();
        QVERIFY(select);
        _window->tap(select);
        QTRY_VERIFY(!field->isOpen());
        // These hooks outlive the test unless they are emptied, and cleanup() doesn't touch them.
        AddDeviceHooks::installed().growingAreaName = {};
        AddDeviceHooks::installed().growingAreaNames = {};
        AddDeviceHooks::installed().openGrowingAreaRow = {};
    }

    void zigBeeWithoutATextKindStaysUnopened()
    {
        LogCapture log;
        // The argument is there, but it is a number where the page expects a text that names the
        // kind, so the route must refuse it just as the settings page does.
        _window->open(RouteName::connectionViaZigBeePage, {{QStringLiteral("typeOfDevice"), 3}});
        widget_helpers::settle();
        QCOMPARE(_window->navigator.currentRoute(), QStringLiteral("/"));
        QVERIFY(log.contains(QStringLiteral("the page is not opened")));
    }

    // Pictures of the pages at both widths, kept when ZELVANE_SCREENSHOT_DIR names a folder.
    void pictures()
    {
        // The pictures are for people to look at and nothing is compared, so an ordinary run skips
        // this test and reports it as skipped.
        if (qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            QSKIP("ZELVANE_SCREENSHOT_DIR is not set");
        installEnglish();
        const QString base = _fixture->backend.baseUrl();
        // Everything is rebuilt for each size, the window first and the controllers after it, so
        // the second round doesn't inherit pages or choices from the first. The size goes into
        // each file name, for example "sensors-page-1280x800".
        for (const QSize size : {QSize(1280, 800), QSize(500, 800)}) {
            _window.reset();
            _window = std::make_unique<AutomationWindow>(size);
            const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
            registry().put(std::make_unique<InnerPageController>());
            auto *inner = registry().put(std::make_unique<InnerGrowingAreaPageController>());
            inner->currentGrowingAreaNullable = area();
            inner->currentGrowingAreaModel = area();
            inner->sections = QList<SectionModel>{section()};
            inner->selectedSection = section();
            inner->isIndicatorsLoading = false;
            openSensorsPage();
            // The fixed pauses before each picture let slides and fades come to rest; a picture
            // taken earlier could show a page halfway in.
            QTest::qWait(400);
            widget_helpers::grabPng(window(), QStringLiteral("sensors-page") + suffix);
            // Takes back the mark so that the guide does open here. The guide marks itself as
            // shown again, so the key has to be removed in each round of the loop.
            Preferences::remove(SensorSettingsPageController::guideShownKey);
            registry().find<SensorPageController>()->toSettingsPage();
            widget_helpers::settle();
            QTest::qWait(600);
            widget_helpers::grabPng(window(), QStringLiteral("sensor-settings-guide") + suffix);
            _window->tap(shown<KitButton>(window(), QStringLiteral("guideOk")));
            QTest::qWait(400);
            auto &settings = *registry().find<SensorSettingsPageController>();
            settings.reconnectControlDialog(twoSensors().first());
            widget_helpers::settle();
            QTest::qWait(300);
            widget_helpers::grabPng(window(), QStringLiteral("sensor-reconnect-dialog") + suffix);
            auto *dialog = shown<TwoButtonDialog>(window(), QStringLiteral("reconnectSensorDialog"));
            // Confirming and then closing is the order that leaves the waiting box over the
            // settings page, which is the subject of the next picture.
            _window->tap(dialog->confirmButton());
            _window->tap(dialog->closeButton());
            QTest::qWait(400);
            widget_helpers::grabPng(window(), QStringLiteral("sensor-settings-waiting") + suffix);
            _window.reset();
            _window = std::make_unique<AutomationWindow>(size);
            registry().put(std::make_unique<SensorProblemsGuidePageController>(
                QStringList{base + QStringLiteral("/reconnect.gif"), base + QStringLiteral("/delete.gif")}));
            _window->open(RouteName::sensorProblemsGuidePage);
            registry().find<SensorProblemsGuidePageController>()->toggleExpanded(5);
            QTest::qWait(600);
            widget_helpers::grabPng(window(), QStringLiteral("sensor-problems-guide") + suffix);
            // Section 5 is folded again before section 1 opens, so the next picture shows the
            // reconnect answer alone.
            registry().find<SensorProblemsGuidePageController>()->toggleExpanded(5);
            registry().find<SensorProblemsGuidePageController>()->toggleExpanded(1);
            QTest::qWait(600);
            widget_helpers::grabPng(window(), QStringLiteral("sensor-problems-reconnect") + suffix);
            auto *form = registry().put(std::make_unique<ConnectionWithDataPageController>());
            auto *formArea = registry().put(std::make_unique<InnerGrowingAreaPageController>());
            formArea->currentGrowingAreaNullable = area();
            formArea->sections = QList<SectionModel>{section()};
            formArea->isIndicatorsLoading = false;
            registry().put(std::make_unique<AddSensorPageController>())->displayName = QStringLiteral("illuminance");
            form->setFoundSensors({{QStringLiteral("illuminance")}}, {QStringLiteral("Light sensor 1")});
            form->generateSensorName(QStringLiteral("illuminance"));
            // Light and lamp are set directly, without the pending rows and the apply calls, as
            // the picture needs just the fields with their values.
            form->lightType = 1;
            form->lampType = 2;
            _window->open(RouteName::connectionPage);
            QTest::qWait(400);
            widget_helpers::grabPng(window(), QStringLiteral("sensor-data-check") + suffix);
            _window->open(RouteName::connectionViaZigBeePage, {{QStringLiteral("typeOfDevice"), QStringLiteral("connect_sensor")}});
            QTest::qWait(400);
            widget_helpers::grabPng(window(), QStringLiteral("zigbee-pairing") + suffix);
            _window->open(RouteName::addControlDevicePage, {{QStringLiteral("deviceType"), QStringLiteral("watering")}});
            QTest::qWait(400);
            widget_helpers::grabPng(window(), QStringLiteral("add-control-device") + suffix);
            // Set right before the naming page opens, because the page shows the area's name from
            // this hook, and emptied after the picture so that the next round and later tests
            // start without it.
            AddDeviceHooks::installed().growingAreaName = [] { return QStringLiteral("North Greenhouse"); };
            _window->open(RouteName::deviceGeneratingPage);
            QTest::qWait(400);
            widget_helpers::grabPng(window(), QStringLiteral("device-naming") + suffix);
            AddDeviceHooks::installed().growingAreaName = {};
        }
    }
};

ZELVANE_TEST_MAIN(SensorPagesTest)

} // namespace pages_test

#include "pages_test.moc"
