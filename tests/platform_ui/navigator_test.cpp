#include "async_test.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace navigator_test {

namespace {

QStringList g_closed;

class PageController : public Controller {
public:
    static inline int created = 0;
    const int serial = ++created;

protected:
    void onClose() override { g_closed << QStringLiteral("page %1").arg(serial); }
};

class AppWideController : public Controller {
protected:
    void onClose() override { g_closed << QStringLiteral("app-wide"); }
};

class DialogController : public Controller {
protected:
    void onClose() override { g_closed << QStringLiteral("dialog"); }
};

QWidget *labelPage(const QString &name)
{
    auto *page = new QLabel(name);
    page->setObjectName(name);
    return page;
}

RouteDefinition plainRoute(const QString &name)
{
    return {.name = name, .page = [name] { return labelPage(name); }, .transition = RouteTransition::None};
}

// One window with a navigator whose table holds "/a" to "/d" and "/withController", which
// registers a PageController lazily and looks it up while its page is built.
struct Fixture {
    QWidget host;
    ControllerRegistry registry;
    Navigator navigator{&host, registry};
    QVariantMap argumentsSeenByPage;

    Fixture()
    {
        QList<RouteDefinition> routes;
        for (const QString name : {"/a", "/b", "/c", "/d"})
            routes.append(plainRoute(name));
        routes.append({.name = "/withController",
                       .page =
                           [this] {
                               registry.find<PageController>();
                               argumentsSeenByPage = navigator.arguments();
                               return labelPage("/withController");
                           },
                       .binding = [this] { registry.lazyPut<PageController>(); },
                       .transition = RouteTransition::None});
        navigator.setRoutes(routes);
        navigator.toPage(plainRoute("/"));
    }
};

// Counts the show events of a widget.
class ShowCounter : public QObject {
public:
    ShowCounter(QWidget *widget, int &count)
        : _count(count)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++_count;
        return false;
    }

private:
    int &_count;
};

QCoro::Task<QVariant> awaitResult(PendingResult result)
{
    co_return co_await result;
}

// Adds the result to `ends` once it comes (the list outlives a wait that never ends).
QCoro::Task<> recordResult(PendingResult result, std::shared_ptr<QVariantList> ends)
{
    ends->append(co_await result);
}

} // namespace

class NavigatorTest : public QObject {
    Q_OBJECT

    // Runs one script step: "to X", "off X", "offAll X", "offUntil X Y" (opens X after
    // removing routes above Y), "until Y" or "back".
    static void run(Navigator &navigator, const QString &step)
    {
        const QStringList words = step.split(' ');
        const QString &op = words[0];
        if (op == "to")
            navigator.toNamed(words[1]);
        else if (op == "off")
            navigator.offNamed(words[1]);
        else if (op == "offAll")
            navigator.offAllNamed(words[1]);
        else if (op == "offUntil")
            navigator.offNamedUntil(words[1], [keep = words[2]](const QString &name) { return name == keep; });
        else if (op == "until")
            navigator.until([keep = words[1]](const QString &name) { return name == keep; });
        else if (op == "back")
            navigator.back();
        else
            QFAIL(qPrintable("unknown step " + step));
    }

private slots:
    void init()
    {
        g_closed.clear();
        PageController::created = 0;
    }

