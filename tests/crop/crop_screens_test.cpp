/*
 * Drives the crop planting pages through their widgets and controllers against a fake backend, and
 * checks placement rules on static functions that need no window. A page test first rebuilds the
 * shared fixture, which also empties the process-wide hooks, then installs its hooks and backend
 * replies, and only then navigates, so the page finds them when it loads. Input goes in as key
 * clicks, scrolling or direct controller calls. The checks read back widget state, controller
 * values, the navigation stack and the requests recorded by the backend.
 */
#include "tech_maps_fixture.h"
#include "async_test.h"
#include "test_main.h"

#include "common/widgets/containers/tap_area.h"

#include "common/widgets/buttons/add_crop_button.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/text_fields/input_field.h"
#include "crop/application/crop_flow_arguments.h"
#include "crop/application/kinds_search_controller.h"
#include "crop/application/section_name_page_controller.h"
#include "crop/crop_hooks.h"
#include "crop/presentation/crop_widgets.h"
#include "crop/presentation/section_name_page.h"
#include "crop/presentation/select_crop_page.h"
#include "crop/presentation/select_tech_map_page.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace crop_screens_test {

namespace {

// Serves both to register the fake reply and to count the recorded requests, so the stub and the
// checks cannot drift apart.
const QString varietiesPath = QStringLiteral("/farm/api/v1/varieties");
const QString selectionPath = QStringLiteral("/farm/api/v1/techmaps/selection");

// The ids continue from the offset: offset 0 with count 20 gives v0 to v19. A count of 0 gives an
// empty array, which is how the tests say that there are no further varieties.
QJsonArray varietyPage(int offset, int count)
{
    QJsonArray list;
    for (int i = offset; i < offset + count; ++i)
        list.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("v") + QString::number(i)},
                                {QStringLiteral("title"), QStringLiteral("Tomato variety ") + QString::number(i)},
                                {QStringLiteral("crop_id"), QStringLiteral("tomato")}});
    return list;
}

// Packs the arguments into the map form that the navigator takes. The search page is opened
// without a variety, the page of maps with one, and the growing area is a1 in both cases.
QVariantMap flow(std::optional<VarietyModel> variety = std::nullopt)
{
    GrowingAreaModel area;
    area.id = QStringLiteral("a1");
    CropFlowArguments arguments;
    arguments.navigationType = WarmhouseNavigation::fromInnerPage;
    arguments.growingArea = area;
    arguments.variety = std::move(variety);
    return arguments.toMap();
}

} // namespace

// The planting pages as the grower sees them, at both widths.
class CropScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TechMapsFixture> _fx;

    // Call this before installing hooks or replies: it clears the hooks and replaces the backend.
    // The old fixture is destroyed first, because assigning the new one directly would build it
    // while the old one still exists.
    void open(QSize size)
    {
        _fx.reset();
        CropHooks::installed() = {};
        _fx = std::make_unique<TechMapsFixture>(size);
        _fx->backend.signIn(secret("access"), secret("refresh"));
    }

    // Returns null when the page does not appear in time, so callers check the result before using
    // it. A QVERIFY cannot stand here, since it returns without a value.
    template<typename Page>
    Page *shownPage(const QString &route, const QVariantMap &arguments)
    {
        _fx->navigator->toNamed(route, arguments);
        if (!_fx->waitFor([this] { return _fx->host.findChild<Page *>() != nullptr; }))
            return nullptr;
        widget_helpers::settle();
        QTest::qWait(350);
        // The page is looked up again after the wait instead of keeping the pointer from the first
        // search, so the caller gets the page present once the event loop has run for 350 ms.
        return _fx->host.findChild<Page *>();
    }

    // Leaves the search page open with "Tom" typed and twenty varieties loaded, or returns null if
    // the page or its results did not come. The window size decides whether the results are in the
    // dropdown or inline.
    SelectCropPage *searchWithResults(QSize size)
    {
        open(size);
        // The reply is computed per request: offset 0 gets twenty varieties and any other offset
        // gets an empty page. Loading more thus succeeds without adding a row.
        _fx->backend.backend.on("GET", varietiesPath, [](const RecordedRequest &request) {
            const int offset = request.queryValue(QStringLiteral("offset")).toInt();
            return reply(200, varietyPage(offset, offset == 0 ? 20 : 0));
        });
        auto *page = shownPage<SelectCropPage>(QStringLiteral("/searchCrops"), flow());
        if (!page)
            return nullptr;
        QTest::keyClicks(page->searchField()->editor(), QStringLiteral("Tom"));
        _fx->advance(std::chrono::milliseconds(710));
        auto *search = ControllerRegistry::instance().find<KindsSearchController>();
        // Waits for the controller's list and not for the request, so the reply has been taken in
        // before a test counts rows.
        if (!_fx->waitFor([search] { return search->varieties.value().size() == 20; }))
            return nullptr;
        widget_helpers::settle();
        QTest::qWait(50);
        return page;
    }

