/*
 * Shows a sideways scrollbar over the bottom edge of a page for as long as its table is wider than
 * the table's viewport. Resize, show and hide events of the page, the viewport and the table's
 * content all lead to `relayout()`, which compares the two widths, changes the column's bottom
 * margin when the answer flips, and places the band and its bar. The bar is built on the table's
 * own horizontal scroll bar, which is hidden.
 */
#include "inner_page/page/tasks_for_employee/presentation/table_scroll_strip.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/scrollbars/horizontal_viewport_scrollbar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

TableScrollStrip::TableScrollStrip(QScrollArea *table, QScrollArea *page, QVBoxLayout *pageColumn, int padding)
    : QWidget(page)
    , _table(table)
    , _page(page)
    , _pageColumn(pageColumn)
    , _padding(padding)
{
    setObjectName(QStringLiteral("tableScrollStrip"));
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HorizontalViewportScrollbar::Options options;
    options.height = 8;
    options.arrowWidth = 12;
    options.color = KitColors::border;
    options.step = 120;
    _bar = new HorizontalViewportScrollbar(table->horizontalScrollBar(), options, this);
    _bar->setObjectName(QStringLiteral("tableScrollbar"));
    page->installEventFilter(this);
    table->viewport()->installEventFilter(this);
    // The content can be watched only if the table already has its widget, so `setWidget` has to
    // come before this constructor.
    if (table->widget())
        table->widget()->installEventFilter(this);
    hide();
    relayout();
}

bool TableScrollStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Hide)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void TableScrollStrip::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TableScrollStrip::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void TableScrollStrip::relayout()
{
    if (!_table || !_page || !_table->widget())
        return;
    const double viewport = _table->viewport()->width();
    const double content = _table->widget()->width();
    // A table hidden with its rows (an empty day, a list loading) overflows nothing.
    const bool overflowing = _table->isVisibleTo(_page) && content - viewport > 0.5;
    _bar->setWidths(viewport, content);
    // The margin is written only when the answer flips, so the column has to start at
    // `bottomSpace`, matching the initial false. Storing the flag first also keeps a resize caused
    // by the new margin from writing it again.
    if (overflowing != _overflowing) {
        _overflowing = overflowing;
        QMargins margins = _pageColumn->contentsMargins();
        margins.setBottom(overflowing ? bottomSpaceOverflowing : bottomSpace);
        _pageColumn->setContentsMargins(margins);
    }
    setVisible(overflowing);
    setGeometry(0, _page->height() - stripHeight, _page->width(), stripHeight);
    // The bar sits at 28 - 8 - 8 = 12 from the band's top. With a padding of 16 on a page 600 wide
    // it is 568 wide; the lower limit of 0 covers a page narrower than its two paddings.
    _bar->setGeometry(_padding, stripHeight - 8 - 8, std::max(0, width() - 2 * _padding), 8);
    raise();
}
