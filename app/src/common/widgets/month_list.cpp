/*
 * Paints and hit-tests a scrolling run of months from two values: the first day of the top month
 * and the pixels of it scrolled away. Wheel and drag both go through scrollBy(), which moves these
 * two and repaints. Painting and dayAt() walk down from that position in the same way, adding each
 * month's height, so their geometry must stay in step or taps would land on other days.
 */
#include "common/widgets/month_list.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

// The opening date is moved to the first of its month, from which columns and day indexes are
// counted.
MonthList::MonthList(QDate openingMonth, Look look, QWidget *parent)
    : QWidget(parent)
    , _look(std::move(look))
    , _top(openingMonth.year(), openingMonth.month(), 1)
{
}

int MonthList::weeksOf(const QDate &firstDay)
{
    const int column = firstDay.dayOfWeek() - 1;
    // Adding 6 rounds up to whole weeks: 31 days from a Wednesday give (2 + 31 + 6) / 7 = 5 rows,
    // 28 from a Monday give 4.
    return (column + firstDay.daysInMonth() + 6) / 7;
}

void MonthList::scrollBy(double pixels)
{
    if (pixels < 0)
        emit scrolledTowardsStart();
    _shift += pixels;
    // Steps back through earlier months until the shift is no longer negative: 10 - 30 = -20
    // becomes 260 in a 280 px month above.
    while (_shift < 0) {
        _top = _top.addMonths(-1);
        _shift += heightOf(_top);
    }
    while (_shift >= heightOf(_top)) {
        _shift -= heightOf(_top);
        _top = _top.addMonths(1);
    }
    update();
}

std::optional<QDate> MonthList::dayAt(const QPoint &point) const
{
    const double cell = width() / 7.0;
    double y = -_shift;
    for (QDate month = _top; y < height(); month = month.addMonths(1)) {
        const double daysTop = y + titleHeight;
        const int weeks = weeksOf(month);
        if (point.y() >= daysTop && point.y() < daysTop + weeks * rowHeight) {
            const int row = int((point.y() - daysTop) / rowHeight);
            const int column = std::clamp(int(point.x() / cell), 0, 6);
            // Takes off the blank cells before the 1st: in a month starting on Wednesday, row 1,
            // column 0 is 7 + 0 - 2 = 5, the 6th.
            const int index = row * 7 + column - (month.dayOfWeek() - 1);
            if (index >= 0 && index < month.daysInMonth())
                return month.addDays(index);
            return std::nullopt;
        }
        y += heightOf(month);
    }
    return std::nullopt;
}

void MonthList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double cell = w / 7.0;
    const TextStyle titleStyle = KitText::style(KitColors::black, 16, 400);
    double y = -_shift;
    for (QDate month = _top; y < height(); month = month.addMonths(1)) {
        const int firstColumn = month.dayOfWeek() - 1;
        const QString title = _look.title ? _look.title(month) : month.toString(QStringLiteral("MMMM"));
        const double titleWidth = KitText::width(titleStyle, title);
        const double inset = _look.titleInset ? _look.titleInset(firstColumn, w, titleWidth) : 20;
        KitText::drawLine(painter, QRectF(inset, y, w - inset, titleHeight - 20), titleStyle, title,
                          Qt::AlignLeft | Qt::AlignVCenter);
        const double daysTop = y + titleHeight;
        for (int index = 0; index < month.daysInMonth(); ++index) {
            const QDate day = month.addDays(index);
            const int slot = firstColumn + index;
            const QRectF box(slot % 7 * cell, daysTop + slot / 7 * rowHeight, cell, rowHeight);
            QColor colour = KitColors::black;
            if (_look.isToday && _look.isToday(day))
                colour = KitColors::purple;
            else if (day.dayOfWeek() >= 6)
                colour = KitColors::secondaryText;
            // Leaves the lowest 12 px of the cell free for the dot, which spans 4.5 to 9.5 px
            // above the bottom.
            KitText::drawLine(painter, box.adjusted(0, 0, 0, -12), KitText::style(colour, 16, 300),
                              QString::number(day.day()), Qt::AlignHCenter | Qt::AlignBottom);
            if (const std::optional<QColor> dot = _look.dot ? _look.dot(day) : std::nullopt) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(*dot);
                painter.drawEllipse(QPointF(box.center().x(), box.bottom() - 7), dotRadius, dotRadius);
            }
        }
        y += heightOf(month);
    }
}

void MonthList::wheelEvent(QWheelEvent *event)
{
    // A wheel step of 120 moves 60 px; a positive delta scrolls towards earlier months.
    scrollBy(-event->angleDelta().y() / 2.0);
    event->accept();
}

void MonthList::mousePressEvent(QMouseEvent *event)
{
    _press = event->position().toPoint();
    _lastDragY = event->position().y();
    _dragged = false;
}

void MonthList::mouseMoveEvent(QMouseEvent *event)
{
    if (!_press)
        return;
    if (std::abs(event->position().y() - _press->y()) > 6)
        _dragged = true;
    // The last position is not updated during the first 6 px, so the first scroll catches up with
    // the pointer.
    if (_dragged) {
        scrollBy(_lastDragY - event->position().y());
        _lastDragY = event->position().y();
    }
}

void MonthList::mouseReleaseEvent(QMouseEvent *event)
{
    // A drag stays a drag even if it ends where it began.
    const bool tap = _press && !_dragged;
    _press.reset();
    if (!tap)
        return;
    if (const std::optional<QDate> day = dayAt(event->position().toPoint()))
        emit dayTapped(*day);
}
