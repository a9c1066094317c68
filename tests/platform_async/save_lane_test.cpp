#include "test_main.h"

#include "platform/async/endable_sleep.h"
#include "platform/async/manual_clock.h"
#include "platform/async/save_lane.h"

#include <QApplication>
#include <QObject>

namespace save_lane_test {

using namespace std::chrono_literals;

namespace {

constexpr auto debounce = 800ms;
constexpr auto latency = 500ms;

struct Reply {
    QString value;
    bool stored = false;
};

using Lane = SaveLane<QString, Reply>;

// A backend that takes `latency` per request, stores what it is sent unless told to refuse
// the next request, and notes how many requests ran at once.
struct Backend {
    explicit Backend(ManualClock *manual) : clock(manual) {}

    ManualClock *clock;
    QStringList received;
    QString holds = QStringLiteral("s0");
    QStringList calledOff;
    int refuseNext = 0;
    int running = 0;
    int mostAtOnce = 0;
};

// With a token, the request stops as soon as it is cancelled, and the backend stores nothing.
QCoro::Task<Reply> sendTo(Backend *backend, QString value, std::optional<CancelToken> token = std::nullopt)
{
    backend->received.append(value);
    backend->mostAtOnce = std::max(backend->mostAtOnce, ++backend->running);
    EndableSleep sleep(latency);
    CancelToken::Subscription stop;
    if (token)
        stop = token->onCancel([backend, &sleep](const QString &reason) {
            backend->calledOff.append(reason);
            sleep.end();
        });
    const bool answered = co_await sleep.wait();
    --backend->running;
    if (!answered)
        co_return Reply{value, false};
    if (backend->refuseNext > 0) {
        --backend->refuseNext;
        co_return Reply{value, false};
    }
    backend->holds = value;
    co_return Reply{value, true};
}

// The record's owner: what it stores of the record, and what an editor opened from it shows:
// a reply shows the stored value unless a newer edit waits (so a refusal rolls back).
struct Owner {
    QString stored = QStringLiteral("s0");
    QString shown = QStringLiteral("s0");
};


struct Run {
    explicit Run(ManualClock *clock) : backend(clock) {}

