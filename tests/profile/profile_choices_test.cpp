/*
 * Drives the profile screens through real routes and checks their region and language choices, how
 * they follow a language switch, and the sizing rules of a menu and a settings button. Most tests
 * open a route in a RoutedWindow, find the page under its host, tap a widget and read back the
 * labels. Preferences, computer locale and translations are process-wide, so init() gives each run
 * a new preferences file and en_US, and cleanup() undoes the locale. A switch takes effect partly
 * through queued events, so tests let the event loop settle before reading texts.
 */
#include "common/session/app_locale.h"
#include "common/session/preferences.h"
#include "common/styles/app_theme.h"
#include "common/widgets/dropdowns/dropdown_row.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/field_frame.h"
#include "household_registry/presentation/registry_action_button.h"
#include "language_and_region/language/application/language_page_controller.h"
#include "language_and_region/widgets/flag_picture.h"
#include "localisation/language.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "routes.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/containers/settings_tile.h"
#include "common/widgets/text_fields/input_field.h"
#include "language_and_region/language/data/languages.h"
#include "user_profile/main_page/application/main_profile_page_controller.h"
#include "user_profile/main_page/presentation/main_profile_page.h"
#include "user_profile/user_form/application/user_data_controller.h"
#include "user_profile/main_page/presentation/language_field_selector.h"
#include "user_profile/main_page/presentation/region_field_selector.h"
#include "user_profile/main_page/presentation/settings_button_with_border_web.h"
#include "user_profile/user_form/presentation/user_data_page.h"

#include "async_test.h"
#include "routes_window.h"
#include "test_main.h"
#include "widget_helpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>

namespace profile_choices_test {

namespace {

// The application's routes in a window, with the drop-down menu rows it shows.
struct RoutedWindow : RoutesWindow {
    using RoutesWindow::RoutesWindow;

    // The texts of the labels the window shows.
    QStringList shownTexts() const
    {
        // isVisibleTo() asks whether a label would show if the host did, so labels on hidden pages
        // or in hidden parents are left out although findChildren() returns them.
        QStringList texts;
        for (StyledLabel *label : host.findChildren<StyledLabel *>())
            if (label->isVisibleTo(&host))
                texts << label->text();
        return texts;
    }

