/*
 * Shows the profile and notification screens against a fake backend and checks their layout,
 * saving on leave, flag drawing and feed, saving pictures along the way. Each test sets the
 * backend's replies, opens a window of a chosen size on the main menu page, puts a controller into
 * its registry and then opens the page over it. Timers that use the app's clock move only when a
 * test advances it, while network replies and Qt animations need real waiting. cleanup() takes the
 * window down before the backend, since the controllers in the window hold its client.
 */
#include "common/connectivity/network_status_getter.h"
#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "common/styles/app_theme.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"
#include "common/widgets/text_fields/input_field.h"
#include "notification/application/notification_page_controller.h"
#include "notification/presentation/notification_page.h"
#include "notification/presentation/notifications_offline_hint.h"
#include "notification/presentation/notifications_side_sheet_content.h"
#include "notification/presentation/widgets/message_sliver_list.h"
#include "language_and_region/language/application/language_page_controller.h"
#include "language_and_region/language/data/regions.h"
#include "language_and_region/region/application/region_page_controller.h"
#include "language_and_region/widgets/flag_picture.h"
#include "user_profile/main_page/application/main_profile_page_controller.h"
#include "platform/overlay/overlay_layer.h"
#include "common/widgets/text_fields/field_frame.h"
#include "user_profile/main_page/presentation/region_field_selector.h"
#include "user_profile/main_page/presentation/main_profile_page.h"
#include "user_profile/user_form/application/user_data_controller.h"
#include "user_profile/user_form/presentation/user_data_page.h"

#include "profile_fixture.h"
#include "test_main.h"
#include "widget_helpers.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

#include <cstdlib>

#include "common/widgets/buttons/kit_button.h"

namespace profile_screens_test {

using namespace std::chrono_literals;

namespace {

// Used both to set the fake replies and to count the requests, so the two can't drift apart.
const QString feedPath = QStringLiteral("/notifications/api/v1/feeds");
const QString mePath = QStringLiteral("/auth/api/v1/me");

QJsonObject item(const QString &id, const QString &content, bool read, const QString &createdAt)
{
    return {{"id", id}, {"user_id", "u1"}, {"content", content}, {"is_read", read}, {"created_at", createdAt}};
}

// Each entry tries another case: the first has emphasis and a link with two query values, the
// second raw HTML and a picture, the third a list, a read mark and a time that can't be parsed.
QJsonArray markdownFeed()
{
    return {
        item("n1",
             "**Stage finished.** The seedling stage of *Greenhouse 2* is over. "
             "[Open the next step](next_step?growing_area_id=ga-1&section_id=s-2)",
             false, "2024-05-01T07:00:00Z"),
        item("n2", "Raw <b>HTML</b> stays text, and a picture too: ![humidity chart](https://cdn.example/chart.png)",
             false, "2024-04-30T18:45:00Z"),
        item("n3", "- pH back to norm\n- EC back to norm\n\nAll tasks of the day are closed.", true,
             "not a time"),
    };
}

// The signed-in user each test starts with. The form shows this email, and the save tests change
// the name to "Anne".
const SignedInUser anna{"u1", "Anna Petrova", "anna@example.org", "+79001234567", ""};

} // namespace

class ProfileScreensTest : public QObject {
    Q_OBJECT

private:
    // Declared before the window, so it is also destroyed after it if cleanup() did not run.
    std::unique_ptr<ProfileBackend> _backend;
    std::unique_ptr<NavigatorWindow> _window;

    // Builds the chain from provider to repository to controller on the fake client. The registry
    // owns the controller, so the reference holds only while the window lives, and openWindow()
    // must come first.
    template<typename Controller, typename Repository, typename Provider>
    Controller &put()
    {
        Repository repository(Provider(_backend->client(), ProfileBackend::once()));
        return *_window->registry.put(std::make_unique<Controller>(std::move(repository)));
    }

    void openWindow(QSize size)
    {
        // The main menu page is opened at once so that a page opened later has something to return
        // to when it is left.
        _window = std::make_unique<NavigatorWindow>(QStringList{"/mainMenuPage", "/otherPage"}, size);
        CustomSizeSelection::setNavigatorContext(&_window->host);
        _window->navigator.toNamed("/mainMenuPage");
    }