    Backend backend;
    Owner owner;
    int heardByNoEditor = 0;
    int calledAfterClose = 0;
    int pendingTimers = 0;
    bool failedAtEnd = false;
    QStringList answers;
    QString unknownStep;
};

// Runs a script of steps, one letter each with an argument: "e:x" the editor's edit x, "n:x"
// the edit x sent without debounce, "s:x" x sent now, its reply noted in `answers`, "w:N" N ms
// pass, "c" the editor closes and drops its lane (the owner alone hears the replies from then
// on: `unheard` counts those), "o" an editor opens again on the record's lane, "x" the backend
// refuses the next request, "r" the not-saved state's retry, "d" the owner goes (its lanes with
// it), "k" the owner calls the request in flight off. A cancellable road calls the flight off
// when a newer edit comes ("newer").
Run runScript(const QString &script, bool cancellable)
{
    ManualClock clock;
    Clock::setInstance(&clock);
    Run run(&clock);
    auto ownerObject = std::make_unique<QObject>();
    auto lanes = std::make_unique<SaveLanes>();
    Backend *road = &run.backend;
    Owner *record = &run.owner;
    int *heardByNoEditor = &run.heardByNoEditor;
    const auto make = [&] {
        Lane::Road lane;
        if (cancellable) {
            lane.sendCancellable = [road](QString value, CancelToken token) {
                return sendTo(road, std::move(value), std::move(token));
            };
            lane.callOffReason = QStringLiteral("newer");
        } else {
            lane.send = [road](QString value) { return sendTo(road, std::move(value)); };
        }
        lane.stored = [](const Reply &reply) { return reply.stored; };
        lane.answered = [record](const QString &, const Reply &reply, bool newerWaiting) {
            if (reply.stored)
                record->stored = reply.value;
            if (!newerWaiting)
                record->shown = record->stored;
        };
        lane.unheard = [heardByNoEditor](const QString &, const Reply &, bool) { ++*heardByNoEditor; };
        lane.owner = ownerObject.get();
        return Lane::create(debounce, std::move(lane), QStringLiteral("test record"));
    };

    // The open editor: it shows what it sends, and is never called once it has closed.
    auto editor = std::make_unique<QObject>();
    std::shared_ptr<Lane> lane;
    const auto open = [&] {
        editor = std::make_unique<QObject>();
        lane = lanes->lane<Lane>(QStringLiteral("record"), make);
        QObject *watching = editor.get();
        lane->watch(watching, {.started = [&, watching](const QString &) { run.calledAfterClose += editor.get() != watching; },
                               .answered = [&, watching](const QString &, const Reply &, bool) {
                                   run.calledAfterClose += editor.get() != watching;
                               }});
    };
    open();

    QStringList *answers = &run.answers;
    for (const QString &step : script.split(QLatin1Char(' '))) {
        const QString argument = step.mid(2);
        switch (step.at(0).toLatin1()) {
        case 'e':
            run.owner.shown = argument;
            lane->edit(argument);
            break;
        case 'n':
            run.owner.shown = argument;
            lane->editNow(argument);
            break;
        case 's':
            run.owner.shown = argument;
            launch([](std::shared_ptr<Lane> sending, QString value, QStringList *into) -> QCoro::Task<> {
                const std::optional<Reply> reply = co_await sending->sendNow(std::move(value));
                into->append(reply ? reply->value : QStringLiteral("none"));
            }(lane, argument, answers),
                   QStringLiteral("send now"));
            break;
        case 'w':
            clock.advance(std::chrono::milliseconds(argument.toInt()));
            break;
        case 'c':
            lane->handOver();
            lane.reset();
            editor.reset();
            break;
        case 'o':
            open();
            break;
        case 'x':
            ++run.backend.refuseNext;
            break;
        case 'r':
            if (!lane->retry())
                run.unknownStep = QStringLiteral("the retry started nothing");
            break;
        case 'd':
            lanes.reset();
            ownerObject.reset();
            break;
        case 'k':
            if (!lane->callOff(QStringLiteral("owner")))
                run.unknownStep = QStringLiteral("nothing to call off");
            break;
        default:
            run.unknownStep = QStringLiteral("unknown step ") + step;
        }
    }
    if (lane)
        run.failedAtEnd = lane->failedEdit().has_value();
    run.pendingTimers = clock.pendingTimerCount();
    lane.reset();
    lanes.reset();
    Clock::setInstance(nullptr);
    return run;
}

} // namespace

class SaveLaneTest : public QObject {
    Q_OBJECT

private slots:
    // Scripts of edits, waits and closes (`runScript`) over a plain road.
    void everyEditReachesTheBackendOnce_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("received");
        QTest::addColumn<QString>("backendHolds");
        QTest::addColumn<QString>("ownerStored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("unheard");

        QTest::newRow("pauses shorter than the debounce: one save") << "e:a w:500 e:b w:500 e:c w:2000"
                                                                    << QStringList{"c"} << "c" << "c" << "c" << 0;
        QTest::newRow("closed during the debounce: sent at once") << "e:a w:300 c w:600"
                                                                  << QStringList{"a"} << "a" << "a" << "a" << 1;
        QTest::newRow("closed during the flight: the owner hears the reply") << "e:a w:900 c w:2000"
                                                                             << QStringList{"a"} << "a" << "a" << "a" << 1;
        QTest::newRow("edits during the flight coalesce") << "e:a w:900 e:b w:100 e:c w:3000"
                                                          << QStringList{"a", "c"} << "c" << "c" << "c" << 0;
        QTest::newRow("edited during the flight, then closed") << "e:a w:900 e:b c w:3000"
                                                               << QStringList{"a", "b"} << "b" << "b" << "b" << 2;
        QTest::newRow("sent without debounce behind the flight") << "e:a w:900 n:b n:c w:3000"
                                                                 << QStringList{"a", "c"} << "c" << "c" << "c" << 0;
        QTest::newRow("refused, nothing newer: rolled back") << "x e:a w:2000"
                                                             << QStringList{"a"} << "s0" << "s0" << "s0" << 0;
        QTest::newRow("refused, a newer edit waits: kept and sent") << "x e:a w:900 e:b w:3000"
                                                                    << QStringList{"a", "b"} << "b" << "b" << "b" << 0;
        QTest::newRow("refused, then the retry sends it again") << "x e:a w:2000 r w:1000"
                                                                << QStringList{"a", "a"} << "a" << "a" << "a" << 0;
        QTest::newRow("retry during the debounce sends the waiting edit") << "e:a w:100 r w:600"
                                                                          << QStringList{"a"} << "a" << "a" << "a" << 0;
        QTest::newRow("reopened during the flight: the new editor hears the reply")
            << "e:a w:900 c o w:1000" << QStringList{"a"} << "a" << "a" << "a" << 0;
        QTest::newRow("reopened during the flight: one line of saves") << "e:a w:900 c o e:b w:300 c w:3000"
                                                                       << QStringList{"a", "b"} << "b" << "b" << "b" << 2;
        QTest::newRow("the owner goes too: the lane lives to its last reply")
            << "e:a w:900 e:b c d w:3000" << QStringList{"a", "b"} << "b" << "s0" << "b" << 0;
        QTest::newRow("the owner goes during the debounce: sent all the same")
            << "e:a w:100 c d w:3000" << QStringList{"a"} << "a" << "s0" << "a" << 0;
    }

