/*
 * Checks side sheets, bottom sheets and dialogs: their size and place, which taps close them, and
 * that closing runs its callback once. SheetPage registers a controller under the sheet's id and
 * removes it in the close callback, so the log and the registry together show the order of
 * closing. Open sheets are looked up by that id, and the calls that return tasks are run to their
 * end with runTask before anything is checked.
 */
#include "test_main.h"

#include "../ui_kit/kit_fixture.h"
#include "async_test.h"

#include "common/pop_ups/no_button_custom_dialog_with_black_button_with_child.h"
#include "common/pop_ups/bottom_sheets/bottom_sheets.h"
#include "common/widgets/bottom_sheets/small_screen_bottom_sheet.h"
#include "common/widgets/side_sheets/side_sheet_geometry.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "platform/controllers/controller.h"

#include <QLabel>
#include <QLineEdit>

namespace sheets_test {

using namespace std::chrono_literals;

// Has no behaviour of its own; the tests only ask the registry whether it is still there.
class SheetContentController : public Controller {
    Q_OBJECT
};

namespace {

struct SheetPage {
    QStringList log; // outlives the fixture, whose layers may still report closing
    KitFixture f;

    explicit SheetPage(QSize size = QSize(1280, 800))
        : f(size)
    {
    }

    // The close callbacks use both the log and the registry, so whatever is still open is closed
    // here, before the members are destroyed.
    ~SheetPage()
    {
        while (f.overlay().closeTopmost()) {
        }
        widget_helpers::settle();
    }

    // Opens a sheet whose content has its own controller, deleted when the sheet closes.
    void open(const QString &id, SideSheetOptions options = {})
    {
        // The tag equals the sheet's id, which lets several sheets have a controller of this same
        // type at once.
        f.registry.put(std::make_unique<SheetContentController>(), {.tag = id});
        const bool shown = runTask(showCustomSideSheetWithControllerDeleteEvent(
            new QLineEdit,
            [this, id] {
                // The suffix appears if the sheet can still be found while its callback runs. The
                // tests compare whole log lines, so closing in the wrong order makes them fail.
                log << "closed " + id + (openSideSheet(id) ? " (still registered)" : "");
                f.registry.remove<SheetContentController>(id);
            },
            id, std::move(options)));
        // On failure this leaves only open(); the calling test goes on, which is why a test may
        // check the sheet again.
        QVERIFY(shown);
        widget_helpers::settle();
    }

    // Returns null when no sheet is open under the id, or when the entry's content is of another
    // type.
    SideSheetWidget *sheet(const QString &id) const
    {
        OverlayEntry *entry = openSideSheet(id);
        return entry ? qobject_cast<SideSheetWidget *>(entry->content()) : nullptr;
    }
};

} // namespace

class SheetsTest : public QObject {
    Q_OBJECT
private slots:
    void sheetWidth_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("target");
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<int>("width");
        QTest::newRow("large window") << 1280 << 960 << 0.0 << false << 500;
        QTest::newRow("with offset") << 1280 << 960 << 20.0 << false << 520;
        // Filling takes what a sheet of normal width leaves free: 960 - 500 = 460, which is raised
        // to the base of 500.
        QTest::newRow("filling, raised to the base") << 1280 << 960 << 0.0 << true << 500;
        QTest::newRow("smaller window") << 1000 << 700 << 0.0 << false << 580;
        // The same rule with the wider sheet of a smaller window: 700 - 580 = 120, not raised
        // here.
        QTest::newRow("smaller window filling") << 1000 << 700 << 0.0 << true << 120;
        // 500 + 20 would be wider than the target, so the width stops at 400.
        QTest::newRow("narrow target") << 1280 << 400 << 20.0 << false << 400;
    }

    void sheetWidth()
    {
        QFETCH(int, window);
        QFETCH(int, target);
        QFETCH(double, offset);
        QFETCH(bool, fill);
        QFETCH(int, width);
        QCOMPARE(SideSheetGeometry::sheetWidth(window, target, offset, fill), width);
    }