    QList<DropdownRow *> menuRows() const
    {
        // Rows come in the order findChildren() walks the widget tree, and the tests pick a row by
        // its index in this list. An empty list means that no menu is open. The pointers hold only
        // while that menu exists, so call this again after each tap.
        QList<DropdownRow *> rows;
        for (DropdownRow *row : host.findChildren<DropdownRow *>())
            if (row->isVisibleTo(&host))
                rows << row;
        return rows;
    }
};

} // namespace

// The class is declared in a .cpp file, so its moc output has to be included at the end for the
// slots to be found and run.
class ProfileChoicesTest : public QObject {
    Q_OBJECT
private:
    // Holds the preferences files and is removed with them when the test object is destroyed.
    QTemporaryDir _dir;
    // Incremented before use, so the first run writes prefs1.ini, the second prefs2.ini. No run
    // reads what an earlier one stored.
    int _files = 0;

private slots:
    void initTestCase()
    {
        // Fonts and palette come before any widget is built, since size hints and the pictures
        // depend on them.
        AppFonts::load();
        QApplication::setPalette(AppTheme::_buildThemeMobile().palette());
        Translations &translations = Translations::instance();
        Language().installInto(translations);
        translations.setFallbackLocale(QLocale(QStringLiteral("en_US")));
    }
    void init()
    {
        // Runs before every test function and before every data row, so a region picked in one
        // test can't appear as already chosen in the next.
        Preferences::useFile(_dir.filePath(QStringLiteral("prefs%1.ini").arg(++_files)));
        // Pins the computer's locale, so the expected "Country" and "English" don't depend on the
        // machine that runs the tests.
        AppLocale::setComputerLocaleForTesting(AppLocale(QStringLiteral("en"), QStringLiteral("US")));
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }
    void cleanup()
    {
        // An empty optional takes the pinned locale away. The translations are put back too,
        // because several tests end in Russian.
        AppLocale::setComputerLocaleForTesting(std::nullopt);
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    // The wide profile's route brings the language, region and log-out controllers; its two
    // fields share a row, open their menus under themselves and show what was picked, and
    // a language switch retranslates them.
    void wideProfileFieldsPickRegionAndLanguage()
    {
        RoutedWindow window;
        window.open(QStringLiteral("/userDataPageWeb"));
        // No controller is put by hand here: opening the route must have created both.
        QVERIFY(window.registry.isCreated<LanguagePageController>());
        QVERIFY(window.registry.isCreated<MainProfilePageController>());
        auto *page = window.host.findChild<UserDataPage *>();
        QVERIFY(page);
        RegionFieldSelector *region = page->content()->bottom()->regionSelector();
        LanguageFieldSelector *language = page->content()->bottom()->languageSelector();
        QVERIFY(region && language);
        QVERIFY(region->isVisibleTo(&window.host) && language->isVisibleTo(&window.host));
        // Each position is mapped to the page, because the two fields' own coordinates are
        // relative to their parents and could not be compared. Equal y means one row, and the
        // smaller x puts the region first.
        QCOMPARE(region->mapTo(page, QPoint()).y(), language->mapTo(page, QPoint()).y());
        QVERIFY(region->mapTo(page, QPoint()).x() < language->mapTo(page, QPoint()).x());
        // One pixel of difference is allowed for an odd width that can't be halved: 401 gives 200
        // and 201.
        QVERIFY(qAbs(region->width() - language->width()) <= 1);

        // en_US names no listed region: the field shows its label and no flag.
        QCOMPARE(region->value()->text(), QString("Country"));
        QVERIFY(!region->flag()->isVisibleTo(region));
        QCOMPARE(language->value()->text(), QString("English"));
        // The border tells the states apart: grey while closed, black once the menu is open.
        QCOMPARE(region->field()->currentLook().border, QColor(0xFF828282u));

        window.tap(region->field());
        QCOMPARE(window.menuRows().size(), 11);
        QVERIFY(region->showsOpen());
        QCOMPARE(region->field()->currentLook().border, QColor(Qt::black));
        // Opening one field must leave the other closed, so the open state belongs to the field
        // and is not shared.
        QVERIFY(!language->showsOpen());
        // Indexes count from zero, so this is the tenth of the eleven rows. A change in the order
        // of the regions moves it.
        window.tap(window.menuRows().at(9)); // Nigeria
        QVERIFY(window.menuRows().isEmpty());
        QVERIFY(!region->showsOpen());
        QCOMPARE(region->value()->text(), QString("Nigeria"));
        QVERIFY(region->flag()->isVisibleTo(region));
        QVERIFY(region->flag()->path().endsWith("nigeria.svg"));

        window.tap(language->field());
        QCOMPARE(window.menuRows().size(), 6);
        QVERIFY(language->showsOpen());
        window.tap(window.menuRows().at(2)); // Русский
        // The tap only starts the switch. The wait polls the locale until it changes or the
        // default five seconds run out, and settle() then lets the fields take their new texts.
        QVERIFY(QTest::qWaitFor([&] { return Translations::localeKey(Translations::instance().locale()) == "ru_RU"; }));
        widget_helpers::settle();
        QVERIFY(!language->showsOpen());
        QCOMPARE(language->value()->text(), QString::fromUtf8("Русский"));
        QCOMPARE(language->label()->text(), QString::fromUtf8("Язык интерфейса"));
        QCOMPARE(region->label()->text(), QString::fromUtf8("Страна"));
        // The picked region must survive the switch: only the field's label is translated here,
        // while its value stays as it was.
        QCOMPARE(region->value()->text(), QString("Nigeria"));
    }

    // A switch made through the language controller retranslates the whole wide profile in
    // place: heading, titles, hints and buttons change, what was typed stays.
    void wideProfileFollowsALanguageSwitch()
    {
        RoutedWindow window;
        window.open(QStringLiteral("/userDataPageWeb"));
        auto *page = window.host.findChild<UserDataPage *>();
        QVERIFY(page);
        UserDataLayout *content = page->content();
        // This pointer is taken before the switch and read again after it, which works only if the
        // page changes its texts without rebuilding the editor.
        QLineEdit *name = content->form()->nameField()->editor();
        QCOMPARE(content->heading()->text(), QString("Profile data"));
        QCOMPARE(content->form()->nameField()->title(), QString("Your name"));
        QVERIFY(window.shownTexts().contains("Delete account"));
        QTest::keyClicks(name, "Anna");
        // Typing must reach the controller as well as the editor. Both are compared again after
        // the switch.
        QCOMPARE(window.registry.find<UserDataController>()->userName, QString("Anna"));

        auto *language = window.registry.find<LanguagePageController>();
        // runTask() sees the coroutine through before the test goes on. The lookup's result is
        // dereferenced directly, so "ru" has to be in the language list.
        runTask(language->selectLanguage(*languageWithCode(QStringLiteral("ru"))));
        widget_helpers::settle();
        QCOMPARE(Translations::localeKey(Translations::instance().locale()), QString("ru_RU"));

        QCOMPARE(content->heading()->text(), QString::fromUtf8("Данные профиля"));
        QCOMPARE(content->form()->nameField()->title(), QString::fromUtf8("Ваше имя"));
        QCOMPARE(content->form()->phoneField()->title(), QString::fromUtf8("Ваш номер телефона"));
        QCOMPARE(name->placeholderText(), QString::fromUtf8("Введите имя"));
        // Collected once after the switch. If the first check fails, the joined list is printed,
        // which shows what was still in English.
        const QStringList shown = window.shownTexts();
        QVERIFY2(shown.contains(QString::fromUtf8("Удалить аккаунт")), qPrintable(shown.join(" | ")));
        QVERIFY(shown.contains(QString::fromUtf8("Выйти")));
        QVERIFY(shown.contains(QString::fromUtf8("Ваше фото")));
        // Catches an English heading left visible beside the translated one.
        QVERIFY(!shown.contains("Profile data"));
        QCOMPARE(content->bottom()->saveButton()->label(), QString::fromUtf8("Сохранить"));
        QCOMPARE(name->text(), QString("Anna"));
        QCOMPARE(window.registry.find<UserDataController>()->userName, QString("Anna"));
        QTest::qWait(300); // the page's slide-in
        widget_helpers::grabPng(window.host, QStringLiteral("user-data-wide-ru-1280x800"));
    }

    // The profile menu's title, rows and log-out button follow a switch as well.
    void profileMenuFollowsALanguageSwitch()
    {
        RoutedWindow window(QSize(500, 800));
        window.open(QStringLiteral("/mainProfilePage"));
        auto *page = window.host.findChild<MainProfilePage *>();
        QVERIFY(page);
        QCOMPARE(page->findChildren<SettingsTile *>().first()->title(), QString("Profile data"));

        // The locale is set on the translations directly, with no language controller involved, so
        // the page itself has to react to the change.
        Translations::instance().setLocale(QLocale(QStringLiteral("ru_RU")));
        widget_helpers::settle();
        QStringList titles;
        for (SettingsTile *tile : page->findChildren<SettingsTile *>())
            titles << tile->title();
        // Comparing whole lists fixes the number and order of the tiles too, so an added or moved
        // row fails here.
        QCOMPARE(titles, QStringList({QString::fromUtf8("Данные профиля"), QString::fromUtf8("Язык интерфейса"),
                                      QString::fromUtf8("Страна")}));
        const QStringList shown = window.shownTexts();
        QVERIFY2(shown.contains(QString::fromUtf8("Профиль")), qPrintable(shown.join(" | ")));
        QVERIFY(shown.contains(QString::fromUtf8("Выйти")));
    }

    // The narrow profile's route registers no language or region controller: its page has
    // no such fields, also on a wide window.
    void narrowProfileRouteHasNoChoiceFields()
    {
        RoutedWindow window;
        window.open(QStringLiteral("/userDataPage"));
        auto *page = window.host.findChild<UserDataPage *>();
        QVERIFY(page);
        // The selectors must be null, not merely hidden: without the controllers the page doesn't
        // build them.
        QVERIFY(!page->content()->bottom()->regionSelector());
        QVERIFY(!page->content()->bottom()->languageSelector());
        QVERIFY(!window.registry.isRegistered<LanguagePageController>());
    }

    // A field near the window's bottom offers the menu only the room below it, and the menu
    // still opens with its minimum height; before the field is laid out it offers 220.
    void menuHeightFollowsTheRoomBelowTheField()
    {
        RoutedWindow window(QSize(1280, 800));
        // No route is opened in this test, so the controller the selector needs is registered by
        // hand.
        window.registry.put(std::make_unique<LanguagePageController>());
        auto *controller = window.registry.find<LanguagePageController>();
        // A plain parent with a fixed place, so the selector's position in the window is the sum
        // of two known offsets.
        auto *offset = new QWidget(window.navigator.view());
        offset->setGeometry(40, 500, 400, 300);
        auto *selector = new LanguageFieldSelector(*controller, offset);
        // Asked before the selector has a geometry or is shown, when there is no real position to
        // measure from.
        QCOMPARE(selector->_availableDropdownHeight(), 220.0);

        selector->setGeometry(10, 200, 300, selector->sizeHint().height());
        offset->show();
        // Raised above its siblings in the navigator's view, so that the tap below lands on the
        // field.
        offset->raise();
        widget_helpers::settle();
        // The field starts at 500 + 200 = 700. If it were 56 high, its bottom would be 756 and the
        // menu would be offered 800 - 756 - 12 - 8 = 24 pixels.
        const int bottom = 500 + 200 + selector->height();
        QCOMPARE(selector->_availableDropdownHeight(), double(800 - bottom - 12 - 8));

        window.tap(selector->field());
        QCOMPARE(window.menuRows().size(), 6);
        // Climbs from a row to the scroll area around it, whose height is the menu's. The loop
        // ends with null if there is none, which the next check reports.
        QWidget *scroll = window.menuRows().first();
        while (scroll && !qobject_cast<QScrollArea *>(scroll))
            scroll = scroll->parentWidget();
        QVERIFY(scroll);
        QVERIFY(scroll->height() >= 78); // 80 with the card's frame
    }

    // Icon alone when asked to, or on the compact side menu (a window at most 1080 wide).
    void settingsButtonIconOnlyRule_data()
    {
        QTest::addColumn<bool>("iconOnly");
        QTest::addColumn<bool>("compactWithSideMenu");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("showsIconOnly");
        // The widths sit on both sides of the limit: 1080 still counts as compact and 1081
        // doesn't. The labelled rows show that width alone changes nothing, the last two that
        // iconOnly wins at any side of the limit.
        QTest::newRow("labelled, 1080") << false << false << 1080 << false;
        QTest::newRow("labelled, 1081") << false << false << 1081 << false;
        QTest::newRow("compact menu, 1080") << false << true << 1080 << true;
        QTest::newRow("compact menu, 1081") << false << true << 1081 << false;
        QTest::newRow("icon only, 1081") << true << false << 1081 << true;
        QTest::newRow("both, 1081") << true << true << 1081 << true;
    }
    void settingsButtonIconOnlyRule()
    {
        QFETCH(bool, iconOnly);
        QFETCH(bool, compactWithSideMenu);
        QFETCH(int, windowWidth);
        QFETCH(bool, showsIconOnly);
        QWidget window;
        int taps = 0;
        auto *button = new SettingsButtonWithBorderWeb(
            {.onTap = [&taps] { ++taps; }, .iconOnly = iconOnly, .compactWithSideMenu = compactWithSideMenu},
            &window);
        widget_helpers::showOffscreen(window, QSize(windowWidth, 800));
        // The window has no layout, so the button is given its size by hand. The click at its
        // centre below relies on that.
        button->resize(button->sizeHint());
        QCOMPARE(button->showsIconOnly(), showsIconOnly);
        if (showsIconOnly)
            QCOMPARE(button->sizeHint(), QSize(34, 34));
        else
            QVERIFY(button->sizeHint().width() > 34 + 40); // icon, gap, "Settings" and insets
        // The label is kept in the icon-only form too, although it isn't drawn there.
        QCOMPARE(button->label(), QString("Settings"));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(taps, 1);
    }

    // The compact form follows the window while the button is shown.
    void settingsButtonFollowsTheWindowWidth()
    {
        QWidget window;
        auto *button = new SettingsButtonWithBorderWeb({.compactWithSideMenu = true}, &window);
        widget_helpers::showOffscreen(window, QSize(1081, 800));
        QVERIFY(!button->showsIconOnly());
        // Kept to compare with the size after the window has grown again, so the button must
        // return to exactly the same labelled form.
        const QSize labelled = button->sizeHint();
        window.resize(1080, 800);
        widget_helpers::settle();
        QVERIFY(button->showsIconOnly());
        QCOMPARE(button->sizeHint(), QSize(34, 34));
        // The button has to switch back as well, not only shrink once.
        window.resize(1200, 800);
        widget_helpers::settle();
        QCOMPARE(button->sizeHint(), labelled);
    }
};

ZELVANE_TEST_MAIN(ProfileChoicesTest)

} // namespace profile_choices_test

#include "profile_choices_test.moc"
