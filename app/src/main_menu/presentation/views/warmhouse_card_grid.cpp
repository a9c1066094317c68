/*
 * Lays out a long run of cards in a widget of fixed height inside a QScrollArea, while keeping
 * widgets just for the rows near the view. The constructor derives the height from the entry
 * count, so the scroll range is right before any card exists. Scrolling, a resize of the viewport
 * and a move or resize of the grid all lead to placeCards(), which drops, makes and positions
 * cards in one pass. The built cards are keyed by entry index, and that index alone decides row
 * and column.
 */
#include "main_menu/presentation/views/warmhouse_card_grid.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// Between the rows of the single column, and between the rows and columns of the grid.
constexpr int columnSpacing = 20;

} // namespace

WarmhouseCardGrid::WarmhouseCardGrid(QScrollArea &scroll, Shape shape, qsizetype count, MakeCard makeCard,
                                     QWidget *parent)
    : QWidget(parent)
    , _scroll(&scroll)
    , _shape(shape)
    , _count(count)
    , _makeCard(std::move(makeCard))
{
    // At least one column, since rowCount() and placeCards() divide by this number.
    _shape.columns = std::max(1, _shape.columns);
    const int rows = rowCount();
    // The last row has no spacing under it: three rows of cards 100 high, 20 apart, give 3 * 120 -
    // 20 = 340.
    setFixedHeight(rows == 0 ? 0 : rows * rowStep() - (rowStep() - int(_shape.layout.cardHeight)));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(scroll.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeCards(); });
    scroll.viewport()->installEventFilter(this);
}

int WarmhouseCardGrid::rowCount() const
{
    // Rounds up, so a part-filled last row counts: 7 entries in 3 columns give (7 + 2) / 3 = 3
    // rows.
    return int((_count + _shape.columns - 1) / _shape.columns);
}

int WarmhouseCardGrid::rowStep() const
{
    const int spacing = _shape.layout.isGrid ? int(WarmhouseCardLayout::gap) : columnSpacing;
    return int(_shape.layout.cardHeight) + spacing;
}

int WarmhouseCardGrid::cardWidth() const
{
    if (_shape.layout.cardWidth)
        return int(*_shape.layout.cardWidth);
    return std::max(0, width() - 2 * _shape.sidePadding);
}

void WarmhouseCardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCards();
}

void WarmhouseCardGrid::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Content above the grid can grow or shrink and shift it without the scroll bar's value
    // changing, so a move needs its own pass.
    placeCards();
}

bool WarmhouseCardGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (_scroll && watched == _scroll->viewport() && event->type() == QEvent::Resize)
        placeCards();
    return QWidget::eventFilter(watched, event);
}

void WarmhouseCardGrid::placeCards()
{
    if (!_scroll || _count == 0)
        return;
    QWidget *viewport = _scroll->viewport();
    // mapTo() below requires the viewport to be an ancestor of the grid.
    if (!viewport->isAncestorOf(this))
        return; // not yet in the scroll area
    // The part of the grid in the view, in the grid's own coordinates.
    const int top = -mapTo(viewport, QPoint(0, 0)).y();
    const int bottom = top + viewport->height();
    const int step = rowStep();
    // With rows 120 apart and a view from 600 to 1100, rows 5 to 9 are in sight and rows 3 to 11
    // are kept.
    const int firstRow = std::max(0, top / step - rowsBeyondView);
    const int lastRow = std::min(rowCount() - 1, std::max(0, bottom) / step + rowsBeyondView);
    const qsizetype first = qsizetype(firstRow) * _shape.columns;
    const qsizetype last = std::min(_count - 1, qsizetype(lastRow + 1) * _shape.columns - 1);

    for (auto it = _cards.begin(); it != _cards.end();) {
        if (it.key() < first || it.key() > last) {
            delete it.value();
            it = _cards.erase(it);
        } else {
            ++it;
        }
    }
    const int widthOfCard = cardWidth();
    const int horizontalStep = widthOfCard + int(WarmhouseCardLayout::gap);
    for (qsizetype index = first; index <= last; ++index) {
        // A reference into the map: a missing entry is inserted as null and filled below, so
        // _makeCard must return a widget.
        QWidget *&card = _cards[index];
        if (!card) {
            card = _makeCard(index, this);
            card->show();
        }
        const int row = int(index / _shape.columns);
        const int column = int(index % _shape.columns);
        card->setGeometry(_shape.sidePadding + column * horizontalStep, row * step, widthOfCard,
                          int(_shape.layout.cardHeight));
    }
}