    // Opens a page built around a controller of the test's registry.
    template<typename Page, typename Controller>
    Page *openPage(const QString &route, Controller &controller)
    {
        // The page is built inside toPage() through a lambda that writes to this local by
        // reference. QPointer turns null if the page is deleted while events settle, so the caller
        // gets null instead of a dangling pointer.
        QPointer<Page> page;
        _window->navigator.toPage({.name = route, .page = [&] { return page = new Page(controller); },
                                   .transition = RouteTransition::None});
        widget_helpers::settle();
        return page;
    }

private slots:
    void initTestCase()
    {
        AppFonts::load();
        QApplication::setPalette(AppTheme::_buildThemeMobile().palette());
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale("en_US"));
    }
    // The translations outlive this class, so the locale set for it is taken back.
    void cleanupTestCase() { Translations::instance().clearLocale(); }
    void init()
    {
        // The backend comes first because its destructor is what removes the main menu installed
        // next. The menu has to be there before a controller asks for the user.
        _backend = std::make_unique<ProfileBackend>();
        RecordingMainMenu::install(anna);
        NetworkStatusGetter::setOnlineStatus(true);
    }
    void cleanup()
    {
        // The size helper holds a plain pointer to the host, so it is cleared before the host is
        // destroyed.
        CustomSizeSelection::setNavigatorContext(nullptr);
        _window.reset();
        // Lets pending deletions and queued calls finish while the backend they may use still
        // exists.
        widget_helpers::settle();
        _backend.reset();
        Translations::instance().setLocale(QLocale("en_US"));
    }

    void userDataPageAtBothWidths()
    {
        openWindow(QSize(1280, 800));
        auto &controller = put<UserDataController, MeRepository, MeProvider>();
        ProfileChoiceControllers choices{_window->registry.put(std::make_unique<LanguagePageController>()),
                                         _window->registry.put(std::make_unique<RegionPageController>())};
        // Chosen before the page is built, so the field starts with a region and its flag.
        choices.region->selectedRegion = regions().at(5);
        // Built here and not with openPage(), which passes a single controller, while this page
        // takes the choices as well.
        QPointer<UserDataPage> page;
        _window->navigator.toPage({.name = "/userDataPageWeb",
                                   .page = [&] { return page = new UserDataPage(controller, choices); },
                                   .transition = RouteTransition::None});
        widget_helpers::settle();
        QVERIFY(page);
        auto *form = page->content()->form();
        QCOMPARE(form->emailField()->editor()->text(), QString("anna@example.org"));
        QVERIFY(!form->emailField()->editor()->isEnabled()); // shown only: no focus, no selection
        // On a wide window phone and name share a row. Further down, at 500 pixels, the same
        // widgets must be stacked with the phone above the name.
        QCOMPARE(form->phoneField()->mapTo(page, QPoint()).y(), form->nameField()->mapTo(page, QPoint()).y());
        // Wide pages save on leaving, so the button appears only in the narrow layout.
        QVERIFY(!page->content()->bottom()->saveButton()->isVisibleTo(page));
        widget_helpers::grabPng(_window->host, "user-data-wide-1280x800");
        auto *region = page->content()->bottom()->regionSelector();
        QTest::mouseClick(region->field(), Qt::LeftButton, {}, region->field()->rect().center());
        widget_helpers::settle();
        QTest::qWait(350); // the chevron's turn
        widget_helpers::grabPng(_window->host, "user-data-wide-region-menu-1280x800");
        // Closes the region menu and confirms that there was one to close, so the resize below
        // starts without an open overlay.
        QVERIFY(_window->navigator.overlay().closeTopmost());
        widget_helpers::settle();

        // The same page is resized, not opened again, so the layout must change while it is shown.
        _window->host.resize(500, 800);
        widget_helpers::settle();
        QVERIFY(form->phoneField()->mapTo(page, QPoint()).y() < form->nameField()->mapTo(page, QPoint()).y());
        QVERIFY(page->content()->bottom()->saveButton()->isVisibleTo(page));
        widget_helpers::grabPng(_window->host, "user-data-narrow-500x800");
    }

