// zelvane-demo-unit: a stand-in control unit for `make run`, answering the unit's own calls
// on 127.0.0.1 over HTTPS under a root made at every start.

#include "demo_store.h"
#include "demo_unit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

// Returns 2 for bad arguments and 1 when the unit cannot start or the address file cannot be
// written, otherwise the event loop's result. Requests are handled only once exec runs, so
// connecting the log after construction misses none.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelvane-demo-unit"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A stand-in control unit on 127.0.0.1, for development."));
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Directory of its certificate."),
                                     QStringLiteral("directory"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: a free one)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption addressFile(QStringLiteral("address-file"),
                                         QStringLiteral("Write \"127.0.0.1:<port>\" here once listening."),
                                         QStringLiteral("file"));
    parser.addOptions({dataDir, port, addressFile});
    parser.process(application);
    if (!parser.isSet(dataDir)) {
        std::fputs("--data-dir is required.\n", stderr);
        return 2;
    }
    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    // portOk tells a real 0 from text that is no number. The upper limit keeps the later cast from
    // wrapping: 70000 would become 4464.
    if (!portOk || portNumber > 65535) {
        std::fputs("--port takes a number from 0 to 65535.\n", stderr);
        return 2;
    }

    // Declared outside the try so that the unit lives until exec returns.
    std::unique_ptr<DemoUnit> unit;
    try {
        unit = std::make_unique<DemoUnit>(DemoUnitOptions{.dataDirectory = parser.value(dataDir),
                                                          .port = quint16(portNumber)});
    } catch (const DemoStoreError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    QObject::connect(unit.get(), &DemoUnit::requestLogged, [](const QString &line) {
        std::fprintf(stderr, "unit: %s\n", qPrintable(line));
    });
    std::fprintf(stdout, "Demo control unit on %s (root %s)\n", qPrintable(unit->address()),
                 qPrintable(unit->caCertificatePath()));
    // A stdout that leads to a pipe is buffered, so without the flush the line could stay unseen
    // while exec runs.
    std::fflush(stdout);
    if (parser.isSet(addressFile)) {
        // QSaveFile puts the finished file in place at commit, so a reader waiting for it never
        // sees a partial address. The constructor has bound the port by now, so a requested 0 is
        // already the real number.
        QSaveFile file(parser.value(addressFile));
        if (!file.open(QIODevice::WriteOnly) || file.write(unit->address().toUtf8()) < 0 || !file.commit()) {
            std::fputs("Cannot write the address file.\n", stderr);
            return 1;
        }
    }
    return application.exec();
}
