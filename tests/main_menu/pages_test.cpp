/*
 * Drives the real main menu, code input and notification widgets against a fake backend and checks
 * what ends up on screen. A test queues the server's replies, starts the controller, pushes the
 * page through the navigator, lets the event loop settle and then searches the widget tree of the
 * host window. Most tests leave these steps to openMainMenu; those that need a failing or broken
 * reply, or no main menu, repeat them by hand. The fixture and the menu pointer are members, so
 * the fixture is dropped after every data row and must be made again before the next search.
 * Replies and preferences have to be in place before the controller starts, or the page loads
 * without them.
 */
#include "main_menu_fixture.h"
#include "platform/http/http_client.h"
#include "test_main.h"

#include "common/session/preferences.h"
#include "common/connectivity/network_status_getter.h"
#include "common/styles/app_theme.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/video/video_player_controller.h"
#include "main_menu/application/code_input_bottom_sheet_controller.h"
#include "main_menu/models/main_menu_video_guide.h"
#include "main_menu/presentation/code_input/code_input_page.h"
#include "main_menu/presentation/pages/main_menu_page.h"
#include "main_menu/presentation/side_menu/left_menu_body.h"
#include "main_menu/presentation/video_guides/main_menu_video_guides_section.h"
#include "main_menu/presentation/views/server_unavailable_state.h"
#include "main_menu/presentation/views/warmhouse_cards.h"
#include "main_menu/presentation/views/warmhouse_vertical_list.h"
#include "notification/application/notification_page_controller.h"
#include "notification/presentation/notifications_side_sheet_content.h"

#include <QApplication>
#include <QHash>
#include <QJsonDocument>
#include <QPointer>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace pages_test {

using namespace std::chrono_literals;

namespace {

// A player that never loads anything: the dialog is looked at, not the video.
class SilentPlayer final : public VideoPlayerController {
public:
    explicit SilentPlayer(QString address) : address(std::move(address)) {}
    void initialize() override {}
    void play() override {}
    void pause() override {}
    void seekTo(Duration) override {}
    // The default value is returned whatever was called before, so code that polls the player sees
    // no progress and no change of state.
    VideoPlayerValue value() const override { return {}; }
    // The view belongs to its parent like other Qt children. A plain child widget does not paint
    // its own palette background, so without setAutoFillBackground the black Window colour would
    // not show in the pictures.
    QWidget *createView(QWidget *parent) override
    {
        auto *view = new QWidget(parent);
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, Qt::black);
        view->setPalette(palette);
        return view;
    }
    QString address;
};

// Addresses handed to the player factory, in order of creation. The list lives as long as the
// process and cleanup does not touch it, so a test that reads it clears it first.
QStringList played;

// The role under test goes to farm alone; city keeps the admin role. The order matters: farm comes
// first and is the company whose areas are loaded at the start, and the tests tap index 1 to reach
// city.
QJsonArray twoCompanies(const QString &selectedRole)
{
    return {roleJson(selectedRole, "farm", "Green Valley Farm"), roleJson("admin", "city", "City Greens Cooperative Ltd")};
}

} // namespace

// Qt Test runs the private slots in the order they are declared and finds a test's rows by its
// name plus _data, so the two names must change together.
class MainMenuPagesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first row. English has to be set here because later tests compare
    // button labels as literal text, and the factory has to be installed before a guide is opened,
    // or the dialog would ask for another player.
    void initTestCase()
    {
        AppFonts::load();
        MainMenuFixture::useEnglish();
        VideoPlayerFactory::install([](const QString &address) {
            played << address;
            return std::make_unique<SilentPlayer>(address);
        });
    }
    void cleanupTestCase() { VideoPlayerFactory::install({}); }
    // Qt Test calls this after every row, also after a failed one. The online status is
    // process-wide and addCardAndButtonsByRole switches it off, so without the reset the tests
    // that follow would start offline. _menu is not cleared, so a test has to set it before using
    // it.
    void cleanup()
    {
        _fixture.reset();
        NetworkStatusGetter::setOnlineStatus(true);
    }

    void layoutsByWidth_data();
    void layoutsByWidth();
    void serverUnavailableState_data();
    void serverUnavailableState();
    void aListThatDidNotComeWholeShowsTheFailureState_data();
    void aListThatDidNotComeWholeShowsTheFailureState();
    void addCardAndButtonsByRole_data();
    void addCardAndButtonsByRole();
    void scrollingMarksTheAppBar();
    void aLongListBuildsOnlyTheCardsInView_data();
    void aLongListBuildsOnlyTheCardsInView();
    void theEndOfTwoHundredThousandAreasIsReached_data();
    void theEndOfTwoHundredThousandAreasIsReached();
    void guidesOpenTheirVideo();
    void drawerOpensOnNarrowWindows();
    void codePage();
    void notificationsOpenByWidth_data();
    void notificationsOpenByWidth();

