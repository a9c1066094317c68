/*
 * Wraps a content widget in a scroll area, either on its own or filling a host.
 */
#include "user_profile/presentation/vertical_scroll_area.h"

#include <QScrollArea>
#include <QVBoxLayout>

QScrollArea *verticalScrollArea(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidget(content);
    // Makes the content follow the view's width; otherwise it would keep its own size.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

QScrollArea *fillWithVerticalScrollArea(QWidget *host, QWidget *content)
{
    QScrollArea *area = verticalScrollArea(content, host);
    // The host must not have a layout yet, as Qt refuses a second one.
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return area;
}
