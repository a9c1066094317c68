/*
 * Tests the road of a link from a command line, or from a later start of the program, to the
 * receiver and on to the accepted invitation. LinkDelivery checks the text and holds a link until
 * a receiver is set, while SingleInstance listens on a socket in a runtime directory and brings in
 * what other processes send. The narrower tests record what the receiver gets; the last one runs
 * the application's receiver and a DeepLinkController against a scripted backend. The delivery
 * object and the pending link data are shared by the whole process, so both are reset around each
 * test. Where a second process is needed the program itself is started, and the waiting keeps the
 * event loop running because the first instance lives in this process.
 */
#include "../main_menu/main_menu_fixture.h"
#include "log_capture.h"
#include "test_main.h"

#include "app/link_receiver.h"
#include "main_menu/application/deep_link_controller.h"
#include "main_menu/presentation/role/pop_up/role_dialogs.h"
#include "common/widgets/buttons/kit_button.h"
#include "platform/links/link_delivery.h"
#include "platform/links/single_instance.h"

#include <QDialog>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace link_delivery_test {

namespace {

// The same id sits in the link, in the acceptance path and in the log checks: finding it in the
// log means that the link's text was written there.
const QString invitationId = QStringLiteral("inv-1");
const QString acceptPath = QStringLiteral("/auth/api/v1/invitations/inv-1/reply");

// The base comes from the program's own InvitationPayload, so the link stays one that the program
// recognises if the base changes.
QString invitationLink()
{
    return InvitationPayload::invitationBase().toString() + QStringLiteral("?code=inv-1&role=admin&company=New");
}

// What reached the receiver.
struct Received {
    QStringList links;
    Received()
    {
        // The receiver captures this object's address, so the object has to stay where it is until
        // the destructor removes the receiver. A link that was already waiting is recorded during
        // this call.
        LinkDelivery::instance().setReceiver([this](const QString &link) { links << link; });
    }
    // Without this a later delivery would write into a destroyed list.
    ~Received() { LinkDelivery::instance().setReceiver({}); }
};

// The host program started a second time with the link, its runtime directory (where the
// running program's socket is) pointed at `runtimeDir`.
std::unique_ptr<QProcess> startProgram(const QString &runtimeDir, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    // The second program needs no display this way, so the tests can run on a machine without one.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(environment);
    // The program's error output appears with the test's own, which shows why a start failed.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Returns before the program has done anything, so the caller has to wait, and has to keep the
    // process object alive until then.
    process->start(QStringLiteral(ZELVANE_PROGRAM), arguments);
    return process;
}

// Waits with the event loop running: the running program answers on it.
bool endsWell(QProcess &process, int timeoutMs = 60000)
{
    // A blocking waitForFinished() would stop this thread's event loop, on which the running
    // instance answers, and the later start would get no reply. A timeout, a crash and a non-zero
    // exit code all give false.
    return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, timeoutMs)
        && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

// The members are built per test: the runtime directory always, the main menu fixture only by
// startSession().
class LinkDeliveryTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A new directory gives each test a socket path that no earlier test has used.
        _runtime = std::make_unique<QTemporaryDir>();
        // This data is static, so an invitation left by one test would otherwise open in the next.
        DeepLinkController::pendingDeepLinkData().reset();
    }
    void cleanup()
    {
        _fixture.reset();
        _runtime.reset();
        // Received removes its own receiver; this also covers the one that installLinkReceiver()
        // sets up.
        LinkDelivery::instance().setReceiver({});
    }

    void linkArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("link"); // null: none

        // The first entry is the program's name and is not taken for a link.
        QTest::newRow("program alone") << QStringList{"Zelvane"} << QString();
        QTest::newRow("a link") << QStringList{"Zelvane", "https://zelvane.app/invite?code=a"}
                                << "https://zelvane.app/invite?code=a";
        // The option is skipped and "x" is returned although it is no address: picking the
        // argument and judging its text are separate steps, and the second belongs to deliver().
        QTest::newRow("options are no link") << QStringList{"Zelvane", "--verbose", "x"} << "x";
        QTest::newRow("nothing at all") << QStringList{} << QString();
    }

    void linkArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, link);
        // No link and an empty link compare equal here, since value_or() turns a missing value
        // into a null string.
        QCOMPARE(LinkDelivery::linkArgument(arguments).value_or(QString()), link);
    }

    // Checked as text before the receiver sees it; a refusal is logged without the text.
    void textChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // empty: delivered

        QTest::newRow("invitation link") << invitationLink() << QString();
        QTest::newRow("empty") << QString() << "empty";
        QTest::newRow("blank") << "   " << "empty";
        // Adding maxLength characters to a link that is not empty passes the limit however long
        // the link itself is.
        QTest::newRow("over-long") << invitationLink() + QString(LinkDelivery::maxLength, u'x') << "longer than 2048";
        QTest::newRow("control character") << invitationLink() + u'\x01' << "not text";
        QTest::newRow("line break") << invitationLink() + "\ninv-1" << "not text";
        // fromUtf8() puts replacement characters in place of the two invalid bytes, so deliver()
        // sees those characters and not the bytes.
        QTest::newRow("bytes that were not text") << QString::fromUtf8("https://zelvane.app/invite?code=inv-1\xff\xfe")
                                                  << "not text";
    }

    void textChecks()
    {
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        Received received;
        LogCapture log;
        QCOMPARE(LinkDelivery::instance().deliver(text, LinkDelivery::Source::commandLine), refusal.isEmpty());
        // An accepted text arrives unchanged and exactly once, and a refused one does not arrive
        // at all.
        QCOMPARE(received.links, refusal.isEmpty() ? QStringList{text} : QStringList{});
        if (!refusal.isEmpty()) {
            QVERIFY2(log.contains(refusal), qPrintable(log.text()));
            // The reason has to be in the log, but not the text it was given for. The rows built
            // from the invitation link would show its id here.
            QVERIFY(!log.contains(invitationId));
        }
    }

    // A link that arrives before the application installs its receiver waits for it.
    void linkWaitsForTheReceiver()
    {
        // No receiver is set at this point, and the delivery still reports success because the
        // link is kept.
        QVERIFY(LinkDelivery::instance().deliver(invitationLink(), LinkDelivery::Source::commandLine));
        // Setting the receiver hands over the waiting link within the call, so the list can be
        // compared without running the event loop.
        Received received;
        QCOMPARE(received.links, QStringList{invitationLink()});
    }

    // A later start hands its link to the running program, which takes it and asks for its
    // window, also while it is busy in a dialog; a refused argument still brings the window.
    void laterStartHandsOver_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("inDialog");
        QTest::addColumn<QStringList>("delivered");

        QTest::newRow("link") << invitationLink() << false << QStringList{invitationLink()};
        QTest::newRow("while a dialog runs") << invitationLink() << true << QStringList{invitationLink()};
        // 3000 characters exceed the limit of 2048, so no link is expected, yet the later start
        // still has to ask for the window.
        QTest::newRow("over-long argument") << QString(3000, u'a') << false << QStringList{};
    }

    void laterStartHandsOver()
    {
        QFETCH(QString, argument);
        QFETCH(bool, inDialog);
        QFETCH(QStringList, delivered);
        Received received;
        SingleInstance running(SingleInstance::socketPathIn(_runtime->path()));
        // This instance must hold the socket before the program starts, or the later start would
        // find nobody to hand its link to.
        QCOMPARE(running.start(std::nullopt), SingleInstance::Role::first);
        QSignalSpy activations(&running, &SingleInstance::activationRequested);
        LogCapture log;

        // Declared outside the branch because the process is checked after the dialog is gone.
        std::unique_ptr<QProcess> later;
        if (inDialog) {
            QDialog dialog;
            // The timer fires only once exec() runs its nested event loop, so the whole hand-over
            // happens while the dialog is open. The end of the process then accepts the dialog and
            // lets exec() return.
            QTimer::singleShot(0, &dialog, [&] {
                later = startProgram(_runtime->path(), {argument});
                QObject::connect(later.get(), &QProcess::finished, &dialog, &QDialog::accept);
            });
            dialog.exec();
            // Compared before endsWell() runs the event loop again, so the link must have arrived
            // during the dialog and not after it.
            QCOMPARE(received.links, delivered);
        }
        if (!later)
            later = startProgram(_runtime->path(), {argument});
        QVERIFY(endsWell(*later));
        QCOMPARE(received.links, delivered);
        // One later start asks for the window once, also in the row where its argument is refused.
        QCOMPARE(activations.count(), 1);
        QVERIFY(!log.contains(invitationId));
    }

    // What a peer sends is checked again by the running program: nothing but one line of
    // text in time reaches the receiver.
    void badHandOvers_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("logged");

        // There is no line end in these bytes: the length alone has to lead to the refusal,
        // without waiting for the line to be complete.
        QTest::newRow("over-long line") << QByteArray(SingleInstance::maxLineBytes + 10, 'a') << "longer than";
        // The line end makes this a complete line within the limit, so it is refused for its
        // content.
        QTest::newRow("binary") << QByteArray("https://zelvane.app/invite?code=inv-1\xff\x01\n") << "not text";
        // The peer connects and stays silent, and the running instance has to give up on it by
        // itself.
        QTest::newRow("nothing in time") << QByteArray() << "no line in time";
    }

    void badHandOvers()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QString, logged);
        Received received;
        SingleInstance running(SingleInstance::socketPathIn(_runtime->path()));
        QCOMPARE(running.start(std::nullopt), SingleInstance::Role::first);
        LogCapture log;
        QLocalSocket peer;
        peer.connectToServer(SingleInstance::socketPathIn(_runtime->path()));
        QVERIFY(peer.waitForConnected(2000));
        // Nothing more is done here to send the bytes; they go out and are read while the wait
        // below runs the event loop.
        peer.write(sent);
        // A refusal shows only in the log, so the test waits for that entry before it checks that
        // nothing was delivered.
        QVERIFY(QTest::qWaitFor([&] { return log.contains(logged); }, zelvane_tests::patientWaitMs));
        QVERIFY(received.links.isEmpty());
        QVERIFY(!log.contains(invitationId));
    }

    // A lock left by a program that is gone does not stop the next start.
    void staleSocketIsReplaced()
    {
        const QString path = SingleInstance::socketPathIn(_runtime->path());
        // An ordinary file at the socket's path plays the left-over: nobody listens behind it.
        QFile leftOver(path);
        QVERIFY(leftOver.open(QIODevice::WriteOnly));
        leftOver.close();
        SingleInstance running(path);
        QCOMPARE(running.start(std::nullopt), SingleInstance::Role::first);
        SingleInstance second(path);
        // A path with a live instance behind it is not taken over as the left-over file was, so
        // the second start does not become the first.
        QCOMPARE(second.start(std::nullopt), SingleInstance::Role::alone);
    }

    // Each road of a link ends in the invitation's acceptance at the backend.
    void linkEndsInTheAcceptance_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("command line, signed out until later") << "signed out";
        QTest::newRow("command line, signed in") << "signed in";
        QTest::newRow("later start while running") << "later start";
    }

    void linkEndsInTheAcceptance()
    {
        QFETCH(QString, road);
        startSession();
        const bool laterStart = road == u"later start";
        if (!laterStart) {
            // The host delivers the command line's link before the application starts.
            if (road == u"signed out")
                AppSession::setSessionAuthToken(QString());
            // No receiver is installed yet, so the link has to wait inside LinkDelivery.
            QVERIFY(LinkDelivery::instance().deliver(invitationLink(), LinkDelivery::Source::commandLine));
        }
        installLinkReceiver(MainMenuFixture::registry());
        RetryOptions once;
        // One attempt keeps the count of acceptance requests below at exactly one.
        once.maxAttempts = 1;
        // The controller is put after the receiver, so on the command line roads a link can be
        // passed on before there is a controller to act on it.
        auto *links = MainMenuFixture::putAppWide(std::make_unique<DeepLinkController>(once));

        // Built on each road but started only for the later start; on the others it stays idle.
        SingleInstance running(SingleInstance::socketPathIn(_runtime->path()));
        if (laterStart) {
            QCOMPARE(running.start(std::nullopt), SingleInstance::Role::first);
            auto later = startProgram(_runtime->path(), {invitationLink()});
            QVERIFY(endsWell(*later));
        }
        if (road == u"signed out") {
            widget_helpers::settle();
            // While signed out the invitation is kept and no dialog appears. Setting the token is
            // followed by an explicit call that takes the invitation up again.
            QVERIFY(links->pendingInvite());
            QVERIFY(!_fixture->host.findChild<AcceptInvitationDialog *>());
            AppSession::setSessionAuthToken(secret("access"));
            links->processPendingInviteIfPossible();
        }
        QVERIFY(MainMenuFixture::waitUntil([this] { return _fixture->host.findChild<AcceptInvitationDialog *>(); }));
        tap(_fixture->host.findChild<AcceptInvitationDialog *>()->confirmButton());
        QVERIFY(MainMenuFixture::waitUntil([&] { return _fixture->requestsTo("POST", acceptPath) == 1; }));
        // The request count rises before the controller has finished its work, so the test waits
        // for the end before cleanup() destroys the fixture.
        QVERIFY(MainMenuFixture::waitUntil([&] { return !links->isProcessingInvite(); }));
    }