private:
    // Sets up replies and preferences, starts the controller, shows the page and waits for the
    // load to end. Returns the page found under the host, or null if none was made, which callers
    // that need it check first.
    MainMenuPage *openMainMenu(QSize window, const QJsonArray &roles, const QStringList &areas,
                               const QStringList &viewedGuides = {})
    {
        _fixture = std::make_unique<MainMenuFixture>(true, window);
        // Written even when the list is empty, and before the page exists, so the guides' order
        // comes from this argument. layoutsByWidth passes "start" and then expects that guide
        // last.
        Preferences::setStringList(MainMenuVideoGuides::viewedKey, viewedGuides);
        auto &server = _fixture->backend.backend;
        server.on("GET", mePath, FakeReply::json(200, meJson(roles)));
        const QJsonObject body = areasJson(areas);
        // Both companies answer with the same areas, so a test may switch from farm to city
        // without setting up another reply.
        for (const char *company : {"farm", "city"})
            server.on("GET", areasPath(company), FakeReply::json(200, body));
        _menu = _fixture->startMainMenu();
        // A local copy lets the lambdas capture the controller itself instead of this, so they do
        // not depend on the member's later value.
        MainMenuController *menu = _menu;
        _fixture->navigator.toPage({.name = QStringLiteral("/mainMenuPage"),
                                    .page = [menu] { return new MainMenuPage(*menu); },
                                    .transition = RouteTransition::None});
        widget_helpers::settle();
        // The end of loading is not yet the end of the page's work: qWait keeps the event loop
        // running for another 50 ms, and the last settle takes in what those events changed.
        MainMenuFixture::waitUntil([menu] { return !menu->isLoading.value(); });
        QTest::qWait(50);
        widget_helpers::settle();
        return _fixture->host.findChild<MainMenuPage *>();
    }

    // Gives the first match that is not hidden below the host, or null. isVisibleTo asks about the
    // widgets between the two, so the result does not depend on the host being on screen. It knows
    // nothing of clipping either: a card scrolled out of the viewport still counts as shown.
    template<typename T>
    T *shown() const
    {
        for (T *widget : _fixture->host.findChildren<T *>())
            if (widget->isVisibleTo(&_fixture->host))
                return widget;
        return nullptr;
    }

    // The same test as in shown, for each match. Nothing found gives an empty list, so a caller
    // can count without a null check.
    template<typename T>
    QList<T *> allShown() const
    {
        QList<T *> result;
        for (T *widget : _fixture->host.findChildren<T *>())
            if (widget->isVisibleTo(&_fixture->host))
                result << widget;
        return result;
    }

    // Made anew for each row and released in cleanup; the host, navigator and fake backend used by
    // the helpers are reached through it.
    std::unique_ptr<MainMenuFixture> _fixture;
    // Not owned here. It comes from the fixture's startMainMenu and is replaced each time a test
    // starts the main menu.
    MainMenuController *_menu = nullptr;
};

void MainMenuPagesTest::layoutsByWidth_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("sideMenuWidth");
    QTest::addColumn<int>("cardWidth"); // 0: full width

    // The menu takes 290 of 1280 pixels and leaves 990, room for two cards of 335 but not for
    // three, which need 1005. At 800 the compact menu leaves 680; two cards of 335 would take 670
    // of it and leave 10 for the margins and the gap.
    QTest::newRow("1280x800") << QSize(1280, 800) << true << 290 << 335;
    // 800 wide: two columns of 303 fit beside the compact menu, so the 335 cards shrink.
    QTest::newRow("800x800") << QSize(800, 800) << true << 120 << 303;
    // Below the limit there is no side menu, so its 0 is never compared, while the 0 for the card
    // selects the check for a full-width card.
    QTest::newRow("500x800") << QSize(500, 800) << false << 0 << 0;
}

