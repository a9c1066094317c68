/*
 * Shows a widget at a given size, drains queued events and saves its picture.
 */
#include "widget_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace widget_helpers {

bool showOffscreen(QWidget &widget, QSize size)
{
    widget.resize(size);
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

void settle()
{
    // Handling one event may post others, hence several rounds. Deferred deletions are sent by
    // type because processEvents alone can leave them waiting.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QString grabPng(QWidget &widget, const QString &name)
{
    const QString configured = qEnvironmentVariable("ZELVANE_SCREENSHOT_DIR");
    const QDir directory(configured.isEmpty() ? QDir::current().filePath(QStringLiteral("screenshots")) : configured);
    directory.mkpath(QStringLiteral("."));
    const QString path = directory.filePath(name + QStringLiteral(".png"));
    // An empty string tells the caller that the picture was not saved.
    return widget.grab().save(path) ? path : QString();
}

} // namespace widget_helpers