private:
    // Signs in an owner of one company and scripts the replies for the whole flow. The main menu
    // starts last because its first requests need those replies.
    void startSession()
    {
        _fixture = std::make_unique<MainMenuFixture>();
        MainMenuFixture::useEnglish();
        auto &server = _fixture->backend.backend;
        // The replies are given in turn: the first profile has only the owner role, the second
        // also has the admin role in "New" that the invitation grants.
        server.on("GET", mePath, QList<FakeReply>{FakeReply::json(200, meJson({roleJson("owner", "o")})),
                                                  FakeReply::json(200, meJson({roleJson("owner", "o"),
                                                                               roleJson("admin", "n", "New")}))});
        server.on("GET", areasPath("o"), FakeReply::json(200, areasJson({"o1"})));
        server.on("GET", areasPath("n"), FakeReply::json(200, areasJson({"n1"})));
        server.on("POST", acceptPath, FakeReply::empty(204));
        server.on("POST", QStringLiteral("/auth/api/v1/users/refresh"),
                  FakeReply::json(201, QJsonObject{{QStringLiteral("access_token"), secret("new")}}));
        AppSession::setFinishedRegistration(true);
        _fixture->startMainMenu();
    }

    std::unique_ptr<QTemporaryDir> _runtime;
    // Null in the tests that do not call startSession(), where the reset in cleanup() does
    // nothing.
    std::unique_ptr<MainMenuFixture> _fixture;
};

ZELVANE_TEST_MAIN(LinkDeliveryTest)

} // namespace link_delivery_test

#include "link_delivery_test.moc"