void MainMenuPagesTest::layoutsByWidth()
{
    QFETCH(QSize, window);
    QFETCH(bool, wide);
    QFETCH(int, sideMenuWidth);
    QFETCH(int, cardWidth);
    auto *page = openMainMenu(window, twoCompanies("owner"), {"Greenhouse No. 1", "Strawberry tunnel", "Seedlings"},
                              {QStringLiteral("start")});
    QVERIFY(page);

    // The cast yields null for another layout class, so a single comparison covers both
    // directions: the wide layout where it is expected and its absence where it is not.
    QCOMPARE(qobject_cast<MainMenuWebLayout *>(page->currentLayout()) != nullptr, wide);
    if (wide)
        QCOMPARE(shown<SideMenu>()->width(), sideMenuWidth);
    const auto cards = allShown<WarmhouseCard>();
    QCOMPARE(cards.size(), 3);
    if (cardWidth)
        QCOMPARE(cards.first()->width(), cardWidth);
    else
        QVERIFY(cards.first()->width() > 400);
    QVERIFY(shown<WarmhouseAddCard>());
    // The accent is kept for a company without areas; with three areas present the add card has to
    // be the quiet one.
    QVERIFY(!shown<WarmhouseAddCard>()->isAccent());
    QCOMPARE(shown<MainMenuVideoGuidesSection>()->cards().size(), 6);
    // "start" was stored as viewed before the page was built, and viewed guides go behind the
    // unseen ones.
    QCOMPARE(shown<MainMenuVideoGuidesSection>()->cards().last()->guideId(), QStringLiteral("start"));
    // The guide cards follow the window the row stands in, as the layouts do.
    QCOMPARE(shown<MainMenuVideoGuidesSection>()->cards().first()->height(), wide ? 124 : 82);

    widget_helpers::grabPng(_fixture->host, QStringLiteral("main-menu-%1x%2").arg(window.width()).arg(window.height()));

    // Another company's areas replace the cards; the guides above them stand as they were.
    const QPointer<MainMenuVideoGuidesSection> guides = shown<MainMenuVideoGuidesSection>();
    // The new list is assigned to the controller directly, so the check covers the page's reaction
    // to a changed value, with no request in between.
    SimpleGrowingAreaModel other;
    other.id = QStringLiteral("other-area");
    other.name = QStringLiteral("Cucumber house");
    _menu->growingAreas = QList<SimpleGrowingAreaModel>{other};
    widget_helpers::settle();
    // guides is a QPointer and turns null when its widget is destroyed. A section that was built
    // again therefore fails here even if the new one happened to get the old address.
    QCOMPARE(shown<MainMenuVideoGuidesSection>(), guides.data());
    const auto switched = allShown<WarmhouseCard>();
    QCOMPARE(switched.size(), 1);
    QCOMPARE(switched.first()->nameText()->text(), QStringLiteral("Cucumber house"));
    if (cardWidth)
        QCOMPARE(switched.first()->width(), cardWidth);
    else // as wide as the column, now without a scroll bar
        QCOMPARE(switched.first()->width(), shown<WarmhouseVerticalList>()->width() - 2 * 20);
    QVERIFY(shown<WarmhouseAddCard>());

    // Crossing 600 pixels of width swaps the layouts.
    _fixture->host.resize(wide ? QSize(560, 800) : QSize(900, 800));
    widget_helpers::settle();
    // The same page object now has to hold the other kind of layout: the 500 row grows to 900 and
    // turns wide, the 1280 and 800 rows shrink to 560 and turn narrow.
    QCOMPARE(qobject_cast<MainMenuWebLayout *>(page->currentLayout()) != nullptr, !wide);
}

void MainMenuPagesTest::serverUnavailableState_data()
{
    QTest::addColumn<FakeReply>("areasReply");
    // Here the status alone is the failure. The other row answers 200 with a body one byte above
    // the limit, so both ways of failing have to lead to the same state.
    QTest::newRow("a failing server") << FakeReply::empty(500);
    // A list larger than any farm's is refused before it is read; reading it would hold the
    // application for minutes.
    QTest::newRow("a reply over the size limit")
        << FakeReply::raw(200, QByteArray(HttpClientOptions::defaultMaxReplyBytes + 1, ' '), "application/json");
}

