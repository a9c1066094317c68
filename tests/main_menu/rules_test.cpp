/*
 * Checks the main menu's calculations without building a widget: a colour from an id, card sizes
 * from a window, the order of the guides, the address a guide plays and the frame of its dialog.
 * Most of these are plain functions, fed from tables of rows with the expected result worked out
 * beforehand. The guides' order also lives in the preferences, so each row starts on a new, empty
 * preferences file in a temporary folder.
 */
#include "temp_app_dir.h"
#include "test_main.h"

#include "common/session/preferences.h"
#include "common/widgets/avatars/avatar_color.h"
#include "main_menu/models/main_menu_video_guide.h"
#include "main_menu/models/warmhouse_card_layout.h"
#include "main_menu/models/warmhouse_color.h"

#include <QApplication>

#include <memory>

namespace rules_test {

// The pure rules of the main menu: card colours and metrics, the guides' order, what a
// guide may play and the size of its dialog.
class MainMenuRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every row. guideOrder expects that nothing is stored at its
    // start, so the preferences must point to the new folder before the first read.
    void init()
    {
        _dir = std::make_unique<TempAppDir>();
        Preferences::useFile(_dir->path() + QStringLiteral("/preferences.ini"));
    }
    void cleanup() { _dir.reset(); }

    void cardColourIsStable()
    {
        // The number is what h * 31 + c gives letter by letter: 97 * 961 + 98 * 31 + 99 = 96354. A
        // changed hash would give existing areas other colours.
        QCOMPARE(stableHash(QStringLiteral("abc")), 96354u);
        QCOMPARE(warmhouseColorFromId(QStringLiteral("abc")), QColor::fromRgba(0xFFF4DECA));
        // An empty id is allowed and gets a colour like the rest; it happens to be the same one as
        // for "abc".
        QCOMPARE(warmhouseColorFromId(QString()), QColor::fromRgba(0xFFF4DECA));
        // Long ids wrap at 2^29 instead of overflowing into negative indices.
        const QString longId(200, u'z');
        QVERIFY(stableHash(longId) < (1u << 29));
        // The second string is built separately with its own memory, so the colour can depend on
        // nothing but the text.
        QCOMPARE(warmhouseColorFromId(longId), warmhouseColorFromId(QString(200, u'z')));
    }

    void cardLayout_data()
    {
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("space");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<double>("width"); // 0: full width

        // 600 itself still counts as narrow; the grid begins above it.
        QTest::newRow("narrow window: one column") << 600.0 << 560.0 << false << 0.0;
        QTest::newRow("two fit at the preferred width") << 700.0 << 700.0 << true << 288.0;
        // The space less 20 on each side and a gap of 12 is 548, and half of that is 274. At 700
        // the half would be 324, so the card stops at its preferred 288.
        QTest::newRow("two shrink to the column") << 700.0 << 600.0 << true << 274.0;
        // Two columns would get (500 - 52) / 2 = 224 each, less than 248. One card then takes 500
        // - 40 = 460, and the layout still counts as a grid.
        QTest::newRow("column below 248: one full-width card a row") << 700.0 << 500.0 << true << 460.0;
        QTest::newRow("wide window: 335") << 1280.0 << 1000.0 << true << 335.0;
    }

    void cardLayout()
    {
        QFETCH(double, window);
        QFETCH(double, space);
        QFETCH(double, width);
        // of chooses grid or column and the preferred width from the window; resolved then fits
        // that width into the space really left, with 20 as the padding. The two differ because a
        // side menu takes part of the window.
        const WarmhouseCardLayout layout = WarmhouseCardLayout::of(window).resolved(space, 20);
        QCOMPARE(layout.cardHeight, 230.0);
        // QTEST reads the expected value from the "grid" column itself, which is why this column
        // is not fetched above.
        QTEST(layout.isGrid, "grid");
        // No width means that the card fills its column, and the rows write that as 0.
        QCOMPARE(layout.cardWidth.value_or(0), width);
    }

