// The equipment tab: the status card's width rule, the names the grid shows with and
// without a control unit, and the card sizes on both sides of 550.

#include "automation_window.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "inner_page/page/equipment/equipment_page.h"
#include "inner_page/page/equipment/equipment_rules.h"
#include "platform/translations/translations.h"

#include <QApplication>

class EquipmentTest : public QObject {
    Q_OBJECT

private slots:
    void statusCardWidth_data()
    {
        QTest::addColumn<double>("window");
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("width");
        QTest::newRow("three columns and more") << 1440.0 << true << 366;
        QTest::newRow("two columns") << 800.0 << false << 536;
        QTest::newRow("one column") << 560.0 << false << 260;
        QTest::newRow("never fewer than one") << 300.0 << false << 260;
    }

    void statusCardWidth()
    {
        QFETCH(double, window);
        QFETCH(bool, large);
        QFETCH(int, width);
        QCOMPARE(EquipmentRules::statusCardWidth(window, large), width);
    }

    void namesWithoutAndWithAUnit()
    {
        const QStringList kinds = EquipmentRules::defaultEquipmentKinds();
        QCOMPARE(kinds.size(), 25);
        QCOMPARE(kinds.first(), QStringLiteral("circulation_ventilation"));
        QCOMPARE(kinds.at(12), QStringLiteral("grow_lights"));
        QCOMPARE(kinds.last(), QStringLiteral("wind_protection"));
        const QStringList shown = EquipmentRules::names(false, {});
        QCOMPARE(shown.size(), 25);
        QCOMPARE(shown.first(), translate("circulation_ventilation"));
        // A unit's channels replace the catalogue, as they are; no channels: no names at all.
        QCOMPARE(EquipmentRules::names(true, {{"a", "Grow lights"}, {"b", "Drip line"}}),
                 QStringList({"Grow lights", "Drip line"}));
        QVERIFY(EquipmentRules::names(true, {}).isEmpty());
        QVERIFY(EquipmentRules::names(false, {{"a", "ignored without a unit"}}).size() == 25);
    }

    void cardsOnBothSidesOf550_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QSize>("card");
        QTest::newRow("551: fixed cards") << 551 << QSize(260, 120);
        QTest::newRow("550: two a line") << 550 << QSize((550 - 12) / 2, 80);
    }

    void cardsOnBothSidesOf550()
    {
        QFETCH(int, window);
        QFETCH(QSize, card);
        QCOMPARE(EquipmentRules::cardSize(window, window), card);
        // The grid itself: nothing for no names, the cards in the names' order.
        QWidget host;
        widget_helpers::showOffscreen(host, QSize(window, 600));
        auto *empty = new EquipmentGrid({}, window > 550, &host);
        QVERIFY(empty->cards().isEmpty());
        QCOMPARE(empty->heightForWidth(window), 0);
        auto *grid = new EquipmentGrid({"One", "A very long channel name that does not fit on two lines of a card, however wide the card is made", "Three"},
                                       window > 550, &host);
        grid->setGeometry(0, 0, window, grid->heightForWidth(window));
        grid->show();
        widget_helpers::settle();
        QCOMPARE(grid->cards().size(), 3);
        QCOMPARE(grid->cards().first()->size(), card);
        QCOMPARE(grid->cards().at(1)->shownLines().size(), 2);
        QVERIFY(grid->cards().at(1)->shownLines().last().endsWith(QStringLiteral("…")));
    }
};

ZELVANE_TEST_MAIN(EquipmentTest)
#include "equipment_test.moc"