void MainMenuPagesTest::serverUnavailableState()
{
    QFETCH(FakeReply, areasReply);
    _fixture = std::make_unique<MainMenuFixture>(true, QSize(1280, 800));
    // Two replies for two successive requests: the roles arrive at the start, and the retry from
    // the update button meets a 500. A successful first reply is needed, or there would be no
    // companies to tap.
    _fixture->backend.backend.on("GET", mePath, QList<FakeReply>{FakeReply::json(200, meJson(twoCompanies("owner"))),
                                                                 FakeReply::empty(500)});
    // Areas are set up for farm alone. The tap on city further down must not start a load, so city
    // needs no reply.
    _fixture->backend.backend.on("GET", areasPath("farm"), areasReply);
    _menu = _fixture->startMainMenu();
    MainMenuController *menu = _menu;
    _fixture->navigator.toPage({.name = QStringLiteral("/mainMenuPage"), .page = [menu] { return new MainMenuPage(*menu); },
                                .transition = RouteTransition::None});
    widget_helpers::settle();
    QVERIFY(menu->isServerUnavailable.value());
    auto *state = shown<ServerUnavailableState>();
    QVERIFY(state);
    // Companies stop reacting, the add entry and the buttons become skeletons.
    QVERIFY(shown<LeftMenuBody>()->buttons().isEmpty());
    // The version is read before the tap and compared after it, which would also catch a selection
    // that began and was then undone. The card at index 1 is city, the one not selected, so in a
    // working menu this tap would switch.
    const int version = menu->companySelectionVersion();
    tap(shown<LeftMenuBody>()->companyCards().at(1));
    QCOMPARE(menu->companySelectionVersion(), version);
    if (areasReply.status == 500)
        widget_helpers::grabPng(_fixture->host, QStringLiteral("main-menu-server-unavailable-1280x800"));

    // The update button tries again at once.
    const int before = _fixture->requestsTo("GET", mePath);
    tap(state->updateButton());
    // Counted from the value before the tap, since the start has already asked for the roles.
    // Waiting for exactly one more request tells the button's own request from those earlier ones.
    QVERIFY(MainMenuFixture::waitUntil([&] { return _fixture->requestsTo("GET", mePath) == before + 1; }));
    // The retry ends in a 500 as well, and loading has to finish all the same, or the page would
    // stay in its waiting state.
    QVERIFY(MainMenuFixture::waitUntil([&] { return !menu->isLoading.value(); }));
}

void MainMenuPagesTest::aListThatDidNotComeWholeShowsTheFailureState_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<FakeReply>("areasReply");
    QTest::addColumn<bool>("failure");

    // A list that would be read if the size limit let it through: one area whose name is
    // larger than the limit.
    const QByteArray name(HttpClientOptions::defaultMaxReplyBytes, 'a');
    // The name alone is as long as the limit, so the text around it takes the body over. The body
    // is well-formed JSON with one area, so a card would appear if the limit were not applied.
    const QByteArray over = R"({"growing_areas":[{"id":"huge","name":")" + name + R"("}]})";
    const QByteArray list = QJsonDocument(areasJson({"a1", "a2", "a3", "a4", "a5", "a6"})).toJson(QJsonDocument::Compact);
    // Sends the bytes exactly as given, which lets the rows below split or cut the body at a
    // chosen place.
    const auto json = [](const QByteArray &body) { return FakeReply::raw(200, body, "application/json"); };
    for (const QSize window : {QSize(1280, 800), QSize(500, 800)}) {
        const QByteArray size = QByteArray::number(window.width()) + 'x' + QByteArray::number(window.height());
        // The control row: a complete reply with no areas is a success. Without it, a page that
        // showed the failure state for every list lacking cards would pass.
        QTest::addRow("an empty list, %s", size.constData()) << window << FakeReply::json(200, areasJson({})) << false;
        // 1 << 20 is 1,048,576 bytes. This row and the next send the same body in different
        // portions, so the refusal must not depend on how the data is split on its way.
        QTest::addRow("over the limit in 1 MiB chunks at once, %s", size.constData())
            << window << json(over).inChunks(1 << 20) << true;
        QTest::addRow("over the limit in chunks of 64 KiB, %s", size.constData())
            << window << json(over).inChunks(64 * 1024, 1ms) << true;
        // Half of a valid list of six areas. The areas that did arrive must not be shown as if
        // they were the whole list.
        QTest::addRow("cut off, with its length, %s", size.constData())
            << window << json(list).cutOffAfter(list.size() / 2) << true;
        QTest::addRow("cut off, in chunks, %s", size.constData())
            << window << json(list).inChunks(16).cutOffAfter(list.size() / 2) << true;
    }
}

