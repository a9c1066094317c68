// The main of the test executables: runs the test class its first argument names, or every
// registered class one after the other when the first argument names none (by hand). The
// remaining arguments go to QtTest.

#include "test_classes.h"

#include "chosen_instant.h"

#include "app/kit_services.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    zelvane_tests::useChosenInstant();
    // The kit's views read the image cache and the network status a test installs or sets,
    // as they do in the application.
    installKitServices();
    const QMap<QByteArray, zelvane_tests::TestRunner> &classes = zelvane_tests::registeredTestClasses();
    QList<QByteArray> selected;
    std::vector<char *> arguments{argv[0]};
    int first = 1;
    if (argc > 1 && classes.contains(QByteArray(argv[1]))) {
        selected.append(QByteArray(argv[1]));
        first = 2;
    } else {
        selected = classes.keys();
    }
    for (int i = first; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    int count = int(arguments.size()) - 1;
    // Each class keeps standard paths of its own, as it had when it was an executable of its own.
    if (selected.size() == 1)
        QCoreApplication::setApplicationName(QString::fromLatin1(selected.first()));

    QApplication app(count, arguments.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    int failed = 0;
    for (const QByteArray &name : selected) {
        if (selected.size() > 1)
            std::printf("=== %s\n", name.constData());
        if (classes.value(name)(count, arguments.data()) != 0)
            ++failed;
    }
    return failed;
}
