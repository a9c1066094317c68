// The equipment tab: the status card's width rule, the names the grid shows with and
// without a control unit, and the card sizes on both sides of 550.

#include "automation_window.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "../models/record_fixtures.h"
#include "backend_fixture.h"

#include "inner_page/page/equipment/equipment_page.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/control_units/control_unit_views.h"
#include "inner_page/page/equipment/equipment_rules.h"
#include "platform/translations/translations.h"

#include <QApplication>

namespace equipment_test {

// There is no cleanup slot: the tests that put a controller in the registry open an
// AutomationWindow first, and its destructor clears the registry.
class EquipmentTest : public QObject {
    Q_OBJECT

private slots:
    // Needed before the first test, as the default names are compared with their translations.
    void initTestCase() { installEnglish(); }

    // One column is 260 wide and two are 536. The 560 row still gets one column although 536 is
    // less than 560, so the rule needs more room than the bare columns. At 300 the width stays at
    // 260 and does not shrink with the window.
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
        // Index 12 is the middle of 25, so the first, middle and last entries together guard the
        // order of the catalogue as well as its length.
        QCOMPARE(kinds.at(12), QStringLiteral("grow_lights"));
        QCOMPARE(kinds.last(), QStringLiteral("wind_protection"));
        const QStringList shown = EquipmentRules::names(false, {});
        QCOMPARE(shown.size(), 25);
        // The catalogue holds keys, and names() translates them, unlike a unit's channel names.
        QCOMPARE(shown.first(), translate("circulation_ventilation"));
        // A unit's channels replace the catalogue, as they are; no channels: no names at all.
        QCOMPARE(EquipmentRules::names(true, {{"a", "Grow lights"}, {"b", "Drip line"}}),
                 QStringList({"Grow lights", "Drip line"}));
        QVERIFY(EquipmentRules::names(true, {}).isEmpty());
        // The first argument decides alone: channels passed without a unit change nothing.
        QVERIFY(EquipmentRules::names(false, {{"a", "ignored without a unit"}}).size() == 25);
    }