// Whatever part of the list came, a list that did not come whole is a failure to load, never
// a company without areas: the failure state with its update button, not the empty list.
void MainMenuPagesTest::aListThatDidNotComeWholeShowsTheFailureState()
{
    QFETCH(QSize, window);
    QFETCH(FakeReply, areasReply);
    QFETCH(bool, failure);
    _fixture = std::make_unique<MainMenuFixture>(true, window);
    _fixture->backend.backend.on("GET", mePath, FakeReply::json(200, meJson(twoCompanies("owner"))));
    _fixture->backend.backend.on("GET", areasPath("farm"), areasReply);
    _menu = _fixture->startMainMenu();
    MainMenuController *menu = _menu;
    _fixture->navigator.toPage({.name = QStringLiteral("/mainMenuPage"), .page = [menu] { return new MainMenuPage(*menu); },
                                .transition = RouteTransition::None});
    // Waits for the request first and for the end of loading second. If isLoading were still false
    // before the request went out, the second wait alone would end at once and the checks would
    // look at a page that had loaded nothing.
    QVERIFY(MainMenuFixture::waitUntil([&] { return _fixture->requestsTo("GET", areasPath("farm")) > 0; }));
    QVERIFY(MainMenuFixture::waitUntil([&] { return !menu->isLoading.value(); }));
    widget_helpers::settle();

    // The controller's flag and the widget on screen are checked separately, so a right flag with
    // a wrong view still fails.
    QCOMPARE(menu->isServerUnavailable.value(), failure);
    QCOMPARE(shown<ServerUnavailableState>() != nullptr, failure);
    QVERIFY(allShown<WarmhouseCard>().isEmpty());
    // The owner of an empty company gets the add card, and in the accent form because there are no
    // areas. In the failure state it has to be absent, hence the null check before isAccent.
    auto *add = shown<WarmhouseAddCard>();
    QCOMPARE(add != nullptr, !failure);
    if (add)
        QVERIFY(add->isAccent());
    // One picture per window size is enough, so the other rows skip it. The text has to match the
    // start of the row name given in the data function.
    const QByteArray tag = QTest::currentDataTag();
    if (tag.startsWith("over the limit in 1 MiB"))
        widget_helpers::grabPng(_fixture->host, QStringLiteral("main-menu-refused-list-%1x%2").arg(window.width()).arg(window.height()));
}

void MainMenuPagesTest::addCardAndButtonsByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<int>("addCard"); // 0 none, 1 quiet, 2 accent
    QTest::addColumn<QStringList>("buttons");

    // The lists hold the labels in the order of the buttons, so a button that moves fails the test
    // just as a missing one does.
    const QStringList manager{"Profile", "Employees", "Add employee", "Organization setup", "Support chat"};
    const QStringList limited{"Profile", "Support chat", "Leave organization"};
    QTest::newRow("owner without areas: accent") << "owner" << QStringList{} << 2 << manager;
    // The role is written "Admin" here and "EXPERT" below on purpose: the role text has to be
    // recognised whatever its letter case.
    QTest::newRow("admin with areas: quiet") << "Admin" << QStringList{"a"} << 1 << manager;
    QTest::newRow("employee: no add card") << "employee" << QStringList{} << 0 << limited;
    QTest::newRow("expert in capitals: no add card") << "EXPERT" << QStringList{"a"} << 0 << limited;
}

void MainMenuPagesTest::addCardAndButtonsByRole()
{
    QFETCH(QString, role);
    QFETCH(QStringList, areas);
    QFETCH(int, addCard);
    QFETCH(QStringList, buttons);
    openMainMenu(QSize(1280, 800), twoCompanies(role), areas);

    auto *add = shown<WarmhouseAddCard>();
    // Folds presence and accent into one number: no card is 0, a quiet card 1, an accent card 2.
    // An owner without areas gives 2, an employee 0.
    QCOMPARE(add ? (add->isAccent() ? 2 : 1) : 0, addCard);
    QStringList labels;
    for (SideMenuButton *button : shown<LeftMenuBody>()->buttons())
        labels << button->label();
    QCOMPARE(labels, buttons);
    if (role == u"owner")
        widget_helpers::grabPng(_fixture->host, QStringLiteral("main-menu-empty-1280x800"));

    // Offline, nobody gets the add card.
    NetworkStatusGetter::isOnline() = false;
    widget_helpers::settle();
    QVERIFY(!shown<WarmhouseAddCard>());
}

