// One executable for the backend road: the test classes run one after the other, and the
// log lines of all of them are looked over at the end for any credential.

#include "backend_fixture.h"
#include "log_capture.h"

#include <QApplication>
#include <QStandardPaths>

int runTokenStorageTest(int argc, char **argv);
int runApiClientTest(int argc, char **argv);
int runProviderFrameTest(int argc, char **argv);
int runGrowingAreasTest(int argc, char **argv);
int runSectionsTest(int argc, char **argv);

namespace {

// Nonzero when a captured line holds a credential, or when nothing of the traffic was
// captured at all (then the check would prove nothing).
int checkLogForSecrets(const LogCapture &log)
{
    const QStringList lines = log.lines();
    int leaks = 0;
    for (const QString &line : lines) {
        if (line.contains(secretMark)) {
            qWarning().noquote() << "A credential reached the log:" << line;
            ++leaks;
        }
    }
    const bool trafficSeen = std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.startsWith(QStringLiteral("📤 Request: "));
    });
    if (!trafficSeen)
        qWarning("The log capture saw no request line");
    return leaks == 0 && trafficSeen ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // Every line of the backend road is written, so the secret check sees all of them.
    const LogCapture log({.allZelvaneLines = true});

    int failures = 0;
    for (auto run : {runTokenStorageTest, runApiClientTest, runProviderFrameTest, runGrowingAreasTest, runSectionsTest})
        failures += run(argc, argv) != 0 ? 1 : 0;
    failures += checkLogForSecrets(log);
    return failures;
}
