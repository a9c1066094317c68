#include "main_window.h"

#include "main.h"
#include "platform/host/engine.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zelvane"));
    QApplication::setOrganizationDomain(QStringLiteral("zelvane.app"));
    QApplication::setApplicationName(QStringLiteral("Zelvane"));
    // Closing the main window quits the program.
    QApplication::setQuitOnLastWindowClosed(true);

    MainWindow window;
    // The window appears once the library has chosen its first page.
    QObject::connect(&window.engine(), &Engine::firstFrameReleased, &window, &MainWindow::show);
    window.engine().run(appMain);
    return QApplication::exec();
}