void MainMenuPagesTest::scrollingMarksTheAppBar()
{
    // Eight cards of 230 pixels in a single column make at least 1840, well over the window's 800,
    // so the list is certain to scroll.
    QStringList many;
    for (int i = 0; i < 8; ++i)
        many << QStringLiteral("Area %1").arg(i);
    openMainMenu(QSize(500, 800), twoCompanies("owner"), many);
    auto *list = shown<WarmhouseVerticalList>();
    QScrollBar *bar = list->scrollArea()->verticalScrollBar();
    // Without a scroll range setValue(40) would be clamped to 0, and the next check would fail for
    // a reason that has nothing to do with the app bar.
    QVERIFY(bar->maximum() > 0);
    bar->setValue(40);
    // Read straight after setValue with no settle between, so the flag has to follow the scroll
    // bar's signal directly and not in a later event.
    QVERIFY(_menu->isWarmhouseListScrolled.value());
    bar->setValue(0);
    QVERIFY(!_menu->isWarmhouseListScrolled.value());
}

void MainMenuPagesTest::aLongListBuildsOnlyTheCardsInView_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1280x800, grid") << QSize(1280, 800);
    QTest::newRow("500x800, column") << QSize(500, 800);
}

// A farm of many areas: the cards in view (and a few rows beyond) are built, the others as
// they scroll into reach; each card built late opens its own area, and the add card ends the
// list.
void MainMenuPagesTest::aLongListBuildsOnlyTheCardsInView()
{
    QFETCH(QSize, window);
    QStringList many;
    for (int i = 0; i < 600; ++i)
        many << QStringLiteral("a%1").arg(i);
    openMainMenu(window, twoCompanies("owner"), many);
    QCOMPARE(_menu->growingAreas.value().size(), 600);
    // Counts every card widget that exists under the host, hidden ones included, unlike allShown.
    // Cards that were built and merely hidden would still push the number up.
    const auto built = [this] { return _fixture->host.findChildren<WarmhouseCard *>().size(); };
    QVERIFY(built() > 0);
    // Cards are 230 pixels high, so an 800 pixel window holds about four rows, eight cards in two
    // columns. 40 leaves room for the rows built ahead and is still far below 600.
    QVERIFY2(built() < 40, qPrintable(QString::number(built())));
    QVERIFY(!shown<WarmhouseAddCard>());

    QScrollBar *bar = shown<WarmhouseVerticalList>()->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    widget_helpers::settle();
    // The jump to the end passes almost the whole list. The limit holds here too, so cards left
    // behind may not pile up.
    QVERIFY(built() < 40);
    QVERIFY(shown<WarmhouseAddCard>());
    WarmhouseCard *last = nullptr;
    // Looks the card up by its area id and not by its place in the list, since the order of child
    // widgets need not be the order of the areas.
    for (WarmhouseCard *card : allShown<WarmhouseCard>())
        if (card->growingAreaId() == u"a599")
            last = card;
    QVERIFY(last);
    QCOMPARE(last->nameText()->text(), QStringLiteral("Area a599"));
    const QRect inView = shown<WarmhouseVerticalList>()->scrollArea()->viewport()->rect();
    // shown does not notice clipping, so the card's rectangle is moved into viewport coordinates.
    // contains demands the whole card, and one cut off at the edge fails.
    QVERIFY(inView.contains(QRect(last->mapTo(shown<WarmhouseVerticalList>()->scrollArea()->viewport(), QPoint()), last->size())));
    widget_helpers::grabPng(_fixture->host, QStringLiteral("main-menu-600-areas-end-%1x%2").arg(window.width()).arg(window.height()));

    tap(last);
    QVERIFY(MainMenuFixture::waitUntil([this] { return _fixture->navigator.currentRoute() == u"/innerPage"; }));
    // The opened page has to receive the id of this very card, which shows that a card built late
    // carries its own area and not that of an earlier one.
    QCOMPARE(_fixture->navigator.arguments().value(QStringLiteral("simple_growing_area_model_id")).toString(), QStringLiteral("a599"));
}

void MainMenuPagesTest::theEndOfTwoHundredThousandAreasIsReached_data()
{
    aLongListBuildsOnlyTheCardsInView_data();
}