private slots:
    // Qt Test calls this after each data row, also when the row failed. Hooks left installed would
    // otherwise reach the next test, since they belong to the process and not to the fixture.
    void cleanup()
    {
        _fx.reset();
        CropHooks::installed() = {};
    }

    void dropdownPlacement_data()
    {
        QTest::addColumn<QRect>("field");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("list");
        // The list is inset 40 px on both sides of the field and starts 8 px below it: x is 365 +
        // 40 = 405, the width 510 - 80 = 430, and y is 200 + 44 + 8 = 252.
        QTest::newRow("centred card") << QRect(365, 200, 510, 44) << QSize(1280, 800) << QRect(405, 252, 430, 243);
        // With the plain inset the list would start at 940 and end at 1460, beyond the window. It
        // is moved left to end 8 px before the edge: 1000 - 520 - 8 = 472.
        QTest::newRow("near the right edge") << QRect(900, 100, 600, 44) << QSize(1000, 800) << QRect(472, 152, 520, 243);
        // Below the field would be 790 + 44 + 8 = 842, so the top is held at 800 - 8 = 792. The
        // height stays 243: only the top is kept inside the window, not the whole list.
        QTest::newRow("field lower than the window") << QRect(100, 790, 300, 44) << QSize(1000, 800) << QRect(140, 792, 220, 243);
        // 60 - 80 would be negative, so the width stops at 0, while the left edge keeps its 40 px
        // inset.
        QTest::newRow("field narrower than the inset") << QRect(0, 0, 60, 44) << QSize(1000, 800) << QRect(40, 52, 0, 243);
    }

    void dropdownPlacement()
    {
        QFETCH(QRect, field);
        QFETCH(QSize, window);
        QFETCH(QRect, list);
        QCOMPARE(VarietyDropdown::geometryFor(field, window), list);
    }

    void addCropButtonShape_data()
    {
        QTest::addColumn<bool>("iconOnly");
        QTest::addColumn<bool>("compactSidebar");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("square");
        QTest::newRow("icon only, wide") << true << false << 1300 << true;
        QTest::newRow("icon only, narrow") << true << false << 500 << true;
        // The compact sidebar makes the button square only in a middle range of widths: 1000 is
        // inside, 500 and 1300 are outside. The rows do not fix the exact limits.
        QTest::newRow("compact sidebar at 1000") << false << true << 1000 << true;
        QTest::newRow("compact sidebar at 1300") << false << true << 1300 << false;
        QTest::newRow("compact sidebar at 500") << false << true << 500 << false;
        QTest::newRow("neither") << false << false << 1000 << false;
    }

    void addCropButtonShape()
    {
        QFETCH(bool, iconOnly);
        QFETCH(bool, compactSidebar);
        QFETCH(int, width);
        QFETCH(bool, square);
        QCOMPARE(AddCropButton::showsIconOnly(iconOnly, compactSidebar, width), square);
    }

    // The wide list asks for the next page near its end once, and again only after it was
    // scrolled more than 180 px away; here the backend has nothing more, so the list stays and
    // the end of the list asks no more;
    // a narrow window lists the results inline instead.
    void wideListLoadsMoreOnceUntilRearmed()
    {
        SelectCropPage *page = searchWithResults(QSize(1280, 800));
        QVERIFY(page);
        QVERIFY(page->isDropdownShown());
        widget_helpers::grabPng(_fx->host, QStringLiteral("search_wide_results"));
        // The first search has already made one request, which is taken off, so 0 means that no
        // further page was asked for. This relies on the three typed letters having led to a
        // single request.
        const auto nextPages = [this] { return _fx->backend.backend.requestsTo("GET", varietiesPath).size() - 1; };
        QScrollBar *bar = page->dropdown()->scrollArea()->verticalScrollBar();
        // The test later scrolls 300 px up from the end, so the list must be long enough for that;
        // a shorter one would clamp the move and might not get past the 180 px limit.
        QVERIFY(bar->maximum() > 300);
        const QList<TapArea *> rowsBefore = page->dropdown()->findChildren<TapArea *>();
        QCOMPARE(rowsBefore.size(), 20);
        // A QPointer turns null when its widget is deleted. If the list were made again from new
        // widgets, the check below would fail cleanly instead of touching dangling pointers.
        QList<QPointer<TapArea>> rows(rowsBefore.cbegin(), rowsBefore.cend());
        bar->setValue(bar->maximum());
        QVERIFY(_fx->waitFor([&] { return nextPages() == 1; }));
        // The offset is the number of varieties already loaded, so after twenty rows the next page
        // starts at 20.
        QCOMPARE(_fx->backend.backend.requestsTo("GET", varietiesPath).last().queryValue(QStringLiteral("offset")), QStringLiteral("20"));
        auto *search = ControllerRegistry::instance().find<KindsSearchController>();
        QVERIFY(_fx->waitFor([search] { return !search->isLoadingMore(); }));
        // The empty page still sets the results, so the list is built again: it must stay
        // where the grower left it.
        widget_helpers::settle();
        QVERIFY(bar->maximum() > 300);
        QCOMPARE(bar->value(), bar->maximum());
        // Armed here means that the end was reached and its request is spent: while it is true,
        // reaching the end again asks for nothing. Scrolling far enough away makes it false.
        QVERIFY(page->dropdown()->isArmed());
        // The results set again are followed in place: every row is the widget it was.
        for (const QPointer<TapArea> &row : rows)
            QVERIFY(row && row->isVisible());
        // 50 px is within the 180 px limit, so going away and back must not count as a new arrival
        // at the end.
        bar->setValue(bar->maximum() - 50);
        bar->setValue(bar->maximum());
        // Gives an unwanted request time to reach the backend; counting at once could pass before
        // it was recorded.
        QTest::qWait(50);
        QCOMPARE(nextPages(), 1);
        // 300 px is beyond the 180 px limit, so the next arrival at the end may ask again.
        bar->setValue(bar->maximum() - 300);
        QVERIFY(!page->dropdown()->isArmed());
        // Rearmed at the end again: there is no end of the list, so the next page is asked
        // again at the same offset (the empty page added nothing).
        bar->setValue(bar->maximum());
        QVERIFY(_fx->waitFor([&] { return nextPages() == 2; }));
        QCOMPARE(_fx->backend.backend.requestsTo("GET", varietiesPath).last().queryValue(QStringLiteral("offset")), QStringLiteral("20"));
        QVERIFY(_fx->waitFor([search] { return !search->isLoadingMore(); }));
        QCOMPARE(search->varieties.value().size(), 20);

        // The same open page is narrowed, without a new search: the results held by the controller
        // have to move from the dropdown to the inline rows.
        _fx->host.resize(500, 800);
        widget_helpers::settle();
        QTest::qWait(50);
        QVERIFY(!page->isDropdownShown());
        QCOMPARE(page->inlineRowCount(), 20);
    }

    void narrowSearch()
    {
        SelectCropPage *page = searchWithResults(QSize(500, 800));
        QVERIFY(page);
        QVERIFY(!page->isDropdownShown());
        QCOMPARE(page->inlineRowCount(), 20);
        QVERIFY(!page->nextButton()->isActive());
        widget_helpers::grabPng(_fx->host, QStringLiteral("search_narrow"));
        // The choice is made on the controller and not by tapping a row, so this checks that the
        // field's text and the next button both follow the controller.
        ControllerRegistry::instance().find<KindsSearchController>()->choose(
            VarietyModel{.id = QStringLiteral("v3"), .cropId = QStringLiteral("tomato"), .title = QStringLiteral("Tomato variety 3")});
        widget_helpers::settle();
        QCOMPARE(page->searchField()->editor()->text(), QStringLiteral("Tomato variety 3"));
        QVERIFY(page->nextButton()->isActive());
    }

    // Enter goes on from anywhere on the search page, also after a tap beside the field took
    // its focus, once and only while a variety is chosen and the page is not already going on.
    void enterGoesOnFromAnywhere_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("navigating");
        QTest::addColumn<bool>("tapBeside");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("wide, chosen, in the field") << QSize(1280, 800) << true << false << false << true;
        QTest::newRow("wide, chosen, after a tap beside") << QSize(1280, 800) << true << false << true << true;
        QTest::newRow("narrow, chosen, after a tap beside") << QSize(500, 800) << true << false << true << true;
        QTest::newRow("nothing chosen") << QSize(1280, 800) << false << false << true << false;
        QTest::newRow("while going on") << QSize(1280, 800) << true << true << true << false;
    }

    void enterGoesOnFromAnywhere()
    {
        QFETCH(QSize, size);
        QFETCH(bool, chosen);
        QFETCH(bool, navigating);
        QFETCH(bool, tapBeside);
        QFETCH(bool, goesOn);
        SelectCropPage *page = searchWithResults(size);
        QVERIFY(page);
        auto *search = ControllerRegistry::instance().find<KindsSearchController>();
        if (chosen)
            search->choose(VarietyModel{.id = QStringLiteral("v3"), .cropId = QStringLiteral("tomato"),
                                        .title = QStringLiteral("Tomato variety 3")});
        // Set by hand, so the guard against going on twice can be checked without a navigation
        // really running.
        search->isNavigating = navigating;
        widget_helpers::settle();
        _fx->host.activateWindow();
        // A widget has keyboard focus only in the active window, so without this wait the focus
        // checks below could fail for reasons outside the page.
        QVERIFY(QTest::qWaitForWindowActive(&_fx->host));
        QLineEdit *field = page->searchField()->editor();
        field->setFocus();
        QVERIFY(field->hasFocus());
        // The key is sent straight to a widget. After a tap beside the field it goes to the page,
        // as the field no longer has the focus to receive it.
        QWidget *target = field;
        if (tapBeside) {
            // A tap on the page's margin clears the focus.
            QTest::mouseClick(page->pageScroll()->widget(), Qt::LeftButton, {}, QPoint(5, 5));
            widget_helpers::settle();
            QVERIFY(!field->hasFocus());
            target = page;
        }
        // The whole stack is compared with this copy plus at most one route, so a page pushed
        // twice fails as well as one not pushed.
        const QStringList before = _fx->navigator->stack();
        QTest::keyClick(target, Qt::Key_Return);
        widget_helpers::settle();
        QStringList expected = before;
        if (goesOn)
            expected.append(RouteName::selectTechMapPage);
        QCOMPARE(_fx->navigator->stack(), expected);
    }

    void mapSelection_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }

    // The rows of the maps with their subtitles; a company already known shows at once.
    void mapSelection()
    {
        QFETCH(QSize, size);
        open(size);
        // The company is known from the cache for c1 only. Since the fetch hook below finds
        // nothing, the name in the rows can have come only from here.
        CropHooks::installed().cachedCompany = [](const QString &id) -> std::optional<CropCompany> {
            if (id == u"c1")
                return CropCompany{QStringLiteral("Green Valley"), std::nullopt};
            return std::nullopt;
        };
        CropHooks::installed().fetchCompany = [](QString) -> QCoro::Task<std::optional<CropCompany>> { co_return std::nullopt; };
        const auto listed = [](const QString &id, const QString &name, const QString &company, bool published) {
            return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name},
                               {QStringLiteral("company_id"), company}, {QStringLiteral("original_company_id"), QStringLiteral("")},
                               {QStringLiteral("is_published"), published},
                               {QStringLiteral("variety"), QJsonObject{{QStringLiteral("id"), QStringLiteral("v1")},
                                                                       {QStringLiteral("is_generic"), false},
                                                                       {QStringLiteral("features"), QJsonArray{}}}}};
        };
        // The three maps cover the subtitle's cases: published by a known company, unpublished by
        // that company, and unpublished without a company.
        _fx->backend.backend.on("GET", selectionPath,
                                reply(200, QJsonObject{{QStringLiteral("techmaps"),
                                                        QJsonArray{listed(QStringLiteral("m1"), QStringLiteral("Cherry tomato, standard plan"), QStringLiteral("c1"), true),
                                                                   listed(QStringLiteral("m2"), QStringLiteral("Cherry tomato, our own plan"), QStringLiteral("c1"), false),
                                                                   listed(QStringLiteral("m3"), QStringLiteral("Cherry tomato, private notes"), QString(), false)}}}));
        auto *page = shownPage<SelectTechMapPage>(
            QStringLiteral("/selectTechMapPage"),
            flow(VarietyModel{.id = QStringLiteral("v1"), .cropId = QStringLiteral("tomato"), .title = QStringLiteral("Cherry")}));
        QVERIFY(page);
        _fx->advance(std::chrono::milliseconds(250));
        QVERIFY(_fx->waitFor([page] { return page->rows().size() == 3; }));
        const QList<TechmapListElement *> rows = page->rows();
        QCOMPARE(rows.at(0)->subtitleText(), QStringLiteral("Green Valley"));
        QVERIFY(!rows.at(0)->isLookupWaiting());
        // The subtitle joins the parts that apply with a comma. The published m1 shows just the
        // company, and m3, which has no company, just the visibility note.
        QCOMPARE(rows.at(1)->subtitleText(), QStringLiteral("Green Valley, Visible only to you"));
        QCOMPARE(rows.at(2)->subtitleText(), QStringLiteral("Visible only to you"));
        QVERIFY(qobject_cast<CompanyLogoPlaceholder *>(rows.at(2)->logo())->showsApplicationLogo());
        // Above a list 20 px on wide windows, 32 px on narrow ones.
        QCOMPARE(page->listGap(), size.width() > 550 ? 20 : 32);
        widget_helpers::grabPng(_fx->host, QStringLiteral("map_selection_") + QString::fromLatin1(QTest::currentDataTag()));
    }

    void mapSelectionWithoutMaps()
    {
        open(QSize(1280, 800));
        _fx->backend.backend.on("GET", selectionPath, reply(200, QJsonObject{{QStringLiteral("techmaps"), QJsonArray{}}}));
        auto *page = shownPage<SelectTechMapPage>(
            QStringLiteral("/selectTechMapPage"),
            flow(VarietyModel{.id = QStringLiteral("v9"), .cropId = std::nullopt, .title = QStringLiteral("Blue tomato")}));
        QVERIFY(page);
        _fx->advance(std::chrono::milliseconds(250));
        QVERIFY(_fx->waitFor([page] { return page->showsNoMapBlock(); }));
        // The block shown instead of the maps has its own gap of 18 px, not the 20 px that a
        // filled list gets at this width.
        QCOMPARE(page->listGap(), 18);
        widget_helpers::grabPng(_fx->host, QStringLiteral("map_selection_no_maps"));
    }

    void sectionName_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }

    void sectionName()
    {
        QFETCH(QSize, size);
        open(size);
        SectionNameArguments arguments;
        arguments.growingArea.id = QStringLiteral("a1");
        arguments.variety = VarietyModel{.id = QStringLiteral("v1"), .cropId = std::nullopt, .title = QStringLiteral("Cherry")};
        arguments.stage.id = QStringLiteral("st1");
        auto *page = shownPage<SectionNamePage>(QStringLiteral("/sectionNamePage"), arguments.toMap());
        QVERIFY(page);
        // The name starts out as the title of the chosen variety, so the page can be submitted
        // without typing.
        QCOMPARE(page->nameField()->editor()->text(), QStringLiteral("Cherry"));
        QVERIFY(page->submitButton()->isActive());
        page->nameField()->editor()->clear();
        // Two spaces are not empty text but still no name, so the button must stay inactive. The
        // text typed next follows these spaces and makes it active again.
        QTest::keyClicks(page->nameField()->editor(), QStringLiteral("  "));
        QVERIFY(!page->submitButton()->isActive());
        QTest::keyClicks(page->nameField()->editor(), QStringLiteral("Line 1"));
        QVERIFY(page->submitButton()->isActive());
        widget_helpers::grabPng(_fx->host, QStringLiteral("section_name_") + QString::fromLatin1(QTest::currentDataTag()));
        // The first letter goes up as it is typed; the controller gets the text as shown.
        page->nameField()->editor()->clear();
        QTest::keyClicks(page->nameField()->editor(), QStringLiteral("north bed"));
        QCOMPARE(page->nameField()->editor()->text(), QStringLiteral("North bed"));
        QCOMPARE(ControllerRegistry::instance().find<SectionNamePageController>()->nameText.value(), QStringLiteral("North bed"));
        // Enter anywhere on the page submits, also after the field lost its focus.
        _fx->backend.backend.on("POST", QStringLiteral("/farm/api/v1/sections"), reply(500, QJsonObject{}));
        page->nameField()->editor()->clearFocus();
        QVERIFY(!page->nameField()->editor()->hasFocus());
        QTest::keyClick(page, Qt::Key_Return);
        QVERIFY(_fx->waitFor([this] { return _fx->backend.backend.requestsTo("POST", QStringLiteral("/farm/api/v1/sections")).size() == 1; }));
        QCOMPARE(_fx->backend.backend.requestsTo("POST", QStringLiteral("/farm/api/v1/sections")).first().json()[QStringLiteral("name")].toString(),
                 QStringLiteral("North bed"));
        // The refused request's reply may still be on its way; this leaves it time to be handled
        // before cleanup() destroys the fixture.
        QTest::qWait(50);
    }
};

ZELVANE_TEST_MAIN(CropScreensTest)

} // namespace crop_screens_test

#include "crop_screens_test.moc"