    void stackOperations_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("to pushes") << QStringList{"to /a", "to /b"} << QStringList{"/", "/a", "/b"};
        QTest::newRow("same name twice") << QStringList{"to /a", "to /a"} << QStringList{"/", "/a", "/a"};
        QTest::newRow("off replaces the top") << QStringList{"to /a", "off /b"} << QStringList{"/", "/b"};
        QTest::newRow("offAll replaces all") << QStringList{"to /a", "to /b", "offAll /c"} << QStringList{"/c"};
        QTest::newRow("until stops at the match") << QStringList{"to /a", "to /b", "to /c", "until /a"}
                                                  << QStringList{"/", "/a"};
        QTest::newRow("until without a match keeps the root")
            << QStringList{"to /a", "to /b", "until /x"} << QStringList{"/"};
        QTest::newRow("offUntil") << QStringList{"to /a", "to /b", "to /c", "offUntil /d /a"}
                                  << QStringList{"/", "/a", "/d"};
        QTest::newRow("offUntil without a match replaces all")
            << QStringList{"to /a", "offUntil /d /x"} << QStringList{"/d"};
        QTest::newRow("back pops") << QStringList{"to /a", "to /b", "back"} << QStringList{"/", "/a"};
        QTest::newRow("back keeps the last page") << QStringList{"back", "back"} << QStringList{"/"};
    }

    void stackOperations()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, stack);
        Fixture f;
        for (const QString &step : steps)
            run(f.navigator, step);
        QCOMPARE(f.navigator.stack(), stack);
        QCOMPARE(f.navigator.currentRoute(), stack.last());
        // Only the topmost page is shown.
        const auto pages = f.navigator.view()->findChildren<QLabel *>();
        for (QLabel *page : pages) {
            if (!page->isHidden())
                QCOMPARE(page->objectName(), stack.last());
        }
    }

    void routeControllersGoWithTheirRoute()
    {
        Fixture f;
        f.registry.put(std::make_unique<AppWideController>()); // before any route: linked to none
        QPointer<AppWideController> appWide = f.registry.find<AppWideController>();
        f.navigator.toNamed("/withController");
        QPointer<PageController> first = f.registry.find<PageController>();
        f.navigator.toNamed("/a");
        f.registry.find<PageController>(); // found from another page: still the first
        QCOMPARE(PageController::created, 1);

        f.navigator.back();
        QVERIFY(g_closed.isEmpty()); // leaving "/a" releases nothing of "/withController"
        f.navigator.back();
        QCOMPARE(g_closed, QStringList{"page 1"});
        QVERIFY(!f.registry.isRegistered<PageController>());
        widget_helpers::settle();
        QVERIFY(first.isNull());
        QVERIFY(!appWide.isNull());
    }

    void replacingARouteGivesTheNewPageALiveController()
    {
        Fixture f;
        f.navigator.toNamed("/withController");
        f.navigator.offNamed("/withController");
        QCOMPARE(g_closed, QStringList{"page 1"}); // the old route left before the new binding ran
        QPointer<PageController> current = f.registry.find<PageController>();
        QCOMPARE(current->serial, 2);
        widget_helpers::settle();
        QVERIFY(!current.isNull());
        f.navigator.offAllNamed("/a");
        QCOMPARE(g_closed, (QStringList{"page 1", "page 2"}));
    }

    void controllerCreatedInADialogGoesWithTheDialog()
    {
        Fixture f;
        f.navigator.toNamed("/a");
        QPointer<OverlayEntry> dialog = f.navigator.overlay().show([&f] {
            f.registry.put(std::make_unique<DialogController>());
            return new QLabel("dialog");
        });
        QCOMPARE(f.navigator.currentRoute(), QStringLiteral("/a")); // a dialog is no page
        QCOMPARE(f.navigator.stack(), (QStringList{"/", "/a", ""}));
        f.navigator.back();
        QCOMPARE(g_closed, QStringList{"dialog"});
        QCOMPARE(f.navigator.stack(), (QStringList{"/", "/a"}));
    }

    void backResultReachesTheOpener()
    {
        Fixture f;
        PendingResult opened = f.navigator.toNamed("/a");
        QTimer::singleShot(0, &f.navigator, [&f] { f.navigator.back(QStringLiteral("chosen")); });
        QCOMPARE(runTask(awaitResult(opened)), QVariant(QStringLiteral("chosen")));
        // A second awaiter gets the same result at once.
        QCOMPARE(runTask(awaitResult(opened)), QVariant(QStringLiteral("chosen")));
    }

    void routeRemovedOtherwiseGivesAnEmptyResult()
    {
        Fixture f;
        PendingResult opened = f.navigator.toNamed("/a");
        f.navigator.offAllNamed("/b");
        QVERIFY(opened.isDone());
        QVERIFY(!runTask(awaitResult(opened)).isValid());
    }

    // At exit the navigator goes with its window and no event-loop turn follows: every wait on
    // a route still ends, for the pages and the dialog left open as for a page closed just
    // before, whose opener had not had its turn yet.
    void awaitedRoutesEndTheirWaitWhenTheNavigatorGoes()
    {
        const auto ends = std::make_shared<QVariantList>();
        {
            Fixture f;
            launch(recordResult(f.navigator.toNamed("/a"), ends), QStringLiteral("await /a"));
            launch(recordResult(f.navigator.toNamed("/b"), ends), QStringLiteral("await /b"));
            f.navigator.back(QStringLiteral("chosen"));
            QPointer<OverlayEntry> dialog = f.navigator.overlay().show([] { return new QLabel("dialog"); });
            launch(recordResult(dialog->result(), ends), QStringLiteral("await the dialog"));
            QVERIFY(ends->isEmpty()); // the closed page's opener waits for its turn
        }
        QCOMPARE(*ends, (QVariantList{QStringLiteral("chosen"), QVariant(), QVariant()}));
    }

    // A page that has done its work leaves also under a dialog still over it (a timed notice
    // of an earlier try), which goes with it; its opener gets the result. A page of another
    // name, or the last one, stays.
    void closePageTakesTheLayersOverItAlong()
    {
        Fixture f;
        PendingResult opened = f.navigator.toNamed("/a");
        f.navigator.overlay().show([] { return new QLabel("notice"); });
        QVERIFY(!f.navigator.closePage("/b", QStringLiteral("other")));
        QCOMPARE(f.navigator.stack(), (QStringList{"/", "/a", ""}));
        QVERIFY(f.navigator.closePage("/a", QStringLiteral("saved")));
        QCOMPARE(f.navigator.stack(), QStringList{"/"});
        QCOMPARE(runTask(awaitResult(opened)), QVariant(QStringLiteral("saved")));
        QVERIFY(!f.navigator.closePage("/"));
        QCOMPARE(f.navigator.stack(), QStringList{"/"});
    }

    // A dialog that has done its work leaves by its name also under a notice over it, which
    // goes with it, and its opener gets the result; the page below and a dialog of another
    // name stay, and an empty or unknown name closes nothing.
    void closeLayerTakesTheLayersOverItAlong()
    {
        Fixture f;
        f.navigator.toNamed("/a");
        f.navigator.overlay().show([] { return new QLabel("other"); }, {.name = QStringLiteral("other")});
        OverlayEntry *dialog = f.navigator.overlay().show([] { return new QLabel("form"); }, {.name = QStringLiteral("form")});
        PendingResult closed = dialog->result();
        f.navigator.overlay().show([] { return new QLabel("notice"); });
        QVERIFY(!f.navigator.closeLayer(QString()));
        QVERIFY(!f.navigator.closeLayer(QStringLiteral("/a")));
        QVERIFY(!f.navigator.closeLayer(QStringLiteral("unknown")));
        QCOMPARE(f.navigator.stack(), (QStringList{"/", "/a", "other", "form", ""}));
        QVERIFY(f.navigator.closeLayer(QStringLiteral("form"), QStringLiteral("saved")));
        QCOMPARE(f.navigator.stack(), (QStringList{"/", "/a", "other"}));
        QCOMPARE(runTask(awaitResult(closed)), QVariant(QStringLiteral("saved")));
        QCOMPARE(f.navigator.currentRoute(), QStringLiteral("/a"));
    }

    void argumentsReachThePage()
    {
        Fixture f;
        const QVariantMap arguments{{"simple_growing_area_model_id", 42}};
        f.navigator.toNamed("/withController", arguments);
        QCOMPARE(f.argumentsSeenByPage, arguments);
        QCOMPARE(f.navigator.arguments(), arguments);
        f.navigator.back();
        QVERIFY(f.navigator.arguments().isEmpty());
    }

    void unknownNameOpensTheFallbackPageUnderItsName()
    {
        Fixture f;
        QVERIFY_THROWS_EXCEPTION(RouteNotFound, f.navigator.toNamed("/nowhere"));
        QCOMPARE(f.navigator.stack(), QStringList{"/"});

        f.navigator.setUnknownRoute(plainRoute("/loginPage"));
        const QVariantMap arguments{{"k", "v"}};
        f.navigator.toNamed("/nowhere", arguments);
        QCOMPARE(f.navigator.currentRoute(), QStringLiteral("/loginPage"));
        QCOMPARE(f.navigator.arguments(), arguments);
    }

    void failingPageBuilderOpensNothing()
    {
        Fixture f;
        f.navigator.toNamed("/a");
        const RouteDefinition broken{.name = "/broken",
                                     .page = [&f]() -> QWidget * {
                                         f.registry.find<AppWideController>(); // nobody registered it
                                         return nullptr;
                                     },
                                     .binding = [&f] { f.registry.put(std::make_unique<PageController>()); }};
        QVERIFY_THROWS_EXCEPTION(ControllerNotFound, f.navigator.toPage(broken));
        QCOMPARE(f.navigator.stack(), (QStringList{"/", "/a"}));
        QCOMPARE(f.navigator.currentRoute(), QStringLiteral("/a"));
        QCOMPARE(g_closed, QStringList{"page 1"}); // what the binding made went with the route

        // Controllers made from now on belong to "/a" again.
        f.registry.put(std::make_unique<DialogController>());
        f.navigator.back();
        QCOMPARE(g_closed, (QStringList{"page 1", "dialog"}));
    }

    // A controller started by the builder may send the user elsewhere (an expired session on
    // start) before the builder fails; the route it went to stays and nothing is thrown.
    void builderThatNavigatedAwayThenFailedLeavesTheNewRoute()
    {
        Fixture f;
        f.navigator.toNamed("/a");
        const RouteDefinition leaving{.name = "/leaving", .page = [&f]() -> QWidget * {
                                          f.navigator.offAllNamed("/b");
                                          throw std::runtime_error("controller gone with its route");
                                      }};
        f.navigator.toPage(leaving);
        QCOMPARE(f.navigator.stack(), QStringList{"/b"});
        QCOMPARE(f.navigator.currentRoute(), QStringLiteral("/b"));
    }

    // Replacing the whole stack never shows the pages below the top on the way: a page shown
    // again rebuilds itself, maybe on controllers that went already.
    void replacingTheWholeStackRevealsNoPageBelow()
    {
        Fixture f;
        QVERIFY(widget_helpers::showOffscreen(f.host, QSize(400, 300)));
        f.navigator.toNamed("/a");
        f.navigator.toNamed("/b");
        auto *below = f.navigator.view()->findChild<QLabel *>("/a");
        QVERIFY(below && !below->isVisible());
        int shown = 0;
        ShowCounter counter(below, shown);
        f.navigator.offAllNamed("/c");
        widget_helpers::settle();
        QCOMPARE(shown, 0);
        QCOMPARE(f.navigator.stack(), QStringList{"/c"});
        QVERIFY(f.navigator.view()->findChild<QLabel *>("/c")->isVisible());
    }

    void slidingPageCoversThePageBelowUntilItArrives()
    {
        Fixture f;
        QVERIFY(widget_helpers::showOffscreen(f.host, QSize(400, 300)));
        f.navigator.toPage({.name = "/sliding", .page = [] { return labelPage("/sliding"); }});
        auto *below = f.navigator.view()->findChild<QLabel *>("/");
        auto *sliding = f.navigator.view()->findChild<QLabel *>("/sliding");
        QVERIFY(below->isVisible()); // still seen while the new page slides over it
        QTRY_COMPARE(sliding->pos(), QPoint(0, 0));
        QTRY_VERIFY(!below->isVisible());
        QCOMPARE(sliding->size(), f.navigator.view()->size());
    }
};

ZELVANE_TEST_MAIN(NavigatorTest)

} // namespace navigator_test

#include "navigator_test.moc"
