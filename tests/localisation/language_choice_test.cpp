/*
 * Tests how the interface language and the region get their first value, how a choice is applied
 * and what is stored afterwards. The pages and menus are opened by route in a PagesFixture, which
 * has a registry of its own; the first start is run through MyApp on an Engine with the
 * application's registry. A choice is made by tapping a visible row, and its effect is read back
 * from the marked rows, the preferences and the current locale. Preferences, translations and the
 * computer's locale are shared by the whole process, so init() and cleanup() put them into a known
 * state around each test.
 */
#include "routes_window.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "app/my_app.h"
#include "common/session/app_locale.h"
#include "common/session/preferences.h"
#include "common/response_dialogs/result_box.h"
#include "common/styles/app_theme.h"
#include "common/widgets/checkbox/zelv_radio.h"
#include "common/widgets/dropdowns/dropdown_row.h"
#include "common/widgets/text/styled_label.h"
#include "language_and_region/first_time_language/application/first_time_language_page_controller.h"
#include "language_and_region/first_time_language/presentation/first_time_language_page.h"
#include "language_and_region/language/application/language_page_controller.h"
#include "language_and_region/language/data/languages.h"
#include "language_and_region/language/data/regions.h"
#include "language_and_region/language/presentation/language_page.h"
#include "language_and_region/region/application/region_page_controller.h"
#include "language_and_region/region/presentation/region_page.h"
#include "localisation/language.h"
#include "login/presentation/login_page.h"
#include "login/presentation/widgets/start_text.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "platform/controllers/controller_registry.h"
#include "platform/host/engine.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"
#include "routes.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace language_choice_test {

namespace {

AppLocale locale(const char *language, const char *country)
{
    return AppLocale(QString::fromLatin1(language), QString::fromLatin1(country));
}

// A window with the application's routes on a registry of its own, over the shipped tables.
struct PagesFixture : RoutesWindow {
    // The locale key sets the language the interface is shown in. It is separate from the
    // computer's locale, which a test sets through AppLocale, and the two may differ.
    explicit PagesFixture(const QString &localeKey = QStringLiteral("en_US"), QSize size = QSize(1280, 800))
        : RoutesWindow(size)
    {
        AppFonts::load();
        Translations &translations = Translations::instance();
        Language().installInto(translations);
        translations.setFallbackLocale(QLocale(QStringLiteral("en_US")));
        // Set after the tables are installed and before a test opens a page, so the page is built
        // with texts in this language.
        translations.setLocale(QLocale(localeKey));
    }

    // Returns the first match that is not hidden within the window, or null. A widget of a hidden
    // page is passed over even though it is still a child of the host.
    template<typename T>
    T *find() const
    {
        for (T *widget : host.findChildren<T *>())
            if (widget->isVisibleTo(&host))
                return widget;
        return nullptr;
    }

    // Matches the exact name shown on the row and gives null when no visible row has it, so a tap
    // relies on the name being spelled as in the list.
    ChoiceRow *row(const QString &name) const
    {
        for (ChoiceRow *row : host.findChildren<ChoiceRow *>())
            if (row->isVisibleTo(&host) && row->name() == name)
                return row;
        return nullptr;
    }

    // Collects every marked row instead of stopping at the first, so a comparison with a single
    // name also fails when two rows are marked.
    QStringList marked() const
    {
        QStringList names;
        for (ChoiceRow *row : host.findChildren<ChoiceRow *>())
            if (row->isVisibleTo(&host) && row->isSelected())
                names << row->name();
        return names;
    }
};

} // namespace

class LanguageChoiceTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _dir;
    // Numbers the preference files. init() also runs before each data row, so a row never sees
    // what an earlier one stored.
    int _files = 0;

