#include "main_window.h"

#include "main.h"
#include "platform/host/engine.h"
#include "platform/links/link_delivery.h"
#include "platform/links/single_instance.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zelvane"));
    QApplication::setOrganizationDomain(QStringLiteral("zelvane.app"));
    QApplication::setApplicationName(QStringLiteral("Zelvane"));
    // The installed desktop entry is zelvane.desktop: naming it lets the desktop give the
    // window that entry's name and icon (without it the window would say it is
    // "app.zelvane.Zelvane", which names no entry).
    QGuiApplication::setDesktopFileName(QStringLiteral("zelvane"));
    // Closing the main window quits the program.
    QApplication::setQuitOnLastWindowClosed(true);

    // `Zelvane <link>` (the toolkit's own options are gone from the arguments by now). While
    // the program runs, the running one takes the link and comes to the front, and this start
    // ends before it opens anything.
    const std::optional<QString> link = LinkDelivery::linkArgument(QApplication::arguments());
    SingleInstance instance;
    if (instance.start(link) == SingleInstance::Role::handedOver)
        return 0;
    if (link)
        LinkDelivery::instance().deliver(*link, LinkDelivery::Source::commandLine);

    MainWindow window;
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &MainWindow::bringToFront);
    // The window appears once the library has chosen its first page.
    QObject::connect(&window.engine(), &Engine::firstFrameReleased, &window, &MainWindow::show);
    window.engine().run(appMain);
    return QApplication::exec();
}