    void cardsOnBothSidesOf550_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QSize>("card");
        QTest::newRow("551: fixed cards") << 551 << QSize(260, 120);
        // Two cards share the line with 12 left between them: 550 - 12 is 538, and half of that is
        // 269, so each card is 269×80.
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
        // Without cards the grid asks for no height, so it leaves no gap in the tab.
        QCOMPARE(empty->heightForWidth(window), 0);
        // The middle name is long enough to be cut on either card size, with short ones around it
        // to show that only it is affected.
        auto *grid = new EquipmentGrid({"One", "A very long channel name that does not fit on two lines of a card, however wide the card is made", "Three"},
                                       window > 550, &host);
        // No layout manages the grid here, so the test asks for the height that belongs to this
        // width and sets it.
        grid->setGeometry(0, 0, window, grid->heightForWidth(window));
        grid->show();
        widget_helpers::settle();
        QCOMPARE(grid->cards().size(), 3);
        // Ties the grid to the rule checked above: the card on screen has the size that cardSize()
        // returns.
        QCOMPARE(grid->cards().first()->size(), card);
        QCOMPARE(grid->cards().at(1)->shownLines().size(), 2);
        // The text stops after two lines, and the dots at the end of the second show that
        // something was cut.
        QVERIFY(grid->cards().at(1)->shownLines().last().endsWith(QStringLiteral("…")));
    }

    // The whole tab in both layouts: the catalogue and the attach invitation without a unit;
    // with one, its channels and no invitation (an empty channel list shows no card at all).
    void theTab_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("unit"); // 0: none, 1: no channels, 2: two channels
        QTest::addColumn<int>("cards");
        // Three states of the unit at each of two widths make six rows. The width is in the tag to
        // tell them apart.
        for (const int width : {1280, 500}) {
            QTest::addRow("%d, no unit", width) << width << 0 << 25;
            QTest::addRow("%d, unit without channels", width) << width << 1 << 0;
            QTest::addRow("%d, unit with channels", width) << width << 2 << 2;
        }
    }

    void theTab()
    {
        QFETCH(int, width);
        QFETCH(int, unit);
        QFETCH(int, cards);
        AutomationWindow window(QSize(width, 800));
        auto *inner = ControllerRegistry::instance().put(std::make_unique<InnerGrowingAreaPageController>());
        GrowingAreaModel area = GrowingAreaModel::fromJson(jsonOf(growingAreaReply));
        area.name = QStringLiteral("North Greenhouse");
        inner->currentGrowingAreaModel = area;
        // A unit with no channels is not the same as no unit: the grid is then empty and does not
        // fall back to the 25 names of the catalogue.
        if (unit > 0)
            inner->controlUnits().connectedControlUnit = ControlUnit{.mac = "A4:CF", .status = ControlUnitStatus::online};
        if (unit == 2)
            inner->controlUnits().availableEquipmentChannels = QList<AvailableControlUnitChannel>{{"d1", "Grow lights"}, {"d2", "Drip irrigation line"}};
        auto *page = new EquipmentPage(*inner, &window.host);
        page->setGeometry(window.host.rect());
        page->show();
        widget_helpers::settle();
        QCOMPARE(page->isWide(), width > 550);
        // The grid exists even with no cards, so its count can be read in every row.
        QVERIFY(page->content()->grid());
        QCOMPARE(page->content()->grid()->cards().size(), cards);
        // The invitation to attach a unit shows only while none is connected; a unit without
        // channels already removes it.
        QCOMPARE(page->findChildren<NoBoxInWarmhouseElement *>().size(), unit == 0 ? 1 : 0);
        if (unit == 2)
            QCOMPARE(page->content()->grid()->cards().first()->title(), QStringLiteral("Grow lights"));
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR") && unit != 1)
            widget_helpers::grabPng(window.host, QStringLiteral("equipment-%1-%2x800").arg(unit ? "unit" : "no-unit").arg(width));
    }

    // Channels that change keep the cards of the names that stay (in the new order) and the
    // unit's block above them, in both layouts.
    void cardsFollowTheChannels_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 500;
    }

    void cardsFollowTheChannels()
    {
        QFETCH(int, width);
        AutomationWindow window(QSize(width, 800));
        auto *inner = ControllerRegistry::instance().put(std::make_unique<InnerGrowingAreaPageController>());
        inner->currentGrowingAreaModel = GrowingAreaModel::fromJson(jsonOf(growingAreaReply));
        inner->controlUnits().connectedControlUnit = ControlUnit{.mac = "A4:CF", .status = ControlUnitStatus::online};
        inner->controlUnits().availableEquipmentChannels =
            QList<AvailableControlUnitChannel>{{"d1", "Grow lights"}, {"d2", "Drip irrigation line"}, {"d3", "Heater"}};
        auto *page = new EquipmentPage(*inner, &window.host);
        page->setGeometry(window.host.rect());
        page->show();
        widget_helpers::settle();
        // Goes through the grid's present cards at each call, so after a change it returns what is
        // shown then, or null for a name that is gone.
        const auto cardOf = [page](const QString &title) -> EquipmentCard * {
            for (EquipmentCard *card : page->content()->grid()->cards())
                if (card->title() == title)
                    return card;
            return nullptr;
        };
        // A QPointer becomes null when its widget is destroyed. That lets the test tell a card
        // that was kept from a new one with the same title, and see that the heater's card was
        // really deleted.
        const QPointer<EquipmentCard> lights = cardOf("Grow lights");
        const QPointer<EquipmentCard> drip = cardOf("Drip irrigation line");
        const QPointer<EquipmentCard> heater = cardOf("Heater");
        // The block is looked up only in the wide layout; in the narrow one the pointer stays null
        // and its checks are passed over.
        const QPointer<QWidget> block = width > 550 ? page->findChild<BoxInWarmhouseElementWeb *>() : nullptr;
        QVERIFY(lights && drip && heater);
        QVERIFY(width <= 550 || block);

        // One change covers three cases: the heater goes, the fan is new, and the two that stay
        // swap places.
        inner->controlUnits().availableEquipmentChannels =
            QList<AvailableControlUnitChannel>{{"d2", "Drip irrigation line"}, {"d4", "Fan"}, {"d1", "Grow lights"}};
        widget_helpers::settle();
        QStringList titles;
        for (EquipmentCard *card : page->content()->grid()->cards())
            titles.append(card->title());
        QCOMPARE(titles, QStringList({"Drip irrigation line", "Fan", "Grow lights"}));
        // The same objects as before, not equal copies: cards are matched by name and moved to
        // their new places.
        QCOMPARE(cardOf("Grow lights"), lights.data());
        QCOMPARE(cardOf("Drip irrigation line"), drip.data());
        QVERIFY(!heater);
        // A card added later gets the size of those already there.
        QCOMPARE(cardOf("Fan")->size(), lights->size());
        // The order must show on screen too: the first two cards stand side by side on one line,
        // drip line before fan, in both layouts.
        QVERIFY(drip->x() < cardOf("Fan")->x() && drip->y() == cardOf("Fan")->y());
        // The block above the grid is the same widget as before, so a change of channels does not
        // rebuild it.
        if (width > 550)
            QCOMPARE(page->findChild<BoxInWarmhouseElementWeb *>(), block.data());
    }
};

ZELVANE_TEST_MAIN(EquipmentTest)

} // namespace equipment_test

#include "equipment_test.moc"
