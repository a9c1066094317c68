// zelvane-demo-backend: the development backend of `make run` and the end-to-end tests.

#include "demo_backend.h"
#include "demo_faults.h"
#include "demo_readings.h"
#include "demo_seed.h"
#include "demo_store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler writes to element 1 and the event loop watches element 0. The pair is global
// because a handler receives nothing but the signal number.
int signalPipe[2] = {-1, -1};

// Very little may be called from a signal handler: write is allowed, QCoreApplication::quit is
// not. The byte only wakes the notifier, so its value carries no meaning.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop, so the data file is closed and the address file removed.
void quitOnSignals(QCoreApplication &application)
{
    // Without the socket pair the signals keep their default action, as the handlers are installed
    // only below, once there is an end to write to and a notifier on the other.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [] { QCoreApplication::quit(); });
    // From here on, a signal that comes before exec is not lost: its byte waits in the socket and
    // ends the loop soon after it starts.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

// Flushes each line, so a script reading through a pipe gets it at once. fputs takes the text as
// it is, so a percent sign in a logged path is printed literally.
void printLine(FILE *stream, const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stream);
    std::fflush(stream);
}

} // namespace

// Checks the numbers, the offset and the clock shift before the backend is made, so a wrong one
// stops the run before --reset can take effect. The result is 2 for bad arguments or a log file
// that cannot be opened, and 1 when the backend fails to start or the address file cannot be
// written.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelvane-demo-backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves the backend's calls on 127.0.0.1 over HTTPS from one SQLite file, for development."));
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Directory of the data file and the certificate."),
                                     QStringLiteral("directory"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: a free one)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption reset(QStringLiteral("reset"), QStringLiteral("Replace the data file with a freshly seeded one."));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the identifiers and made-up readings."),
                                  QStringLiteral("number"), QStringLiteral("1"));
    const QCommandLineOption accessLifetime(QStringLiteral("access-token-lifetime"),
                                            QStringLiteral("Seconds an access token is valid."), QStringLiteral("seconds"),
                                            QStringLiteral("300"));
    const QCommandLineOption logFile(QStringLiteral("log-file"),
                                     QStringLiteral("Append the request log here instead of writing it to stderr."),
                                     QStringLiteral("file"));
    const QCommandLineOption urlFile(QStringLiteral("url-file"),
                                     QStringLiteral("Write the base address here once listening (removed at exit)."),
                                     QStringLiteral("file"));
    const QCommandLineOption faultControl(
        QStringLiteral("fault-control"),
        QStringLiteral("Take fault orders at /demo-control/faults (for tests; the secret is written to DIR/fault-control)."));
    const QCommandLineOption areaOffset(
        QStringLiteral("area-offset"),
        QStringLiteral("The seeded growing areas' offset from UTC, as +HH:MM or -HH:MM (a fresh seed only)."),
        QStringLiteral("offset"), QStringLiteral("+01:00"));
    parser.addOptions({dataDir, port, reset, seed, accessLifetime, logFile, urlFile, faultControl, areaOffset});
    parser.process(application);

    if (!parser.isSet(dataDir)) {
        printLine(stderr, QStringLiteral("--data-dir is required."));
        return 2;
    }
    bool portOk = false;
    bool seedOk = false;
    bool lifetimeOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    const uint seedNumber = parser.value(seed).toUInt(&seedOk);
    const uint lifetime = parser.value(accessLifetime).toUInt(&lifetimeOk);
    // toUInt gives 0 on failure, and 0 is a valid port and seed, so the flags are needed to notice
    // bad text. A negative number fails too; a port such as 70000 parses and is stopped by the
    // range check.
    if (!portOk || portNumber > 65535 || !seedOk || !lifetimeOk || lifetime == 0) {
        printLine(stderr, QStringLiteral("--port, --seed and --access-token-lifetime take whole numbers (a lifetime of at least 1)."));
        return 2;
    }
    // A sign, two-digit hours and two-digit minutes: +05:30 passes, +5:30 and +15:00 do not. The
    // check comes first so that offsetSeconds is given a text of this form.
    static const QRegularExpression offsetForm(QStringLiteral("^[+-](0\\d|1[0-4]):[0-5]\\d$"));
    if (!offsetForm.match(parser.value(areaOffset)).hasMatch()) {
        printLine(stderr, QStringLiteral("--area-offset takes +HH:MM or -HH:MM, at most 14 hours."));
        return 2;
    }
    // The same setting as the application's: a run at a chosen instant moves both clocks alike.
    std::optional<qint64> clockShift;
    // An unset or empty variable leaves clockShift without a value, and options.clock is then not
    // touched. The number may be negative: -3600 puts the clock an hour back.
    if (const QByteArray shift = qgetenv("ZELVANE_CLOCK_SHIFT_SECONDS"); !shift.isEmpty()) {
        bool shiftOk = false;
        clockShift = shift.trimmed().toLongLong(&shiftOk);
        if (!shiftOk) {
            printLine(stderr, QStringLiteral("ZELVANE_CLOCK_SHIFT_SECONDS takes a whole number of seconds."));
            return 2;
        }
    }

    DemoBackendOptions options;
    options.dataDirectory = parser.value(dataDir);
    options.port = quint16(portNumber);
    options.startAfresh = parser.isSet(reset);
    options.seed = seedNumber;
    options.auth.accessTokenLifetime = std::chrono::seconds(lifetime);
    options.faultControl = parser.isSet(faultControl);
    options.areaOffsetSeconds = demo_readings::offsetSeconds(parser.value(areaOffset));
    // The shift is added to the current time at each call, so the clock keeps running: with 86400
    // it stays one day ahead.
    if (clockShift)
        options.clock = [seconds = *clockShift] { return QDateTime::currentDateTimeUtc().addSecs(seconds); };

    std::unique_ptr<DemoBackend> backend;
    try {
        backend = std::make_unique<DemoBackend>(options);
    } catch (const std::exception &error) {
        printLine(stderr, QStringLiteral("Demo backend: ") + QString::fromUtf8(error.what()));
        return 1;
    }

    QFile log;
    if (parser.isSet(logFile)) {
        log.setFileName(parser.value(logFile));
        // Append keeps the lines of earlier runs.
        if (!log.open(QIODevice::Append | QIODevice::Text)) {
            printLine(stderr, QStringLiteral("Cannot open %1: %2").arg(log.fileName(), log.errorString()));
            return 2;
        }
    }

    // Codes go to stdout even with --log-file, which redirects only the request log.
    QObject::connect(backend.get(), &DemoBackend::codeIssued, [](const QString &email, const QString &purpose, const QString &code) {
        printLine(stdout, QStringLiteral("One-time code for %1 (%2): %3").arg(email, purpose, code));
    });
    // Holds log by reference, so log must outlive the backend; the reset after exec sees to that.
    // The flush lets a test read each line while the server runs.
    QObject::connect(backend.get(), &DemoBackend::requestLogged, [&log](const QString &line) {
        if (log.isOpen()) {
            log.write((line + u'\n').toUtf8());
            log.flush();
        } else {
            printLine(stderr, line);
        }
    });

    printLine(stdout, QStringLiteral("Demo backend on %1 (%2 data file %3)")
                          .arg(backend->baseUrl(), backend->wasSeeded() ? QStringLiteral("new") : QStringLiteral("existing"),
                               backend->dataFilePath()));
    printLine(stdout, QStringLiteral("Its certificate's root: %1").arg(backend->caCertificatePath()));
    printLine(stdout, QStringLiteral("Sign in with any e-mail address (all open the demo user %1); the code is printed here.")
                          .arg(demo_seed::userEmail()));

    if (options.faultControl)
        printLine(stdout, QStringLiteral("Fault orders at %1%2, with the secret of %3")
                              .arg(backend->baseUrl(), DemoFaults::controlPath, backend->faultControlSecretPath()));

    if (parser.isSet(urlFile)) {
        // As the file is put in place at commit, a process waiting for it never reads half an
        // address.
        QSaveFile file(parser.value(urlFile));
        if (!file.open(QIODevice::WriteOnly) || file.write(backend->baseUrl().toUtf8() + '\n') < 0 || !file.commit()) {
            printLine(stderr, QStringLiteral("Cannot write %1").arg(parser.value(urlFile)));
            return 1;
        }
    }

    quitOnSignals(application);
    const int result = QCoreApplication::exec();
    // log is declared after backend and would be destroyed before it at the return. Releasing the
    // backend here keeps log valid for the request handler to the end.
    backend.reset();
    // Removed last, so that a later script does not pick up the address of a server that is gone.
    if (parser.isSet(urlFile))
        QFile::remove(parser.value(urlFile));
    return result;
}