    void followsWindowWidth()
    {
        SheetPage p;
        p.open("addTask");
        SideSheetWidget *sheet = p.sheet("addTask");
        QVERIFY(sheet);
        // Beside the 240 side menu and 20 of padding, 40 from the right, 20 from the top.
        QCOMPARE(sheet->target(), QRect(260, 20, 980, 780));
        // The sheet stands at the right end of its target: 260 + 980 - 500 = 740.
        QCOMPARE(sheet->sheetHome(), QRect(740, 20, 500, 780));
        p.f.host.resize(1000, 700);
        // The compact side menu: 60 wide, content 67 from the top and 20 from each side.
        // A loaded machine may deliver the resize and finish the slide late: wait for them.
        QTRY_COMPARE(sheet->target(), QRect(80, 67, 900, 633));
        QTRY_COMPARE(sheet->sheetHome(), QRect(400, 67, 580, 633));
        // sheetHome() is the place of rest and geometry() the place at this moment; they agree
        // only when the slide has ended.
        QTRY_COMPARE(sheet->sheet()->geometry(), sheet->sheetHome());
    }

    void anchorAndFullScreenTargets()
    {
        SheetPage p;
        auto *anchor = new QWidget(p.f.page);
        anchor->setGeometry(300, 100, 700, 600);
        anchor->show();
        p.open("calendar", {.anchor = anchor, .direction = SideSheetDirection::left, .fillAvailableSpace = true});
        // With the direction left, the sheet starts at the anchor's left edge, 300. Filling leaves
        // 700 - 500 = 200, which is again raised to 500.
        QCOMPARE(p.sheet("calendar")->sheetHome(), QRect(300, 100, 500, 600));
        p.open("notifications", {.isFullScreen = true});
        // Full screen takes the whole window as the target, without the side menu or padding: x is
        // 1280 - 500 = 780 and the height is the full 800.
        QCOMPARE(p.sheet("notifications")->sheetHome(), QRect(780, 0, 500, 800));
        QVERIFY(isSideSheetOpen());
    }

    void closingDeletesTheControllerAfterward()
    {
        SheetPage p;
        p.open("detailTask");
        QVERIFY(p.f.registry.isRegistered<SheetContentController>("detailTask"));
        // The task ends only when the closing is done, so the log and the registry can be checked
        // right after it.
        runTask(closeSideSheet("detailTask"));
        QCOMPARE(p.log, QStringList({"closed detailTask"}));
        QVERIFY(!p.f.registry.isRegistered<SheetContentController>("detailTask"));
        QVERIFY(!openSideSheet("detailTask"));
        QCOMPARE(p.f.layerCount(), 0);

        // Closing what is not open does nothing.
        runTask(closeSideSheet("detailTask"));
        QCOMPARE(p.log.size(), 1);
    }

    void reopeningClosesTheOldSheetFirst()
    {
        SheetPage p;
        p.open("addTask");
        // A guarded pointer, to show that the old sheet's widget is deleted and not just covered
        // by the new one.
        QPointer<SideSheetWidget> first = p.sheet("addTask");
        // Marks the moment in the log: "closed addTask" must come after it, which shows that the
        // second call did the closing.
        p.log << "opening again";
        // The controller of the old content is gone before the new one registers.
        QCoro::Task<bool> again = showCustomSideSheetWithControllerDeleteEvent(new QLineEdit, [&] { p.log << "closed new"; }, "addTask");
        // Does not go through open(), which would register a second controller under the tag while
        // the first one is still there.
        QVERIFY(runTask(std::move(again)));
        widget_helpers::settle();
        QCOMPARE(p.log, QStringList({"opening again", "closed addTask"}));
        QVERIFY(!first);
        QVERIFY(p.sheet("addTask"));
        QCOMPARE(p.f.layerCount(), 1);
    }

    void dimLayerWaitsForActivationDelay()
    {
        SheetPage p;
        // The sheet covers x from 780, and full screen makes the rest of the window part of the
        // target, so the tap at (100, 400) lands on the dim layer. That layer closes the sheet
        // after 500 ms even though the barrier is not dismissible.
        p.open("notifications", {.barrierActivationDelay = 500ms, .barrierDismissible = false, .isFullScreen = true});
        p.f.tapWindowAt(QPoint(100, 400));
        QVERIFY(isSideSheetOpen());
        p.f.advance(500ms);
        p.f.tapWindowAt(QPoint(100, 400));
        QVERIFY(!isSideSheetOpen());
        QCOMPARE(p.log, QStringList({"closed notifications"}));
    }

