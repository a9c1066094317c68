/*
 * Sets up the main window: the engine comes first, because its view, messenger and plugin registry
 * are what the later steps of the constructor use.
 */
#include "main_window.h"

#include "image_open_panel_channel.h"
#include "platform/host/engine.h"
#include "register_generated_plugins.h"
#include "window_geometry.h"

#include <QGuiApplication>
#include <QScreen>

MainWindow::MainWindow(std::unique_ptr<ImageOpenPanel> panel, QWidget *parent)
    : QMainWindow(parent)
    , _engine(new Engine(this))
{
    setWindowTitle(QStringLiteral("Zelvane"));
    setCentralWidget(_engine->view());

    // Without a panel from the caller, the real file dialog is used.
    if (!panel)
        panel = std::make_unique<FileDialogImageOpenPanel>();
    _imageChannel = std::make_unique<ImageOpenPanelChannel>(this, std::move(panel));
    _imageChannel->configure(_engine->messenger());

    applyInitialGeometry();
    setMinimumSize(window_geometry::minimumSize);

    registerGeneratedPlugins(_engine->plugins());
}

MainWindow::~MainWindow() = default;

void MainWindow::bringToFront()
{
    if (!isVisible())
        return;
    // Clears only the minimised bit, so a maximised window comes back maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

void MainWindow::applyInitialGeometry()
{
    const QPoint origin = geometry().topLeft();
    QScreen *screen = this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, initialFrame() gets an empty optional and must manage with the origin
    // alone.
    const auto visible = screen ? std::optional<QRect>(screen->availableGeometry()) : std::nullopt;
    setGeometry(window_geometry::initialFrame(visible, origin));
}