// More cards than a widget can be tall (Qt's largest height is 16,777,215 px, the column of
// 200,000 is 50 million): the rows are only a scroll range, so the last card is reached and
// no widget grows to the list's height.
void MainMenuPagesTest::theEndOfTwoHundredThousandAreasIsReached()
{
    QFETCH(QSize, window);
    // Opens with a single area and then sets the long list on the controller, so no reply has to
    // carry 200,000 areas past the size limit.
    openMainMenu(window, twoCompanies("owner"), {"a"});
    QList<SimpleGrowingAreaModel> areas;
    areas.reserve(200'000);
    for (int i = 0; i < 200'000; ++i) {
        SimpleGrowingAreaModel area;
        area.id = QStringLiteral("b%1").arg(i);
        area.name = QStringLiteral("Area b%1").arg(i);
        areas.append(area);
    }
    _menu->growingAreas = areas;
    widget_helpers::settle();

    QAbstractScrollArea *scroll = shown<WarmhouseVerticalList>()->scrollArea();
    QScrollBar *bar = scroll->verticalScrollBar();
    // The grid needs this as much as the column: two cards a row still make 100,000 rows, and at
    // 230 pixels each that is 23 million, above Qt's largest widget height. The scroll bar counts
    // in int and has room for it.
    bar->setValue(bar->maximum());
    widget_helpers::settle();
    WarmhouseCard *last = nullptr;
    for (WarmhouseCard *card : allShown<WarmhouseCard>())
        if (card->growingAreaId() == u"b199999")
            last = card;
    QVERIFY(last);
    QVERIFY(scroll->viewport()->rect().contains(QRect(last->mapTo(scroll->viewport(), QPoint()), last->size())));
    QVERIFY(shown<WarmhouseAddCard>());
    QVERIFY(allShown<WarmhouseCard>().size() < 40);
    // The search goes through every level below the list, including what the scroll area holds.
    // With a window of 800 the limit is 3200 pixels, and the class name in the message tells which
    // widget outgrew it.
    for (const QWidget *widget : shown<WarmhouseVerticalList>()->findChildren<QWidget *>())
        QVERIFY2(widget->height() <= 4 * window.height(), widget->metaObject()->className());
}

void MainMenuPagesTest::guidesOpenTheirVideo()
{
    openMainMenu(QSize(1280, 800), twoCompanies("owner"), {"a"});
    played.clear();
    auto *section = shown<MainMenuVideoGuidesSection>();
    VideoGuideCard *indicators = nullptr;
    // The cards are remembered before the tap. As QPointers they turn null when a card is deleted,
    // so the comparisons below notice a card that was replaced by an equal one.
    QHash<QString, QPointer<VideoGuideCard>> made;
    for (VideoGuideCard *card : section->cards()) {
        made.insert(card->guideId(), card);
        if (card->guideId() == u"indicators")
            indicators = card;
    }
    tap(indicators);
    QVERIFY(MainMenuFixture::waitUntil([] { return !played.isEmpty(); }));
    // The address has already been through the guide's rules by the time the factory sees it, so
    // the playback parameters must be part of it.
    QVERIFY(played.first().contains(u"autoplay=1"));
    auto *dialog = shown<VideoGuideDialog>();
    QVERIFY(dialog);
    // openMainMenu stored an empty list, so the guide just tapped is the single one viewed.
    QCOMPARE(section->viewedGuideIds(), QStringList{"indicators"});
    // The seen guide's own card moved to the end and shows it seen; no card was made again.
    QCOMPARE(section->cards().size(), made.size());
    QCOMPARE(section->cards().last(), made.value(QStringLiteral("indicators")).data());
    QVERIFY(section->cards().last()->isViewed());
    for (VideoGuideCard *card : section->cards())
        QCOMPARE(card, made.value(card->guideId()).data());
    widget_helpers::grabPng(_fixture->host, QStringLiteral("main-menu-guide-dialog-1280x800"));

    // The key goes to the dialog itself, so the check does not depend on which widget has the
    // focus.
    QTest::keyClick(dialog, Qt::Key_Escape);
    widget_helpers::settle();
    QVERIFY(!shown<VideoGuideDialog>());
}

void MainMenuPagesTest::drawerOpensOnNarrowWindows()
{
    auto *page = openMainMenu(QSize(500, 800), twoCompanies("employee"), {"a"});
    // The drawer belongs to the narrow layout. The cast gives null for the wide one, and the check
    // after it stops the test before the pointer is used.
    auto *layout = qobject_cast<MainMenuLayout *>(page->currentLayout());
    QVERIFY(layout);
    QVERIFY(!layout->isDrawerOpen());
    _menu->openDrawer();
    widget_helpers::settle();
    QVERIFY(layout->isDrawerOpen());
    QCOMPARE(layout->drawerBody()->companyCards().size(), 2);
    widget_helpers::grabPng(_fixture->host, QStringLiteral("main-menu-drawer-500x800"));
    // A tap on a company switches and closes the drawer.
    tap(layout->drawerBody()->companyCards().at(1));
    // Switching loads city's areas, for which openMainMenu has set up a reply. Both results are
    // waited for, since neither has to be there when tap returns.
    QVERIFY(MainMenuFixture::waitUntil([&] { return _menu->selectedCompanyId() == u"city"; }));
    QVERIFY(MainMenuFixture::waitUntil([&] { return !layout->isDrawerOpen(); }));
}

void MainMenuPagesTest::notificationsOpenByWidth_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("inSideSheet");
    QTest::newRow("wide: the side sheet") << QSize(1280, 800) << true;
    QTest::newRow("narrow: the page") << QSize(500, 800) << false;
}

