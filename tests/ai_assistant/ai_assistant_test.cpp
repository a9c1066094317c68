/*
 * Drives the assistant's pages and controllers on a fake clock and checks their observable state.
 * Most cases navigate to a route, wait for the page widget and then take its controller from the
 * registry; the chat logic case registers a controller itself with a scripted image picker. The
 * fixture is rebuilt for each case and data row, so no state passes between them. Page and
 * controller pointers are valid only while that fixture and its route last.
 */
#include "tech_maps_fixture.h"
#include "async_test.h"
#include "test_main.h"

#include "ai_assistant/application/ai_chat_controllers.h"
#include "ai_assistant/application/task_module_controllers.h"
#include "ai_assistant/presentation/ai_chat_pages.h"
#include "ai_assistant/presentation/task_module_pages.h"
#include "platform/async/launch.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

namespace ai_assistant_test {

// The assistant's pages: the chat (which sends nothing yet) and the task module's start
// day and progress timeline.
class AiAssistantTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TechMapsFixture> _fx;

    void openFixture(QSize size = QSize(1280, 800))
    {
        // The old fixture is destroyed before the new one is built. A plain assignment would build
        // the second while the first still existed, for example when chatScreens() reopens after
        // init().
        _fx.reset();
        _fx = std::make_unique<TechMapsFixture>(size);
    }

    // Finds the page by its widget type under the host, so Page must be the class that the route
    // builds. Returns null when it does not appear in time, which callers check before using it.
    template<typename Page>
    Page *shownPage(const QString &route, const QVariantMap &arguments = {})
    {
        _fx->navigator->toNamed(route, arguments);
        if (!_fx->waitFor([this] { return _fx->host.findChild<Page *>() != nullptr; }))
            return nullptr;
        widget_helpers::settle();
        // Looked up again after settling, so the pointer is to the page present once pending
        // events have run.
        return _fx->host.findChild<Page *>();
    }

private slots:
    void init() { openFixture(); }
    void cleanup() { _fx.reset(); }

