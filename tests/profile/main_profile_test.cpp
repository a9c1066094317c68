/*
 * Checks what the profile page's controller reports and does: the short language code, the region
 * with its flag, and the log out dialog. The language and region tests are driven by tables: a row
 * stores a preference or leaves it unset, sets a locale, and only then makes the controller, whose
 * values are read once the event loop has settled. Preferences are kept in a file under a
 * temporary directory, so init has to redirect them before a test body stores anything. The log
 * out test works on a navigator window and recorders instead, and counts the sign outs that were
 * run.
 */
#include "common/session/preferences.h"
#include "common/pop_ups/confirmation_dialogs.h"
#include "common/widgets/buttons/kit_button.h"
#include "platform/translations/translations.h"
#include "user_profile/main_page/application/main_profile_page_controller.h"

#include "profile_fixture.h"
#include "temp_app_dir.h"
#include "test_main.h"
#include "widget_helpers.h"

#include <QApplication>
#include <QLabel>

namespace main_profile_test {

class MainProfileTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempAppDir> _appDir;

private slots:
    // Qt Test calls this before each data row as well, so a choice stored by one row is not found
    // by the next.
    void init()
    {
        _appDir = std::make_unique<TempAppDir>();
        Preferences::useFile(_appDir->path() + QStringLiteral("/preferences.ini"));
    }
    // The locale override and the Translations singleton outlive a test body. Qt Test calls
    // cleanup after a failed check too, so they are reset here and not at the end of each body.
    void cleanup()
    {
        AppLocale::setComputerLocaleForTesting(std::nullopt);
        Translations::instance().clearLocale();
        _appDir.reset();
    }

    void languageShortCode_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("shortCode");
        QTest::newRow("stored wins over the device") << "pt" << "ru" << "PT";
        QTest::newRow("the device's language") << "" << "ru" << "RU";
        QTest::newRow("a deprecated device code") << "" << "in" << "ID";
        QTest::newRow("a language outside the six") << "" << "de" << "EN";
        // An unknown stored code does not give way to the device: "xx" with a French device is
        // expected as EN, not FR.
        QTest::newRow("a stored unknown code") << "xx" << "fr" << "EN";
    }
    void languageShortCode()
    {
        QFETCH(QString, stored);
        QFETCH(QString, device);
        if (!stored.isEmpty())
            Preferences::setString("selected_language", stored);
        AppLocale::setComputerLocaleForTesting(AppLocale(device, "ZZ"));
        ControllerRegistry registry;
        auto *controller = registry.put(std::make_unique<MainProfilePageController>());
        widget_helpers::settle();
        QTEST(controller->shortCode(), "shortCode");
    }

    void regionFlag_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("region");
        // With nothing stored the territory of the app's locale decides, and en_US is expected to
        // end at GB. A stored code wins over the locale, as KZ does over ru_RU below.
        QTest::newRow("no region has US") << "" << "en_US" << "GB";
        QTest::newRow("Russia") << "" << "ru_RU" << "RU";
        QTest::newRow("Brazil") << "" << "pt_BR" << "BR";
        QTest::newRow("Indonesia") << "" << "id_ID" << "ID";
        QTest::newRow("United Kingdom is Global") << "" << "en_GB" << "GB";
        QTest::newRow("a stored code") << "KZ" << "ru_RU" << "KZ";
    }
    void regionFlag()
    {
        QFETCH(QString, stored);
        QFETCH(QString, locale);
        QFETCH(QString, region);
        if (!stored.isEmpty())
            Preferences::setString("selected_region", stored);
        Translations::instance().setLocale(QLocale(locale));
        ControllerRegistry registry;
        auto *controller = registry.put(std::make_unique<MainProfilePageController>());
        widget_helpers::settle();
        // QVERIFY leaves the test on failure, so the optional is not dereferenced below when it is
        // empty.
        QVERIFY(controller->selectedRegion.value().has_value());
        QCOMPARE(controller->selectedRegion.value()->code, region);
        QCOMPARE(controller->flagAsset(), std::optional(controller->selectedRegion.value()->flagPath));
    }

    // Cancel leaves the session alone; confirming closes the dialog, then signs out.
    void logOutDialog()
    {
        RecordingLogOut logOut;
        const auto mainMenu = RecordingMainMenu::install({"u1", "Anna", "anna@example.org", "", ""});
        NavigatorWindow window({"/mainProfilePage"});
        window.navigator.toNamed("/mainProfilePage");
        auto *controller = window.registry.put(std::make_unique<MainProfilePageController>());
        QCOMPARE(controller->userEmail.value(), QString("anna@example.org"));

        controller->showLogOutDialog();
        auto *dialog = window.host.findChild<RedButtonCustomDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->findChildren<QLabel *>().size() >= 2);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        widget_helpers::settle();
        // One entry left is the page itself: the dialog has gone from the stack.
        QCOMPARE(window.navigator.stack().size(), 1);
        QCOMPARE(logOut.state().runs, 0);

        controller->showLogOutDialog();
        // Looked up again because the second call shows a new dialog; the pointer to the cancelled
        // one must not be reused.
        dialog = window.host.findChild<RedButtonCustomDialog *>();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // The sign out may finish after the click has returned, so the event loop is turned until
        // it is counted.
        QVERIFY(QTest::qWaitFor([&] { return logOut.state().runs == 1; }));
        QCOMPARE(logOut.state().navigations, QStringList({"/loginPage"}));
        QVERIFY(!controller->isLoggingOut.value());
        MainMenuAccess::install(nullptr);
    }
};

// The .moc include below carries the meta-object code of a Q_OBJECT class defined in a source
// file; without it the test would not link.
ZELVANE_TEST_MAIN(MainProfileTest)

} // namespace main_profile_test

#include "main_profile_test.moc"