    void guideOrder()
    {
        // Joins the ids into one string, so a failure prints the whole order and not just the
        // first difference.
        auto ids = [](const QStringList &viewed) {
            QStringList order;
            for (const auto &guide : MainMenuVideoGuides::sortedGuides(viewed))
                order << guide.id;
            return order.join(u',');
        };
        // With nothing stored the guides keep their built-in order, the one the unseen guides
        // follow in the cases below too.
        QCOMPARE(ids(MainMenuVideoGuides::loadViewedGuideOrder()),
                 QStringLiteral("start,techmaps,indicators,automatization,task_tracker,registry"));

        QStringList viewed = MainMenuVideoGuides::markGuideAsViewed({}, QStringLiteral("indicators"));
        viewed = MainMenuVideoGuides::markGuideAsViewed(viewed, QStringLiteral("start"));
        QCOMPARE(ids(viewed), QStringLiteral("techmaps,automatization,task_tracker,registry,indicators,start"));
        // Viewing a guide again moves it instead of adding it twice: indicators, start becomes
        // start, indicators.
        viewed = MainMenuVideoGuides::markGuideAsViewed(viewed, QStringLiteral("indicators"));
        // The order is loaded again here and not taken from viewed, which shows that
        // markGuideAsViewed has also stored it.
        QCOMPARE(ids(MainMenuVideoGuides::loadViewedGuideOrder()),
                 QStringLiteral("techmaps,automatization,task_tracker,registry,start,indicators"));
        QCOMPARE(Preferences::getString(MainMenuVideoGuides::lastViewedKey), std::optional<QString>("indicators"));

        // Unknown stored ids are ignored; only the last viewed one known: it becomes the list.
        Preferences::setStringList(MainMenuVideoGuides::viewedKey, {QStringLiteral("retired")});
        Preferences::setString(MainMenuVideoGuides::lastViewedKey, QStringLiteral("techmaps"));
        QCOMPARE(ids(MainMenuVideoGuides::loadViewedGuideOrder()),
                 QStringLiteral("start,indicators,automatization,task_tracker,registry,techmaps"));
        // Loading has written the repaired list back: the unknown id is gone and the last viewed
        // guide is the single entry.
        QCOMPARE(Preferences::getStringList(MainMenuVideoGuides::viewedKey), std::optional<QStringList>(QStringList{"techmaps"}));
    }

    void embedAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("played"); // "" for none

        const QString params = QStringLiteral("autoplay=1&playsinline=1&muted=1");
        // A bare address gets its parameters after "?"; one that already has a query, as in the
        // next row, gets them after "&" and keeps its t=5.
        QTest::newRow("plain address") << "https://media.zelvane.app/v/1" << "https://media.zelvane.app/v/1?" + params;
        QTest::newRow("snippet, single quotes, SRC in capitals")
            << "<iframe width=560 SRC = ' https://media.zelvane.app/embed/2?t=5 ' allowfullscreen></iframe>"
            << "https://media.zelvane.app/embed/2?t=5&" + params;
        // Both old values disappear, so no parameter stands twice with different values.
        QTest::newRow("autoplay=0 is replaced") << "https://media.zelvane.app/v/3?autoplay=0&muted=0"
                                                << "https://media.zelvane.app/v/3?" + params;
        QTest::newRow("no scheme") << "media.zelvane.app/v/4" << "";
        QTest::newRow("empty") << "   " << "";
        // From here on the address is complete but refused: the scheme has to be https, the host
        // has to match as a whole and not just at its start, and a user name makes a matching host
        // unacceptable too.
        QTest::newRow("another host") << "https://elsewhere.example/v/5" << "";
        QTest::newRow("plain http") << "http://media.zelvane.app/v/6" << "";
        QTest::newRow("local file") << "file:///etc/passwd" << "";
        QTest::newRow("credentials in the address") << "https://user:pw@media.zelvane.app/v/7" << "";
        QTest::newRow("host as a prefix") << "https://media.zelvane.app.evil.example/v/8" << "";
    }

    void embedAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, played);
        // The second argument supplies the host that is allowed. Its path does not narrow the
        // choice: /v/1 plays although the page is /guides.
        const std::optional<QUrl> url =
            MainMenuVideoGuides::resolveEmbedUrl(text, QUrl(QStringLiteral("https://media.zelvane.app/guides")));
        // A refused address becomes an empty string, which QCOMPARE treats as equal to the "" in
        // the rows.
        QCOMPARE(url ? url->toString() : QString(), played);
    }

    void dialogFrame_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("padding");
        QTest::addColumn<QSizeF>("frame");

        // The video is 16:9 and 48 pixels are added each way: 1168 - 48 = 1120, 1120 * 9 / 16 =
        // 630, and 630 + 48 = 678.
        QTest::newRow("1440x900") << QSizeF(1440, 900) << 50.0 << QSizeF(1168, 678);
        QTest::newRow("500x900") << QSizeF(500, 900) << 20.0 << QSizeF(405.5555555555, 249.125);
        // Here the height is settled first: 316 - 48 = 268 is left for the video, and its width
        // follows as 268 * 16 / 9, about 476.
        QTest::newRow("low window: the height limits") << QSizeF(1440, 400) << 50.0 << QSizeF(48 + 268 * 16.0 / 9, 316);
        // Nothing is left for the video, so its size stops at zero instead of going negative, and
        // the 48 around it remain even though the window is only 40 wide.
        QTest::newRow("tiny window") << QSizeF(40, 60) << 10.0 << QSizeF(48, 48);
    }

    void dialogFrame()
    {
        QFETCH(QSizeF, window);
        QFETCH(double, padding);
        QFETCH(QSizeF, frame);
        const QSizeF size = MainMenuVideoGuides::dialogFrameSize(window, padding);
        // The widths come from divisions by 9 and have no exact decimal form, so they are compared
        // within a hundredth of a pixel. The message prints the size that was really computed.
        QVERIFY2(qAbs(size.width() - frame.width()) < 0.01 && qAbs(size.height() - frame.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    }

private:
    std::unique_ptr<TempAppDir> _dir;
};

ZELVANE_TEST_MAIN(MainMenuRulesTest)

} // namespace rules_test

#include "rules_test.moc"