    void progressTimeline_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("logo");
        QTest::addColumn<bool>("title");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("done");
        // The rows sit on both sides of the changes: the logo is off at 499 ms and on at 500. A
        // step of -1 means that none is shown or done yet.
        QTest::newRow("499 ms") << 499 << false << false << -1 << -1;
        QTest::newRow("500 ms") << 500 << true << false << -1 << -1;
        QTest::newRow("900 ms") << 900 << true << true << -1 << -1;
        QTest::newRow("1999 ms") << 1999 << true << true << -1 << -1;
        QTest::newRow("step 0 shown") << 2000 << true << true << 0 << -1;
        QTest::newRow("step 0 done") << 2500 << true << true << 0 << 0;
        // At 2000 + 3600 = 5600 ms step 3 has just appeared. Step 2 appeared at 4400 and was done
        // at 4900, so the last completed step is 2.
        QTest::newRow("step 3 shown") << 2000 + 1200 * 3 << true << true << 3 << 2;
        QTest::newRow("step 7 shown") << 10400 << true << true << 7 << 6;
        QTest::newRow("long after") << 30000 << true << true << 7 << 7;
    }

    // Step i shows at 2000 + 1200·i ms and is done 500 ms later; the last one keeps its
    // spinner, since nothing finishes the preparation.
    void progressTimeline()
    {
        QFETCH(int, at);
        QFETCH(bool, logo);
        QFETCH(bool, title);
        QFETCH(int, active);
        QFETCH(int, done);
        auto *page = shownPage<TaskModuleLoadingPage>(QStringLiteral("/taskModuleLoadingPage"));
        QVERIFY(page);
        auto *controller = ControllerRegistry::instance().find<TaskModuleLoadingPageController>();
        // The clock moves in pieces of at most 50 ms with events processed between them, so work
        // woken by one piece can set its next delay before time goes on. For 499 the pieces are
        // nine of 50 and one of 49, which never overshoots the target.
        for (int elapsed = 0; elapsed < at; elapsed += std::min(50, at - elapsed)) {
            _fx->clock.advance(std::chrono::milliseconds(std::min(50, at - elapsed)));
            QCoreApplication::processEvents();
        }
        QCOMPARE(controller->isLogoVisible.value(), logo);
        QCOMPARE(controller->isTitleVisible.value(), title);
        QCOMPARE(controller->activeStep.value(), active);
        QCOMPARE(controller->completedStep.value(), done);
        QVERIFY(!controller->isFinished.value());
        widget_helpers::settle();
        // At 30000 ms completedStep is already 7, yet the mark of step 7 is still 1, the same as
        // when it appeared at 10400 ms, while step 6 has 2.
        if (active == 7) {
            QCOMPARE(page->markOf(7), 1);
            QCOMPARE(page->markOf(6), 2);
            if (at == 30000)
                widget_helpers::grabPng(_fx->host, QStringLiteral("task_progress"));
        }
        QCOMPARE(page->isStepShown(0), active >= 0);

        // The token is kept by value because the controller may be gone after going back; only the
        // token is read from then on.
        const CancelToken token = controller->cancelToken();
        QVERIFY(_fx->navigator->back());
        widget_helpers::settle();
        QVERIFY(token.isCancelled());
    }

    // Option 2 opens the wheel at once with today, so Select is enabled without a turn; the
    // wheel keeps to its range; going back to today keeps the date for later.
    void startDayChoice()
    {
        auto *page = shownPage<TaskModulePage>(QStringLiteral("/taskModulePage"));
        QVERIFY(page);
        auto *controller = ControllerRegistry::instance().find<TaskModulePageController>();
        QVERIFY(!controller->isButtonEnabled.value());
        // The spy must exist before the choice is made, since it records only signals emitted
        // after its construction.
        QSignalSpy dialogs(controller, &TaskModulePageController::dateDialogRequested);
        controller->setSelectedObject(TaskModulePageController::chooseDate);
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(controller->selectedDate.value(), std::optional<QDate>(TaskModulePageController::firstDate()));
        QVERIFY(controller->isButtonEnabled.value());
        QVERIFY(controller->isDateDialogVisible.value());
        // 500 days past the first date lies beyond the range, so the controller stores the last
        // date instead of refusing the value.
        controller->setSelectedDate(TaskModulePageController::firstDate().addDays(500));
        QCOMPARE(controller->selectedDate.value(), std::optional<QDate>(TaskModulePageController::lastDate()));
        controller->setSelectedObject(TaskModulePageController::today);
        QVERIFY(controller->selectedDate.value().has_value());
        QVERIFY(controller->isButtonEnabled.value());
    }

    // The hint empties on focus and comes back on blur only for an empty input; sending
    // records the event and changes nothing; a second picture replaces the first.
    void chat()
    {
        // The picker takes these in order, and the empty string stands for a dialog closed without
        // a choice. takeFirst() needs a non-empty list, so the case may pick at most three times.
        QStringList picks{QStringLiteral("/tmp/one.png"), QString(), QStringLiteral("/tmp/two.png")};
        auto *controller = ControllerRegistry::instance().put(std::make_unique<AiChatPageController>([&picks]() -> QCoro::Task<std::optional<QString>> {
            const QString next = picks.takeFirst();
            co_return next.isEmpty() ? std::nullopt : std::optional<QString>(next);
        }));
        QVERIFY(!controller->sessionId().isEmpty());
        QCOMPARE(controller->hintText.value(), QStringLiteral("Ask your question"));
        controller->setInputFocused(true);
        QVERIFY(controller->hintText.value().isEmpty());
        controller->setInputText(QStringLiteral("Why are the leaves yellow?"));
        // Blur with text entered must leave the hint empty; the blur after the text is cleared
        // brings it back.
        controller->setInputFocused(false);
        QVERIFY(controller->hintText.value().isEmpty());
        controller->sendMessage();
        QVERIFY(controller->messages.value().isEmpty());
        QCOMPARE(controller->inputText.value(), QStringLiteral("Why are the leaves yellow?"));
        controller->setInputText(QString());
        controller->setInputFocused(false);
        QCOMPARE(controller->hintText.value(), QStringLiteral("Ask your question"));

        runTask(controller->pickImages());
        QCOMPARE(controller->images.value().size(), 1);
        QVERIFY(!controller->images.value().first().loaded);
        // A picture counts as loaded 499 + 1 = 500 ms after it was picked, so both sides of that
        // moment are checked.
        _fx->clock.advance(std::chrono::milliseconds(499));
        QVERIFY(!controller->images.value().first().loaded);
        _fx->clock.advance(std::chrono::milliseconds(1));
        QVERIFY(controller->images.value().first().loaded);
        runTask(controller->pickImages()); // nothing picked
        QCOMPARE(controller->images.value().first().path, QStringLiteral("/tmp/one.png"));
        runTask(controller->pickImages());
        QCOMPARE(controller->images.value().size(), 1);
        QCOMPARE(controller->images.value().first().path, QStringLiteral("/tmp/two.png"));
        // The replacement starts unloaded, although the picture it replaced had finished loading.
        QVERIFY(!controller->images.value().first().loaded);
        controller->removeImage(controller->images.value().first());
        QVERIFY(controller->images.value().isEmpty());
    }

    // Only the general question is offered; it opens the chat without a section.
    void cropChoiceOffersTheGeneralQuestion()
    {
        auto *page = shownPage<AiChatCropSelectionPage>(QStringLiteral("/aiChatCropSelectionPage"));
        QVERIFY(page);
        QVERIFY(_fx->waitFor([page] { return page->chipCount() == 1; }));
        // nullopt stands for the general question, so the chat route must receive no section
        // argument at all.
        ControllerRegistry::instance().find<AiChatCropSelectionPageController>()->moveForward(std::nullopt);
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/aiChatPage"));
        QVERIFY(!_fx->navigator->arguments().contains(QStringLiteral("section")));
    }

    void chatScreens_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }

    void chatScreens()
    {
        QFETCH(QSize, size);
        // init() has already opened a 1280 by 800 fixture; this replaces it with the row's size
        // before any page pointer is taken.
        openFixture(size);
        auto *page = shownPage<AiChatPage>(QStringLiteral("/aiChatPage"));
        QVERIFY(page);
        QTest::qWait(300);
        // The input block holds its text and both round buttons whole: none is cut by the
        // panel's edge.
        auto *input = page->findChild<QTextEdit *>();
        QVERIFY(input);
        QWidget *panel = input->parentWidget();
        // Only direct children are compared, because geometry() is relative to the parent; a
        // deeper widget's rectangle would not be in the panel's coordinates. Hidden parts are
        // skipped.
        for (QWidget *part : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (part->isVisibleTo(panel))
                QVERIFY2(panel->rect().contains(part->geometry()), part->metaObject()->className());
        }
        widget_helpers::grabPng(_fx->host, QStringLiteral("chat_") + QString::fromLatin1(QTest::currentDataTag()));
    }
};

ZELVANE_TEST_MAIN(AiAssistantTest)

} // namespace ai_assistant_test

#include "ai_assistant_test.moc"
