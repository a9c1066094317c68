/*
 * Builds a borderless area that scrolls vertically and hands back both the area and the layout to
 * fill, so `column` must not be null.
 */
#include "inner_page/page/page_scroll_area.h"

#include "common/widgets/kit_colors.h"

#include <QScrollArea>
#include <QVBoxLayout>

QScrollArea *pageScrollArea(QWidget *parent, QVBoxLayout **column)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    content->setPalette(palette);
    // The viewport gets the same palette as the content behind which it lies.
    scroll->viewport()->setPalette(palette);
    *column = new QVBoxLayout(content);
    (*column)->setSpacing(0);
    // The layout has to be on the content before this call, or widgets added later may not show.
    scroll->setWidget(content);
    return scroll;
}
