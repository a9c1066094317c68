#pragma once

#include "image_open_panel_channel.h"

#include <QMainWindow>

#include <memory>

class Engine;

// The one window of the program. It holds the library's view, sizes itself to the screen,
// answers the image open-panel channel and registers the platform services.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(std::unique_ptr<ImageOpenPanel> panel = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    Engine &engine() { return *_engine; }

    // A later start asked for the program: the shown window comes back, minimised or behind
    // other windows. Before its first page the window is not shown yet; it then shows itself
    // as usual.
    void bringToFront();

private:
    void applyInitialGeometry();

    Engine *_engine;
    std::unique_ptr<ImageOpenPanelChannel> _imageChannel;
};
