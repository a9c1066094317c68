/*
 * Drives a real Navigator and its overlay layer with simulated keys, clicks and a hand-moved
 * clock, and checks who gets the input, what result an opener receives and what stays on the
 * navigation stack. A Fixture supplies a host window with one page at "/". The page and most of
 * the layers are KeySink widgets that write to one shared list, so the order of its entries shows
 * how a key travelled. Timer tests install a ManualClock before they build the Fixture, and tests
 * that depend on focus, clicks or visible geometry show the host offscreen first.
 */
#include "async_test.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <chrono>

namespace overlay_test {

using namespace std::chrono_literals;

namespace {

// Records the Enter and Escape presses it gets as "<name> <key>"; with `handles` false it
// leaves them to its parent.
class KeySink : public QWidget {
public:
    // The log is held by reference, so the page and the layers of one test append to the same list
    // and their entries keep the order of delivery.
    KeySink(QString name, QStringList &log, bool handles = true)
        : _name(std::move(name))
        , _log(log)
        , _handles(handles)
    {
        setObjectName(_name);
        setMinimumSize(120, 80);
        // A plain QWidget accepts no focus by default; with this policy a sink can be the focused
        // widget where a key starts.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Whatever is not Escape is written as "Enter", so Return and the keypad's Enter leave the
        // same text, for example "page Enter". The entry is made before the event is accepted or
        // ignored, so a sink that passes a key on still shows up in the log.
        _log << QStringLiteral("%1 %2").arg(_name, event->key() == Qt::Key_Escape ? "Escape" : "Enter");
        if (_handles)
            event->accept();
        else
            event->ignore();
    }

private:
    QString _name;
    QStringList &_log;
    bool _handles;
};

// A window with a navigator and its first page, built anew by each test that needs one. The stack
// starts as {"/"}, which is why an open dialog makes its size 2.
struct Fixture {
    QWidget host;
    ControllerRegistry registry;
    // Must stay below host and registry: its initializer uses both, and members are built in
    // declaration order and destroyed in reverse, so the navigator goes before the two objects it
    // was given.
    Navigator navigator{&host, registry};
    QStringList keys;
    // Filled in by the page factory in the constructor. Tests use it straight after construction,
    // so the page has to be built while toPage runs, which is also why the route has no
    // transition.
    QPointer<KeySink> page;

    Fixture()
    {
        navigator.toPage({.name = "/", .page = [this] { return page = new KeySink("page", keys); },
                          .transition = RouteTransition::None});
        host.resize(600, 400);
    }