private slots:
    void init()
    {
        Preferences::useFile(_dir.filePath(QStringLiteral("prefs%1.ini").arg(++_files)));
        // Fixes the computer's locale, so the results do not depend on the machine the tests run
        // on.
        AppLocale::setComputerLocaleForTesting(locale("en", "US"));
    }

    void cleanup()
    {
        // An empty value ends the override, and the computer's real locale counts again.
        AppLocale::setComputerLocaleForTesting(std::nullopt);
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    void theLanguagePageStartsFromTheSavedPairElseTheComputer_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<AppLocale>("computer");
        QTest::addColumn<QString>("selected");
        // A complete and known pair wins over the computer, which would have given Russian.
        QTest::newRow("pt and BR saved") << QStringList{"pt", "BR"} << locale("ru", "RU") << "Português";
        QTest::newRow("only the language saved: the computer decides") << QStringList{"pt"} << locale("ru", "RU")
                                                                      << "Русский";
        // Both values are present but German is not offered, so the pair is ignored. The
        // computer's fr_CA then gives French, although choosing French stores the country FR.
        QTest::newRow("de and DE saved: the computer decides") << QStringList{"de", "DE"} << locale("fr", "CA")
                                                              << "Français";
        // The language decides and not the country: pt_PT selects the same entry that is stored as
        // pt and BR.
        QTest::newRow("Portuguese of Portugal") << QStringList{} << locale("pt", "PT") << "Português";
        // A language that is not offered ends at English, so this page always has a selection in
        // these cases.
        QTest::newRow("Italian: English") << QStringList{} << locale("it", "IT") << "English";
    }

    void theLanguagePageStartsFromTheSavedPairElseTheComputer()
    {
        QFETCH(QStringList, saved);
        QFETCH(AppLocale, computer);
        QFETCH(QString, selected);
        // The two size checks let a row store nothing, the language alone or the full pair.
        if (saved.size() > 0)
            Preferences::setString("selected_language", saved[0]);
        if (saved.size() > 1)
            Preferences::setString("selected_country", saved[1]);
        // Has to come before the page opens, because the starting selection is made then.
        AppLocale::setComputerLocaleForTesting(computer);
        PagesFixture f;
        f.open("/languagePage");
        QVERIFY(f.find<LanguagePage>());
        QCOMPARE(f.marked(), QStringList{selected});
    }

    void theRegionPageStartsFromItsArgumentElseTheLocale_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("localeKey");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("argument KZ") << "KZ" << "en_US" << QStringList{QString::fromUtf8("Қазақстан")};
        // An argument that is present but unknown does not fall back to the locale; if it did,
        // ru_RU would mark Россия here.
        QTest::newRow("unknown argument: nothing, whatever the locale") << "XX" << "ru_RU" << QStringList{};
        QTest::newRow("ru_RU") << "" << "ru_RU" << QStringList{QString::fromUtf8("Россия")};
        QTest::newRow("fr_FR: nothing") << "" << "fr_FR" << QStringList{};
        // With no argument en_GB gives the global entry, whereas fr_FR above selects nothing.
        QTest::newRow("en_GB: global") << "" << "en_GB" << QStringList{"Global"};
    }

    void theRegionPageStartsFromItsArgumentElseTheLocale()
    {
        QFETCH(QString, argument);
        QFETCH(QString, localeKey);
        QFETCH(QStringList, selected);
        PagesFixture f(localeKey);
        QVariantMap arguments;
        // An empty value in the row means that the page is opened without the argument, which is a
        // different case from an unknown code.
        if (!argument.isEmpty())
            arguments.insert(RegionPageController::regionCodeArgument, argument);
        f.open("/regionPage", arguments);
        QVERIFY(f.find<RegionPage>());
        // The full list is shown in each case, also when nothing in it is selected.
        QCOMPARE(f.host.findChildren<ChoiceRow *>().size(), 11);
        QCOMPARE(f.marked(), selected);
    }

    // A region picked on the page is marked at once; nothing is stored and no box stays.
    void pickingARegionKeepsItInMemoryOnly()
    {
        PagesFixture f;
        f.open("/regionPage");
        // The tap goes to the radio inside the row; the language tests tap the row itself.
        f.tap(f.row("Nigeria")->radio());
        QCOMPARE(f.marked(), QStringList{"Nigeria"});
        QCOMPARE(f.registry.find<RegionPageController>()->selectedRegion.value()->code, QString("NG"));
        QVERIFY(!Preferences::contains("selected_region"));
        QVERIFY(!f.navigator.overlay().isDialogOpen());
        // Two regions are equal when their codes are, whatever the other two fields hold.
        QCOMPARE(AppRegion({"NG", "a", "b"}), AppRegion({"NG", "c", "d"}));
    }

    // Choosing a language stores the pair, retranslates the open page and leaves it open,
    // also when it is the language already selected.
    void aLanguageSwitchRetranslatesTheOpenPage()
    {
        PagesFixture f;
        f.open("/languagePage");
        // The pointer is kept across the switch, so the later checks of the title read the same
        // page and not a newly opened one.
        auto *page = f.find<LanguagePage>();
        QCOMPARE(page->title()->text(), QString("Select interface language"));
        f.tap(f.row(QString::fromUtf8("Français")));
        QCOMPARE(Preferences::getString("selected_language"), std::optional<QString>("fr"));
        QCOMPARE(Preferences::getString("selected_country"), std::optional<QString>("FR"));
        QCOMPARE(Translations::localeKey(Translations::instance().locale()), QString("fr_FR"));
        QCOMPARE(page->title()->text(), translate("select_interface_language"));
        // translate() alone would not prove a switch: with a missing French text both sides of the
        // comparison above could hold the same English fallback.
        QVERIFY(page->title()->text() != QString("Select interface language"));
        QCOMPARE(f.marked(), QStringList{QString::fromUtf8("Français")});
        QCOMPARE(f.navigator.currentRoute(), QString("/languagePage"));
        QVERIFY(!f.navigator.overlay().isDialogOpen()); // the loading box has closed

        // The value is already "fr", so it is removed first; only a new write by the second tap
        // can bring it back.
        Preferences::remove("selected_language");
        f.tap(f.row(QString::fromUtf8("Français")));
        QCOMPARE(Preferences::getString("selected_language"), std::optional<QString>("fr"));
    }

    // A store that cannot be written: the failure overlay, the page keeps the choice and the
    // interface its language.
    void aFailedSwitchShowsTheFailureOverlay()
    {
        PagesFixture f;
        f.open("/languagePage");
        // The store's folder is a file: nothing can be saved below it.
        QFile blocker(_dir.filePath(QStringLiteral("blocker%1").arg(_files)));
        // Opening for writing creates the file, which then blocks the use of its path as a folder.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Switched after the page has opened, so only the saving of the choice meets the broken
        // store.
        Preferences::useFile(blocker.fileName() + QStringLiteral("/prefs.ini"));
        f.tap(f.row("Indonesia"));
        QVERIFY(f.find<ResultBox>());
        // The mark and the interface part ways on a failure: the row stays marked while the locale
        // remains en_US.
        QCOMPARE(f.marked(), QStringList{"Indonesia"});
        QCOMPARE(Translations::localeKey(Translations::instance().locale()), QString("en_US"));
    }

    // A first start under a language outside the six, with nothing stored: the language
    // page is the home; a choice opens the login page in its place, stores the pair and
    // switches the interface.
    void theFirstStartUnderAnotherLanguage_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }

    void theFirstStartUnderAnotherLanguage()
    {
        QFETCH(QSize, window);
        // Replaces the en_US that init() has set; Italian is not among the offered languages and
        // so leads to the first-time page.
        AppLocale::setComputerLocaleForTesting(locale("it", "IT"));
        // The application's own registry: the choice opens the login page there.
        ControllerRegistry &registry = ControllerRegistry::instance();
        Engine engine;
        widget_helpers::showOffscreen(*engine.view(), window);
        {
            // The inner block makes the application go before the registry is cleared, while the
            // engine outlives both.
            engine.holdFirstFrame();
            MyApp app(std::nullopt, std::nullopt, false);
            app.build(engine, registry);
            widget_helpers::settle();
            auto *page = engine.view()->findChild<FirstTimeLanguagePage *>();
            QVERIFY(page);
            QCOMPARE(page->title()->text(), QString("Select interface language"));
            QCOMPARE(page->list()->rows().size(), 6);
            // Nothing is marked here, unlike on the ordinary language page, where an Italian
            // computer starts with English.
            for (ChoiceRow *row : page->list()->rows())
                QVERIFY(!row->isSelected());

            // The position is checked together with the name on the next line, so a changed order
            // of the list fails there and not through a wrong language later.
            ChoiceRow *portuguese = page->list()->rows().at(3);
            QCOMPARE(portuguese->name(), QString::fromUtf8("Português"));
            QTest::mouseClick(portuguese->radio(), Qt::LeftButton, {}, portuguese->radio()->rect().center());
            widget_helpers::settle();

            Navigator &navigator = *Navigator::instance();
            QCOMPARE(navigator.currentRoute(), QString("/LoginPage"));
            // The login page is at the bottom of the stack, so it has replaced the home and there
            // is no first page to go back to.
            QCOMPARE(navigator.stack().first(), QString("/LoginPage"));
            QVERIFY(!navigator.stack().contains("/"));
            QVERIFY(navigator.overlay().isDialogOpen()); // the success overlay over the login page
            QVERIFY(!engine.view()->findChild<FirstTimeLanguagePage *>());
            QCOMPARE(Preferences::getString("selected_language"), std::optional<QString>("pt"));
            QCOMPARE(Preferences::getString("selected_country"), std::optional<QString>("BR"));
            QCOMPARE(Translations::localeKey(Translations::instance().locale()), QString("pt_BR"));
            // The page opened before the switch, and shows the chosen language.
            auto *login = engine.view()->findChild<LoginPage *>();
            QVERIFY(login);
            // The label is compared with the Portuguese text itself, not with translate(), so a
            // missing translation cannot pass.
            QCOMPARE(login->registerButton()->label(), QString("Cadastrar-se"));
            QCOMPARE(login->loginButton()->label(), QString("Entrar"));
            QVERIFY(login->findChild<StartText *>()->text().contains(QString::fromUtf8("Sistema acessível")));
            // The success overlay is closed so that the picture shows the login page without it.
            QVERIFY(navigator.overlay().closeTopmost());
            widget_helpers::settle();
            widget_helpers::grabPng(*engine.view(), QStringLiteral("login-after-first-language-pt_BR-%1x%2")
                                                        .arg(window.width()).arg(window.height()));
        }
        // This registry belongs to the whole process, so the controllers put there have to be
        // removed by hand or they would reach the next test.
        registry.clear();
        widget_helpers::settle();
    }

    // The slogan puts the "and" of the language between its two highlighted parts, so a
    // part that brings its own conjunction says it twice.
    void theSloganSaysEachWordOnce_data()
    {
        QTest::addColumn<QString>("localeKey");
        // One row for each locale the program lists, so a language added there is tested without a
        // change here.
        for (const QString &localeKey : Language::localeKeys())
            QTest::newRow(qPrintable(localeKey)) << localeKey;
    }

    void theSloganSaysEachWordOnce()
    {
        QFETCH(QString, localeKey);
        // This test uses no PagesFixture, so it installs the tables itself.
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(localeKey));
        QString slogan;
        // The parts are joined without a separator, as they carry their own spaces, so a word
        // repeated across the border of two parts is found too.
        for (const auto &[text, highlighted] : StartText::spans())
            slogan += text;
        // Matches a whole word followed by itself. "and and" matches, "the then" does not because
        // a letter follows the second "the", and "sand and" does not because the first word must
        // start at its beginning. The Unicode option makes \w cover Cyrillic and accented letters.
        static const QRegularExpression repeated(QStringLiteral("(?<!\\w)(\\w+)\\s+\\1(?!\\w)"),
                                                 QRegularExpression::UseUnicodePropertiesOption);
        const QRegularExpressionMatch match = repeated.match(slogan);
        QVERIFY2(!match.hasMatch(), qPrintable(match.captured(0) + QStringLiteral(" in ") + slogan));
        // Keeps the check above honest: a slogan that dropped the conjunction altogether would
        // have no repeated word either.
        QVERIFY(slogan.contains(translate(QStringLiteral("and"))));
    }

    // The wide profile's fields open the same choices as menus: the selected entry is
    // ticked, a choice runs the change and closes the menu, a dismissal only closes it.
    void theMenusDriveTheSameControllers()
    {
        PagesFixture f;
        // A bare widget serves as the field to which the menus are attached.
        auto *field = new QWidget(f.navigator.view());
        field->setGeometry(100, 100, 300, 40);
        field->show();
        f.open("/userDataPageWeb");
        // Opening the route has put both controllers into the fixture's registry, where they are
        // picked up without building them here.
        auto *regions = f.registry.find<RegionPageController>();
        auto *languagesController = f.registry.find<LanguagePageController>();
        // The page was opened after the field was made and may cover it, so the field is brought
        // to the front again.
        field->raise();
        // Searched anew on each call, because the rows belong to the open menu and a list kept
        // from before would be out of date once it closes.
        const auto shownRows = [&f] {
            QList<DropdownRow *> rows;
            for (DropdownRow *row : f.host.findChildren<DropdownRow *>())
                if (row->isVisibleTo(&f.host))
                    rows << row;
            return rows;
        };

        // Cleared so that the menu opens with no entry ticked, whatever region the page started
        // with.
        regions->selectedRegion = std::nullopt;
        regions->buildRegionDropdownDialog(field, 400);
        widget_helpers::settle();
        QVERIFY(regions->isDropdownOpen.value());
        QCOMPARE(shownRows().size(), 11);
        for (DropdownRow *row : shownRows())
            QVERIFY(!row->showsSelectedMark());
        f.tap(shownRows().at(9)); // Nigeria
        // The tap both sets the region and closes the menu; the open flag and the empty list of
        // rows show the second part.
        QCOMPARE(regions->selectedRegion.value()->code, QString("NG"));
        QVERIFY(!regions->isDropdownOpen.value());
        QVERIFY(shownRows().isEmpty());

        languagesController->buildLanguageDropdownDialog(field, 400);
        widget_helpers::settle();
        QCOMPARE(shownRows().size(), 6);
        QVERIFY(shownRows().at(0)->showsSelectedMark()); // English, from the computer
        QVERIFY(f.navigator.overlay().closeTopmost()); // dismissed without a choice
        widget_helpers::settle();
        QVERIFY(shownRows().isEmpty());
        // The flag has to fall on a dismissal too, and the next line shows that the locale was
        // left alone.
        QVERIFY(!languagesController->isDropdownOpen.value());
        QCOMPARE(Translations::localeKey(Translations::instance().locale()), QString("en_US"));

        // Opening the menu again after a dismissal has to work as it did the first time.
        languagesController->buildLanguageDropdownDialog(field, 400);
        widget_helpers::settle();
        f.tap(shownRows().at(2)); // Русский
        QCOMPARE(Translations::localeKey(Translations::instance().locale()), QString("ru_RU"));
        QCOMPARE(Preferences::getString("selected_language"), std::optional<QString>("ru"));
        QVERIFY(!languagesController->isDropdownOpen.value());
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QSize>("size");
        // The row's name is also the name of the picture, so each one has to be unique.
        QTest::newRow("language-1280x800") << "/languagePage" << QSize(1280, 800);
        QTest::newRow("region-1280x800") << "/regionPage" << QSize(1280, 800);
        QTest::newRow("region-500x800") << "/regionPage" << QSize(500, 800);
    }

    void screenshots()
    {
        QFETCH(QString, route);
        QFETCH(QSize, size);
        // The language page takes its mark from the computer's locale and the region page from the
        // interface's, so the pictures are taken with the two set apart.
        AppLocale::setComputerLocaleForTesting(locale("es", "MX"));
        PagesFixture f(QStringLiteral("ru_RU"), size);
        f.open(route);
        QTest::qWait(300); // the radio's switch animation
        widget_helpers::grabPng(f.host, QString::fromLatin1(QTest::currentDataTag()));
    }
};

ZELVANE_TEST_MAIN(LanguageChoiceTest)

} // namespace language_choice_test

#include "language_choice_test.moc"
