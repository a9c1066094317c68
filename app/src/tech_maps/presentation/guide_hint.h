#pragma once

#include <QCoroTask>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

// Where the 250 px guide bubble goes under an anchor (its rectangle in the window): 8 px left
// of it but at least 12 px from the window's edges, 10 px below it.
QPoint guideHintPosition(const QRect &anchor, int windowWidth);

// Shows the bubble under the anchor until a tap anywhere or its close mark; completes then.
// Nothing when the anchor is not shown.
QCoro::Task<> showGuideHint(QWidget *anchor, QString text);