    // Opens a layer whose content is a sink logging under the same name as the layer. The factory
    // copies name and handles, so it does not depend on the caller's arguments, while the key list
    // is reached by reference.
    OverlayEntry *open(OverlayKind kind, const QString &name, bool handles = true)
    {
        return navigator.overlay().show([&, name, handles] { return new KeySink(name, keys, handles); },
                                        {.kind = kind, .name = name});
    }
};

// Wraps the awaitable in a task, the form runTask takes. The parameter is taken by value so that
// it lives in the coroutine's own frame across the suspension.
QCoro::Task<QVariant> awaitResult(PendingResult result)
{
    co_return co_await result;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name. Because the Q_OBJECT class is defined in a .cpp file, the generated .moc has
// to be included at the end.
class OverlayTest : public QObject {
    Q_OBJECT
private slots:
    void keysReachTheTopmostLayerOnly_data()
    {
        QTest::addColumn<QStringList>("layers"); // opened bottom to top: dialog, sheet, entry, snack
        QTest::addColumn<QString>("receiver");
        QTest::newRow("no layer: the page") << QStringList{} << "page";
        QTest::newRow("a dialog") << QStringList{"dialog"} << "dialog";
        QTest::newRow("entry over a dialog") << QStringList{"dialog", "entry"} << "entry";
        QTest::newRow("dialog over a sheet") << QStringList{"sheet", "dialog"} << "dialog";
        QTest::newRow("a snack bar takes no keys") << QStringList{"snack"} << "page";
        QTest::newRow("snack bar over a dialog") << QStringList{"dialog", "snack"} << "dialog";
    }

    // Opens the row's layers in order, then sends three presses to widgets that are not
    // necessarily the receiver. With {"dialog", "snack"} the log must be "dialog Enter", "dialog
    // Enter", "dialog Escape": the snack bar is on top but is passed over.
    void keysReachTheTopmostLayerOnly()
    {
        QFETCH(QStringList, layers);
        QFETCH(QString, receiver);
        // A new layer name in the rows needs an entry here. Looking up an unknown key in a const
        // QHash yields a default-constructed kind instead of failing, so a misspelled name would
        // open some other layer unnoticed.
        static const QHash<QString, OverlayKind> kinds{{"dialog", OverlayKind::Dialog},
                                                       {"sheet", OverlayKind::SideSheet},
                                                       {"entry", OverlayKind::Entry},
                                                       {"snack", OverlayKind::SnackBar}};
        Fixture f;
        for (const QString &layer : layers)
            f.open(kinds[layer], layer);
        f.page->setFocus();

        // Pressed where the focus is, on the page, on the window itself or on a layer below.
        QTest::keyClick(f.page, Qt::Key_Return);
        QTest::keyClick(&f.host, Qt::Key_Enter);
        QTest::keyClick(f.page, Qt::Key_Escape);
        QCOMPARE(f.keys, (QStringList{receiver + " Enter", receiver + " Enter", receiver + " Escape"}));
    }

    // Sends the same press to the page three times while the layers above it go away, one through
    // its own close and one through closeTopmost. The test does not wait after either closing, so
    // the layer below must take over the keys at once.
    void keysReturnToTheLayerBelowWhenTheTopCloses()
    {
        Fixture f;
        f.open(OverlayKind::Dialog, "dialog");
        QPointer<OverlayEntry> entry = f.open(OverlayKind::DropDown, "menu");
        QTest::keyClick(f.page, Qt::Key_Return);
        entry->close();
        QTest::keyClick(f.page, Qt::Key_Return);
        QVERIFY(f.navigator.overlay().closeTopmost());
        QTest::keyClick(f.page, Qt::Key_Return);
        QCOMPARE(f.keys, (QStringList{"menu Enter", "dialog Enter", "page Enter"}));
    }

    void keyLeftUnhandledStopsAtTheLayersEdge()
    {
        Fixture f;
        // With handles false the sink logs the key and then ignores it, which in Qt normally hands
        // it on to the parent widget. A single entry in the log proves that this passing on ends
        // at the layer.
        f.open(OverlayKind::Dialog, "dialog", false);
        QTest::keyClick(f.page, Qt::Key_Return);
        QCOMPARE(f.keys, QStringList{"dialog Enter"}); // never the page below
    }

    void keyStartsAtTheFocusedWidgetInsideTheLayer()
    {
        Fixture f;
        QPointer<KeySink> field;
        f.navigator.overlay().show([&] {
            auto *content = new KeySink("dialog", f.keys);
            auto *layout = new QVBoxLayout(content);
            // The field ignores its keys, so the press should be logged twice, first here and then
            // by the surrounding sink. The layout makes the field a child of content, which gives
            // the key its way up.
            layout->addWidget(field = new KeySink("field", f.keys, false));
            return content;
        });
        // Focus inside a window needs that window to be shown, so this has to come before
        // setFocus.
        QVERIFY(widget_helpers::showOffscreen(f.host));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(f.keys, (QStringList{"field Enter", "dialog Enter"})); // bubbles up to the layer
    }

    // Checks the signal that lets widgets outside the focus chain react to keys. A listener
    // compares the reported layer with its own place in the widget tree, so the page's scope hears
    // the first press and ignores the second, which belongs to the dialog.
    void handlersAnywhereInTheTopmostLayerHearTheKey()
    {
        Fixture f;
        QWidget *scope = new QWidget(f.page); // a part of the page away from the focus chain
        QStringList heard;
        // The scope is the connection's context object, so the connection ends when the scope is
        // destroyed. The type check is needed because keyClick sends a press and a release, and
        // one click could otherwise be counted twice.
        connect(&f.navigator, &Navigator::keyDelivered, scope, [&heard, scope](QWidget *layer, QKeyEvent *event) {
            if (event->type() == QEvent::KeyPress && layer->isAncestorOf(scope))
                heard << QStringLiteral("page scope");
        });
        QTest::keyClick(f.page, Qt::Key_Return);
        f.open(OverlayKind::Dialog, "dialog");
        QTest::keyClick(f.page, Qt::Key_Return); // the dialog's now
        QCOMPARE(heard, QStringList{"page scope"});
    }

    // The result column matters only in rows where the layer closes. A barrier tap carries no
    // value, so its opener gets an invalid QVariant.
    void layerResultReachesTheOpener_data()
    {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<QString>("closeBy");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("closed with a result") << true << "close" << QVariant(3) << false;
        QTest::newRow("back with a result") << true << "back" << QVariant("yes") << false;
        QTest::newRow("barrier tap") << true << "barrier" << QVariant() << false;
        QTest::newRow("barrier not dismissible") << false << "barrier" << QVariant() << true;
        QTest::newRow("tap on the content") << true << "content" << QVariant() << true;
    }

    void layerResultReachesTheOpener()
    {
        QFETCH(bool, dismissible);
        QFETCH(QString, closeBy);
        QFETCH(QVariant, result);
        QFETCH(bool, stillOpen);

        Fixture f;
        QVERIFY(widget_helpers::showOffscreen(f.host));
        QPointer<OverlayEntry> dialog = f.navigator.overlay().show(
            [&f] { return new KeySink("dialog", f.keys); },
            {.barrierDismissible = dismissible, .barrierColor = QColor(0, 0, 0, 70)});
        QSignalSpy tapped(dialog.data(), &OverlayEntry::barrierTapped);
        // Taken before anything closes the dialog, because the entry may be gone afterwards while
        // this handle can still be asked for the outcome.
        const PendingResult pending = dialog->result();

        // The point (2, 2) lies in the corner of the barrier, away from the content. The click
        // without a point lands in the middle of the content and must not count as a barrier tap.
        if (closeBy == "close")
            dialog->close(result);
        else if (closeBy == "back")
            f.navigator.back(result);
        else if (closeBy == "barrier")
            QTest::mouseClick(dialog->content()->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
        else
            QTest::mouseClick(dialog->content(), Qt::LeftButton);

        // The tap is reported even when the barrier is not dismissible: that row expects a count
        // of 1 with the dialog still open.
        QCOMPARE(tapped.count(), closeBy == "barrier" ? 1 : 0);
        QCOMPARE(f.navigator.overlay().isDialogOpen(), stillOpen);
        QCOMPARE(pending.isDone(), !stillOpen);
        // Awaited only when the layer has closed; with the dialog still open nothing in this test
        // would ever complete the result.
        if (!stillOpen)
            QCOMPARE(runTask(awaitResult(pending)), result);
        // The layer occupies a place on the navigation stack beside the page, so the size is 2
        // while it is open and 1 once it has closed.
        QCOMPARE(f.navigator.stack().size(), stillOpen ? 2 : 1);
    }

    // Destroying an entry directly must have the same effect as closing it: its name leaves the
    // stack, the opener's result completes and the keys go back to the page.
    void deletedLayerLeavesTheStack()
    {
        Fixture f;
        OverlayEntry *dialog = f.open(OverlayKind::Dialog, "dialog");
        const PendingResult pending = dialog->result();
        delete dialog; // instead of closing it
        QCOMPARE(f.navigator.stack(), QStringList{"/"});
        QVERIFY(pending.isDone());
        QTest::keyClick(f.page, Qt::Key_Return);
        QCOMPARE(f.keys, QStringList{"page Enter"});
    }

    void layersStillOpenGoWithTheWindow()
    {
        // Both pointers live outside the inner block so that they can be read after the Fixture is
        // destroyed. A QPointer turns null when its object is deleted, which shows that neither
        // the open nor the closed layer outlives the window.
        QPointer<OverlayEntry> dialog;
        QPointer<OverlayEntry> closedDialog;
        {
            Fixture f;
            dialog = f.open(OverlayKind::Dialog, "dialog");
            closedDialog = f.open(OverlayKind::Dialog, "closed");
            closedDialog->close(); // waits for a deferred deletion that never comes
        }
        QVERIFY(!dialog);
        QVERIFY(!closedDialog);
    }

    void timedLayerClosesItself()
    {
        // Declared before the Fixture, so it is destroyed after it, and installed before the layer
        // starts its timer. Time then moves only through advance: 999 ms leaves the one-second
        // layer open and 1 ms more closes it.
        ManualClock clock;
        Clock::setInstance(&clock);
        Fixture f;
        const PendingResult pending =
            f.navigator.overlay().show([] { return new QLabel("done"); }, {.autoClose = 1s})->result();
        clock.advance(999ms);
        QVERIFY(f.navigator.overlay().isDialogOpen());
        clock.advance(1ms);
        QVERIFY(!f.navigator.overlay().isDialogOpen());
        QVERIFY(pending.isDone());
        QCOMPARE(f.navigator.stack(), QStringList{"/"});
    }

    // Closing a layer by hand has to cancel its timer as well. Were the timer left running,
    // advancing 2 s would pass its one-second limit and could pop the page "/a" that had since
    // taken the layer's place.
    void layerClosedEarlyStopsItsTimer()
    {
        ManualClock clock;
        Clock::setInstance(&clock);
        Fixture f;
        f.navigator.overlay().show([] { return new QLabel("done"); }, {.autoClose = 1s});
        f.navigator.back(); // a tap beside it, say
        QCOMPARE(clock.pendingTimerCount(), 0);
        // A page opened next is not popped by the stale timer a second later.
        f.navigator.toPage({.name = "/a", .page = [] { return new QLabel("a"); }, .transition = RouteTransition::None});
        clock.advance(2s);
        QCOMPARE(f.navigator.stack(), (QStringList{"/", "/a"}));
    }

    // The return value tells whether there was a layer to close. With a sheet and an entry open
    // the calls give true, true and then false, and the page "/" stays on the stack.
    void closeTopmostClosesLayersNeverPages()
    {
        Fixture f;
        OverlayLayer &overlay = f.navigator.overlay();
        QVERIFY(!overlay.closeTopmost());
        f.open(OverlayKind::BottomSheet, "sheet");
        f.open(OverlayKind::Entry, "entry");
        QVERIFY(overlay.isBottomSheetOpen());
        QVERIFY(!overlay.isDialogOpen());
        QVERIFY(overlay.closeTopmost()); // the entry
        QVERIFY(overlay.isBottomSheetOpen());
        QVERIFY(overlay.closeTopmost()); // the sheet
        QVERIFY(!overlay.closeTopmost());
        QCOMPARE(f.navigator.stack(), QStringList{"/"});
    }

    // Snack bars queue up: three are requested at once, the first is visible and the others wait
    // hidden until their turn. A waiting bar already has an entry, so it can be closed before it
    // was ever shown.
    void snackBarsShowOneAtATimeAndLeaveThePageUsable()
    {
        ManualClock clock;
        Clock::setInstance(&clock);
        Fixture f;
        QVERIFY(widget_helpers::showOffscreen(f.host));
        OverlayLayer &overlay = f.navigator.overlay();
        const OverlayOptions snackBar{.kind = OverlayKind::SnackBar, .autoClose = 10s};
        QPointer<OverlayEntry> first = overlay.show([] { return new QLabel("first"); }, snackBar);
        QPointer<OverlayEntry> second = overlay.show([] { return new QLabel("second"); }, snackBar);
        QPointer<OverlayEntry> third = overlay.show([] { return new QLabel("third"); }, snackBar);
        QVERIFY(first->content()->isVisible());
        QVERIFY(!second->content()->isVisible());
        // The snack bar covers only its own strip at the top: the page below gets clicks.
        const QRect strip = first->content()->parentWidget()->geometry();
        QVERIFY(strip.top() == 12 && strip.height() < f.navigator.view()->height() / 2);
        // childAt finds the topmost child at a point, so a barrier stretched over the whole view
        // would turn up here in place of the page.
        QCOMPARE(f.navigator.view()->childAt(QPoint(300, 300)), f.page.data());

        clock.advance(10s);
        // The closed entry may already have been deleted or may still await deletion; both count
        // as closed.
        QVERIFY(first.isNull() || first->isClosed());
        QVERIFY(second->content()->isVisible());
        // This brings the clock to 19 s. The second bar showed at 10 s and is due at 20 s; had its
        // time run from the request, it would have closed together with the first.
        clock.advance(9s); // its own ten seconds began when it showed
        QVERIFY(!second->isClosed());
        // Has to reach the visible second bar and the waiting third one, and leave no timer behind
        // for either.
        overlay.closeAllSnackBars();
        QVERIFY(second->isClosed());
        QVERIFY(third->isClosed());
        QCOMPARE(clock.pendingTimerCount(), 0);
    }

    void screenshotOfADialogOverAPage()
    {
        Fixture f;
        QVERIFY(widget_helpers::showOffscreen(f.host, QSize(480, 320)));
        f.navigator.overlay().show(
            [] {
                auto *card = new QLabel("A dialog");
                card->setAlignment(Qt::AlignCenter);
                card->setStyleSheet("background: white; border-radius: 8px;");
                card->setFixedSize(200, 100);
                return card;
            },
            {.barrierColor = QColor(0, 0, 0, 138)});
        const QString path = widget_helpers::grabPng(f.host, "overlay_dialog_over_page");
        QVERIFY(!path.isEmpty());
        QVERIFY(QFileInfo(path).size() > 0);
        const QImage shot(path);
        // A 200 by 100 card centred in 480 by 320 covers x from 140 to 340 and y from 110 to 210.
        // The sample lies 10 pixels inside its top left corner, clear of the 8 pixel rounding and
        // of the centred text.
        QCOMPARE(shot.pixelColor(150, 120), QColor(Qt::white)); // inside the centred card
        QVERIFY(shot.pixelColor(10, 10).lightness() < 200); // the dimmed page around it
    }
};

ZELVANE_TEST_MAIN(OverlayTest)

} // namespace overlay_test

#include "overlay_test.moc"
