/*
 * Builds two frameless scroll areas around a caller's widget, one scrolling vertically and one
 * sideways, with the background fills switched off.
 */
#include "common/widgets/wrappers/transparent_scroll_area.h"

#include <QScrollArea>

QScrollArea *transparentScrollArea(QWidget *content)
{
    // Created without a parent, so the caller has to place or delete it; `content` belongs to the
    // area from `setWidget` on.
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turned it on
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    return scroll;
}

QScrollArea *sidewaysScrollArea(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // This hides the bar but keeps the scroll range, so the row can still be moved.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turned it on
    return scroll;
}