    void everyEditReachesTheBackendOnce()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, received);
        QFETCH(QString, backendHolds);
        QFETCH(QString, ownerStored);
        QFETCH(QString, shown);
        QFETCH(int, unheard);

        const Run run = runScript(script, false);
        QVERIFY2(run.unknownStep.isEmpty(), qPrintable(run.unknownStep));
        QCOMPARE(run.backend.received, received);
        QCOMPARE(run.backend.holds, backendHolds);
        QCOMPARE(run.owner.stored, ownerStored);
        QCOMPARE(run.owner.shown, shown);
        QCOMPARE(run.heardByNoEditor, unheard);
        QCOMPARE(run.backend.mostAtOnce, 1);
        QCOMPARE(run.calledAfterClose, 0);
        QCOMPARE(run.pendingTimers, 0);
    }

    // A road whose newer edit calls the request in flight off (`callOffReason`): the request
    // stops at once with the lane's reason, or the owner's (`callOff`), its reply rolls
    // nothing back, and the newer edit follows after its own debounce (or at once). "s:x"
    // sends x now and notes the reply it waits for; "k" is the owner calling the flight off.
    void aNewerEditCallsTheFlightOff_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("received");
        QTest::addColumn<QString>("backendHolds");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("calledOff");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("failed");

        QTest::newRow("an edit during the flight calls it off, then waits its debounce")
            << "e:a w:900 e:b w:700 w:700" << QStringList{"a", "b"} << "b" << "b" << QStringList{"newer"}
            << QStringList{} << false;
        QTest::newRow("sent now during the flight: called off, sent at once, its reply waited for")
            << "e:a w:900 s:b w:600" << QStringList{"a", "b"} << "b" << "b" << QStringList{"newer"} << QStringList{"b"}
            << false;
        QTest::newRow("called off by the owner: no rollback of a newer edit, no failure")
            << "e:a w:900 k w:100 s:b w:600" << QStringList{"a", "b"} << "b" << "b" << QStringList{"owner"}
            << QStringList{"b"} << false;
        QTest::newRow("called off by the owner, nothing newer") << "e:a w:900 k w:1000"
                                                                << QStringList{"a"} << "s0" << "s0" << QStringList{"owner"}
                                                                << QStringList{} << false;
        QTest::newRow("edited during the flight, then closed: the newer edit is sent")
            << "e:a w:900 e:b c w:2000" << QStringList{"a", "b"} << "b" << "b" << QStringList{"newer"} << QStringList{}
            << false;
        QTest::newRow("closed during the flight: nothing is called off")
            << "e:a w:900 c w:2000" << QStringList{"a"} << "a" << "a" << QStringList{} << QStringList{} << false;
        QTest::newRow("sent now, then a newer edit: the reply of the newer")
            << "e:a w:100 s:b e:c w:2000" << QStringList{"b", "c"} << "c" << "c" << QStringList{"newer"}
            << QStringList{"c"} << false;
        QTest::newRow("sent now and refused: its reply, rolled back")
            << "x s:a w:600" << QStringList{"a"} << "s0" << "s0" << QStringList{} << QStringList{"a"} << true;
    }

    void aNewerEditCallsTheFlightOff()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, received);
        QFETCH(QString, backendHolds);
        QFETCH(QString, shown);
        QFETCH(QStringList, calledOff);
        QFETCH(QStringList, answers);
        QFETCH(bool, failed);

        const Run run = runScript(script, true);
        QVERIFY2(run.unknownStep.isEmpty(), qPrintable(run.unknownStep));
        QCOMPARE(run.backend.received, received);
        QCOMPARE(run.backend.holds, backendHolds);
        QCOMPARE(run.owner.shown, shown);
        QCOMPARE(run.backend.calledOff, calledOff);
        QCOMPARE(run.answers, answers);
        QCOMPARE(run.backend.mostAtOnce, 1);
        QCOMPARE(run.calledAfterClose, 0);
        // A called-off save is no failure: there is nothing to retry.
        QCOMPARE(run.failedAtEnd, failed);
        QCOMPARE(run.pendingTimers, 0);
    }

    // The editor's side: the not-saved state follows the last reply, the retry is refused
    // while a request runs or when nothing failed, and the edit waiting stays readable.
    void editorFollowsTheLane()
    {
        ManualClock clock;
        Clock::setInstance(&clock);
        Backend backend(&clock);
        Backend *road = &backend;
        auto lane = Lane::create(debounce,
                                 {.send = [road](QString value) { return sendTo(road, std::move(value)); },
                                  .stored = [](const Reply &reply) { return reply.stored; }},
                                 QStringLiteral("test record"));
        QObject editor;
        QStringList seen;
        lane->watch(&editor, {.started = [&](const QString &sent) { seen.append("saving " + sent); },
                              .answered = [&](const QString &sent, const Reply &reply, bool newerWaiting) {
                                  seen.append(QStringLiteral("%1 %2%3").arg(reply.stored ? "saved" : "not saved", sent,
                                                                            newerWaiting ? " (newer waits)" : ""));
                              }});

        QVERIFY(!lane->retry());
        backend.refuseNext = 1;
        lane->edit(QStringLiteral("a"));
        QVERIFY(lane->isBusy());
        QCOMPARE(lane->waitingEdit().value_or(QString()), QStringLiteral("a"));
        clock.advance(debounce);
        QVERIFY(lane->isSending());
        QVERIFY(!lane->retry());
        lane->edit(QStringLiteral("b"));
        lane->discard();
        clock.advance(latency);
        QCOMPARE(lane->failedEdit().value_or(QString()), QStringLiteral("a"));
        QVERIFY(!lane->isBusy());
        QVERIFY(lane->retry());
        clock.advance(latency);
        QCOMPARE(seen, QStringList({"saving a", "not saved a", "saving a", "saved a"}));
        QVERIFY(!lane->failedEdit());
        QCOMPARE(backend.received, QStringList({"a", "a"}));
        Clock::setInstance(nullptr);
    }
};

ZELVANE_TEST_MAIN(SaveLaneTest)

} // namespace save_lane_test

#include "save_lane_test.moc"