void MainMenuPagesTest::notificationsOpenByWidth()
{
    QFETCH(QSize, window);
    QFETCH(bool, inSideSheet);
    openMainMenu(window, twoCompanies("owner"), {"a"});
    _menu->toNotificationPage();
    if (inSideSheet) {
        // QTRY_VERIFY keeps the event loop running and asks again until the sheet is open or its
        // time is up. The narrow branch compares at once, so there the route has to change within
        // the call.
        QTRY_VERIFY(isSideSheetOpen());
        // The controller has to be registered while the sheet is open, although no notification
        // route was entered: the route stays on the main menu.
        QVERIFY(MainMenuFixture::registry().isRegistered<NotificationPageController>());
        QVERIFY(_fixture->host.findChild<NotificationsSideSheetContent *>());
        QCOMPARE(_fixture->navigator.currentRoute(), QStringLiteral("/mainMenuPage"));
        _menu->toNotificationPage(); // already open: no second sheet
        widget_helpers::settle();
        // The settle before this gives a second sheet time to appear. Counting at once could miss
        // it.
        QCOMPARE(_fixture->host.findChildren<NotificationsSideSheetContent *>().size(), 1);
    } else {
        QCOMPARE(_fixture->navigator.currentRoute(), QStringLiteral("/notificationPage"));
        QVERIFY(!isSideSheetOpen());
    }
}

void MainMenuPagesTest::codePage()
{
    _fixture = std::make_unique<MainMenuFixture>(true, QSize(1280, 800));
    RetryOptions once;
    // One attempt keeps a failed request from being repeated, so no retry runs on while the page
    // is checked.
    once.maxAttempts = 1;
    // The registry takes ownership and returns a plain pointer. The page keeps working on that
    // controller by reference, so it has to stay registered as long as the page is open.
    auto *controller = MainMenuFixture::registry().put(std::make_unique<CodeInputBottomSheetController>(
        AuthPageAction::changeEmail, QStringLiteral("new.address@example.com"), once));
    _fixture->navigator.toPage({.name = QStringLiteral("/codeInputPage"),
                                .page = [controller] { return new CodeInputPage(*controller); },
                                .transition = RouteTransition::None});
    widget_helpers::settle();
    auto *page = shown<CodeInputPage>();
    QVERIFY(page);
    tap(page->field());
    QTest::keyClicks(page->field()->input(), QStringLiteral("4x2"));
    widget_helpers::settle();
    // The letter is dropped and the digits around it close up: "4x2" becomes "42". The
    // controller's value is compared, so the filtering has reached past the input field.
    QCOMPARE(controller->code.value(), QStringLiteral("42"));
    // Two digits are not a complete code, so the button must not be active yet.
    QVERIFY(!page->nextButton()->isActive());
    widget_helpers::grabPng(_fixture->host, QStringLiteral("code-page-1280x800"));
}

// The class is declared in a source file, so the code moc generates for it has to be included
// below the class, as the last line does.
ZELVANE_TEST_MAIN(MainMenuPagesTest)

} // namespace pages_test

#include "pages_test.moc"
