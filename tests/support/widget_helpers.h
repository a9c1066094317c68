#pragma once

#include <QSize>
#include <QString>

class QWidget;

// Drives widgets in the offscreen platform.
namespace widget_helpers {

// Resizes and shows the widget as a window and waits until it is exposed.
bool showOffscreen(QWidget &widget, QSize size = QSize(800, 600));

// Runs what the event loop has queued, deferred deletions included.
void settle();

// Saves a picture of the widget as <directory>/<name>.png and returns the path. The directory
// is ZELVANE_SCREENSHOT_DIR when set, else "screenshots" in the working directory.
QString grabPng(QWidget &widget, const QString &name);

} // namespace widget_helpers
