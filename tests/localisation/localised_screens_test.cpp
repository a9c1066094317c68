#include "../main_menu/main_menu_fixture.h"
#include "test_main.h"

#include "common/session/preferences.h"
#include "common/styles/app_theme.h"
#include "main_menu/models/main_menu_video_guide.h"
#include "main_menu/presentation/pages/main_menu_page.h"
#include "main_menu/presentation/views/warmhouse_cards.h"

#include <QApplication>
#include <QLabel>

namespace localised_screens_test {

// The densest screen, the wide main menu, in every shipped language: the pictures are looked
// at for texts that overflow or clip.
class LocalisedScreensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppFonts::load();
        MainMenuFixture::useEnglish();
        Translations::instance().setFallbackLocale(QLocale(QStringLiteral("en_US")));
    }

    void cleanupTestCase() { Translations::instance().setLocale(QLocale(QStringLiteral("en_US"))); }

    void mainMenu_data()
    {
        QTest::addColumn<QString>("localeKey");
        for (const QString &localeKey : Language::localeKeys())
            QTest::newRow(qPrintable(localeKey)) << localeKey;
    }

    void mainMenu()
    {
        QFETCH(QString, localeKey);
        Translations::instance().setLocale(QLocale(localeKey));

        MainMenuFixture fixture(true, QSize(1280, 800));
        Preferences::setStringList(MainMenuVideoGuides::viewedKey, {QStringLiteral("start")});
        auto &server = fixture.backend.backend;
        const QJsonArray roles = {roleJson(QStringLiteral("owner"), QStringLiteral("farm"), QStringLiteral("Green Valley Farm")),
                                  roleJson(QStringLiteral("admin"), QStringLiteral("city"),
                                           QStringLiteral("City Greens Cooperative Ltd"))};
        server.on("GET", mePath, FakeReply::json(200, meJson(roles)));
        server.on("GET", areasPath(QStringLiteral("farm")),
                  FakeReply::json(200, areasJson({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})));
        MainMenuController *menu = fixture.startMainMenu();
        fixture.navigator.toPage({.name = QStringLiteral("/mainMenuPage"),
                                  .page = [menu] { return new MainMenuPage(*menu); },
                                  .transition = RouteTransition::None});
        QVERIFY(MainMenuFixture::waitUntil([menu] { return !menu->isLoading.value(); }));
        QTest::qWait(50);
        widget_helpers::settle();

        // The page shows this language's texts, not the keys and not the English ones.
        const QString addCard = translate(QStringLiteral("add_warmhouse"));
        QStringList shownTexts;
        for (QLabel *label : fixture.host.findChildren<QLabel *>())
            if (label->isVisibleTo(&fixture.host))
                shownTexts << label->text();
        QVERIFY2(shownTexts.contains(addCard), qPrintable(shownTexts.join(u" | "_qs)));
        // The guide strip's cards are painted: their titles are read from the table. The first
        // one is no English word left in another language's menu.
        if (localeKey != u"en_US")
            QVERIFY2(translate(QStringLiteral("main_menu_guide_start_title")) != u"Start", qPrintable(localeKey));

        widget_helpers::grabPng(fixture.host, QStringLiteral("main-menu-%1-1280x800").arg(localeKey));
    }
};

ZELVANE_TEST_MAIN(LocalisedScreensTest)

} // namespace localised_screens_test

#include "localised_screens_test.moc"