    // Leaving a wide page with a changed name saves it; a narrow one never saves on leaving.
    void leavingSavesOnWideWindowsOnly_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("saves");
        // The last value is the number of PUT requests expected after leaving.
        QTest::newRow("wide") << QSize(1280, 800) << 1;
        QTest::newRow("narrow") << QSize(500, 800) << 0;
    }
    void leavingSavesOnWideWindowsOnly()
    {
        QFETCH(QSize, size);
        QFETCH(int, saves);
        _backend->backend().on("PUT", mePath,
                               FakeReply::json(200, QJsonObject{{"me", QJsonObject{{"id", "u1"}, {"email", "anna@example.org"},
                                                                                  {"name", "Anne"}}},
                                                                {"roles", QJsonArray{}}}));
        openWindow(size);
        auto &controller = put<UserDataController, MeRepository, MeProvider>();
        auto *page = openPage<UserDataPage>("/userDataPageWeb", controller);
        // Setting the text in code is paired with a direct call to the change handler, so the
        // controller sees what typing would give it.
        controller.nameController.setText("Anne");
        controller.onUsernameChanged("Anne");
        page->leave();
        // A fixed wait, since the narrow row expects no request and so has nothing to wait for. It
        // also gives an unwanted one time to arrive.
        QTest::qWait(300);
        QCOMPARE(int(_backend->backend().requestsTo("PUT", mePath).size()), saves);
        QCOMPARE(_window->navigator.currentRoute(), QString("/mainMenuPage"));
    }

    // A failed save on leaving a wide page keeps the page with the typed name; leaving again
    // asks first, and Exit leaves without a second request.
    void aWideLeaveThatFailsKeepsThePageAndAsksNext()
    {
        // The provider tries once, so this single 500 makes the save fail without a retry.
        _backend->backend().on("PUT", mePath, FakeReply::empty(500));
        openWindow(QSize(1280, 800));
        auto &controller = put<UserDataController, MeRepository, MeProvider>();
        auto *page = openPage<UserDataPage>("/userDataPageWeb", controller);
        controller.nameController.setText("Anne");
        controller.onUsernameChanged("Anne");
        page->leave();
        // Leaving starts the save and returns before the answer, so the test waits for the failure
        // to be recorded.
        QVERIFY(QTest::qWaitFor([&] { return controller.saveFailed; }));
        widget_helpers::settle();
        QCOMPARE(_window->navigator.currentRoute(), QString("/userDataPageWeb"));
        QCOMPARE(controller.nameController.text(), QString("Anne"));
        // The overlay runs on the manual clock, which real waiting doesn't move. The 1100 ms take
        // it just past its second.
        _window->clock.advance(std::chrono::milliseconds(1100)); // the failure overlay's second
        widget_helpers::settle();

        page->leave();
        widget_helpers::settle();
        // Looks for a dialog that is visible, since a hidden one may also be among the host's
        // children.
        ClosePageDataDidNotSave *ask = nullptr;
        for (auto *dialog : _window->host.findChildren<ClosePageDataDidNotSave *>())
            if (dialog->isVisible())
                ask = dialog;
        QVERIFY(ask);
        QTest::mouseClick(ask->confirmButton(), Qt::LeftButton, {}, ask->confirmButton()->rect().center());
        widget_helpers::settle();
        QCOMPARE(_window->navigator.currentRoute(), QString("/mainMenuPage"));
        // Still one request: the count includes the failed save, so Exit sent nothing.
        QCOMPARE(int(_backend->backend().requestsTo("PUT", mePath).size()), 1);
    }

    // The country row draws the region's flag (a red stripe for Russia, the black globe for
    // Global), not an empty square.
    void profileMenu_data()
    {
        // The locale decides which region the row shows, and the colour is one that its flag must
        // contain.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QColor>("flagColour");
        QTest::addColumn<QSize>("window");
        QTest::newRow("Russia") << "ru_RU" << QColor(0xFE, 0x01, 0x01) << QSize(500, 800);
        QTest::newRow("Global") << "en_US" << QColor(Qt::black) << QSize(500, 800);
        QTest::newRow("Russia, the wide card") << "ru_RU" << QColor(0xFE, 0x01, 0x01) << QSize(1280, 800);
    }
    void profileMenu()
    {
        QFETCH(QString, locale);
        QFETCH(QColor, flagColour);
        QFETCH(QSize, window);
        Translations::instance().setLocale(QLocale(locale));
        openWindow(window);
        auto *controller = _window->registry.put(std::make_unique<MainProfilePageController>());
        auto *page = openPage<MainProfilePage>("/mainProfilePage", *controller);
        QVERIFY(page);
        widget_helpers::settle();
        // The page's text must agree with what the controller reports for this locale.
        QCOMPARE(page->content()->shortCode()->text(), controller->shortCode());
        FlagPicture *flag = page->content()->flag();
        QVERIFY(flag->isVisibleTo(page));
        const QImage drawn = flag->grab().toImage();
        // Counts pixels whose three channel differences add up to less than 90. For the red (254,
        // 1, 1), a pixel (230, 20, 20) differs by 24 + 19 + 19 = 62 and counts, while white
        // differs by 1 + 254 + 254 = 509 and doesn't.
        int near = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                if (std::abs(pixel.red() - flagColour.red()) + std::abs(pixel.green() - flagColour.green())
                        + std::abs(pixel.blue() - flagColour.blue()) < 90)
                    ++near;
            }
        // Smoothed edges blend colours, so a small number of close pixels is enough. An undrawn
        // flag on a light card gives none, and a failure prints the count.
        QVERIFY2(near >= 10, qPrintable(QString::number(near)));
        widget_helpers::grabPng(_window->host,
                                QStringLiteral("profile-menu-%1-%2x%3").arg(locale).arg(window.width()).arg(window.height()));
        // The text is read straight after the assignment with no events run between, so the label
        // has to follow the controller's value at once.
        controller->selectedLanguage = languages().at(4);
        QCOMPARE(page->content()->shortCode()->text(), QString("ID"));
    }

    void feedPageWithMarkdown()
    {
        _backend->backend().on("GET", feedPath, FakeReply::json(200, markdownFeed()));
        // Updates to the feed fail throughout this test, and the list and the queue must still
        // reach their end.
        _backend->backend().on("PUT", feedPath, FakeReply::empty(500));
        openWindow(QSize(500, 800));
        auto &controller = put<NotificationPageController, NotificationsRepository, NotificationsProvider>();
        auto *page = openPage<NotificationPage>("/notificationPage", controller);
        // The feed loads asynchronously, so the list is checked only after loading has ended.
        QVERIFY(QTest::qWaitFor([&] { return !controller.isLoading.value(); }));
        widget_helpers::settle();
        QCOMPARE(page->layoutContent()->list()->shows(), MessageSliverList::Shows::items);
        widget_helpers::grabPng(_window->host, "feed-narrow-500x800");

        // Offline while the page is open: the hint shows without a reload.
        auto *hint = page->findChild<NotificationsOfflineHint *>();
        QVERIFY(!hint->showsBanner());
        // The hint is read right after each change of mode, without running events, so it must
        // react directly.
        NetworkStatusGetter::connectionMode() = AppConnectionMode::offline;
        QVERIFY(hint->showsBanner());
        NetworkStatusGetter::setOnlineStatus(true);
        QVERIFY(!hint->showsBanner());
        // One GET in total shows that going offline and back did not load the feed again.
        QCOMPARE(_backend->backend().requestsTo("GET", feedPath).size(), 1);
        // Waits for the queue to empty before cleanup() destroys the backend that it sends to.
        QVERIFY(QTest::qWaitFor([&] { return !controller.isProcessingQueue(); }));
    }

    void feedSideSheet()
    {
        _backend->backend().on("GET", feedPath, FakeReply::json(200, markdownFeed()));
        _backend->backend().on("PUT", feedPath, FakeReply::empty(500));
        openWindow(QSize(1280, 800));
        // The controller isn't put by hand: opening the sheet registers it, which is checked as
        // soon as the sheet is open.
        NotificationsSideSheetContent::open(_window->registry);
        QVERIFY(QTest::qWaitFor([&] { return isSideSheetOpen(); }));
        QVERIFY(_window->registry.isRegistered<NotificationPageController>());
        auto *controller = _window->registry.find<NotificationPageController>();
        QVERIFY(QTest::qWaitFor([&] { return !controller->isLoading.value(); }));
        // Moves the app's clock on by a second, then waits in real time as well, so that the
        // picture shows the sheet at rest.
        _window->clock.advance(1s);
        QTest::qWait(400);
        widget_helpers::settle();
        widget_helpers::grabPng(_window->host, "feed-side-sheet-1280x800");

        // The queue has to be empty before the sheet is closed, because closing it removes the
        // controller that works through it.
        QVERIFY(QTest::qWaitFor([&] { return !controller->isProcessingQueue(); }));
        controller->back();
        QVERIFY(QTest::qWaitFor([&] { return !isSideSheetOpen(); }));
        widget_helpers::settle();
        // The controller lives only as long as the sheet, so opening it again starts with a new
        // one.
        QVERIFY(!_window->registry.isRegistered<NotificationPageController>());
    }
};

ZELVANE_TEST_MAIN(ProfileScreensTest)

} // namespace profile_screens_test

#include "profile_screens_test.moc"
