#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class OverlayEntry;
class QWidget;

// Where the 250 px guide bubble goes under an anchor (its rectangle in the window): 8 px left
// of it but at least 12 px from the window's edges, 10 px below it.
QPoint guideHintPosition(const QRect &anchor, int windowWidth);

// Shows the bubble under the anchor until a tap anywhere or its close mark. Nothing when the
// anchor is not shown. Nobody waits for it to close: an application that quits with the
// bubble open must not leave a waiter behind.
OverlayEntry *showGuideHint(QWidget *anchor, const QString &text);