    void overlayTapAndBarrier()
    {
        SheetPage p;
        // The target spans x 260 to 1240 and the sheet begins at 740, so a tap at 400 hits the dim
        // layer and one at 100 hits the barrier.
        p.open("detailDayTask", {.onOverlayTap = [&] { p.log << "overlay tap"; }});
        // On the dim layer, inside the target: only the callback.
        p.f.tapWindowAt(QPoint(400, 400));
        QCOMPARE(p.log, QStringList({"overlay tap"}));
        QVERIFY(openSideSheet("detailDayTask"));
        // Beside the target (over the side menu): the barrier closes the sheet.
        p.f.tapWindowAt(QPoint(100, 400));
        QCOMPARE(p.log, QStringList({"overlay tap", "closed detailDayTask"}));
        QVERIFY(!p.f.registry.isRegistered<SheetContentController>("detailDayTask"));
    }

    void bottomSheetByWindowWidth()
    {
        {
            // The inner block destroys the wide page, with its dialog, before the narrow one is
            // built.
            SheetPage p;
            QPointer<OverlayEntry> entry = showCustomBottomSheet(new QLabel("VPD"), 0.75);
            widget_helpers::settle();
            auto *dialog = qobject_cast<NoButtonCustomDialogWithBlackButtonWithChild *>(entry->content());
            QVERIFY(dialog);
            QCOMPARE(dialog->width(), 630);
        }
        SheetPage p(QSize(500, 800));
        QPointer<OverlayEntry> entry = showCustomBottomSheet(new QLabel("VPD"), 0.75);
        widget_helpers::settle();
        auto *sheet = qobject_cast<SmallScreenBottomSheet *>(entry->content());
        QVERIFY(sheet);
        // 0.75 of the window's height of 800 is 600, which puts the top edge at 200.
        QCOMPARE(sheet->panel()->geometry(), QRect(0, 200, 500, 600));
        // The drag handle heads the panel: 12 px, the 50 × 4 bar, 18 px, then the content.
        CustomIgnorePointer *handle = sheet->handle();
        QVERIFY(handle && handle->isVisible());
        QCOMPARE(handle->geometry(), QRect(0, 0, 500, 34));
        QCOMPARE(sheet->panel()->findChild<QLabel *>()->y(), 34);
        QVERIFY(handle->testAttribute(Qt::WA_TransparentForMouseEvents));
        widget_helpers::grabPng(p.f.host, QStringLiteral("bottom-sheet-500x800"));
        p.f.tap(sheet->panel());
        QVERIFY(entry);
        // Lies above the panel's top edge at 200, so it hits the barrier; the tap on the panel
        // before it must leave the sheet open.
        p.f.tapWindowAt(QPoint(250, 100));
        QVERIFY(!entry);
    }

    void dialogRunsOnClosedOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("barrier") << "barrier";
        QTest::newRow("back") << "back";
        QTest::newRow("own close") << "close";
    }

    void dialogRunsOnClosedOnce()
    {
        QFETCH(QString, how);
        SheetPage p;
        // A counter and not a flag, so that a callback run twice is noticed.
        int closed = 0;
        auto *content = new QWidget;
        // The fixed size keeps the content away from the corner that the barrier row taps at (5,
        // 5).
        content->setFixedSize(400, 300);
        QPointer<OverlayEntry> entry = showCustomDialogWithControllerDeleteEvent(content, [&] { ++closed; });
        widget_helpers::settle();
        QVERIFY(entry);
        if (how == "barrier")
            p.f.tapWindowAt(QPoint(5, 5));
        else if (how == "back")
            p.f.navigator.back();
        else
            entry->close();
        // Lets a second, delayed callback arrive before the count is compared.
        widget_helpers::settle();
        QVERIFY(!entry);
        QCOMPARE(closed, 1);
    }
};

ZELVANE_TEST_MAIN(SheetsTest)

} // namespace sheets_test

#include "sheets_test.moc"
