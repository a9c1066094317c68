/*
 * Paints a vertical list of months that grows by six at either end as the view nears it, and turns
 * taps and tooltips back into dates. Positions are not stored: painting, hit testing and cellRect
 * each derive them from _first, monthHeight and the scroll value, so their arithmetic must stay in
 * step. _topMonth remembers which month to hold in place when the width changes. _extending marks
 * scroll changes made by the class itself, which would otherwise re-enter scrollContentsBy and
 * extend again. What a day shows and what a tap does come from the Source callbacks.
 */
#include "inner_page/page/tasks_for_employee/calendar_date_picker/month_calendar.h"

#include "common/widgets/avatars/avatar_color.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "inner_page/page/tasks_for_employee/application/localized_month_name.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace MonthCalendarRules {

// Closed wins over overdue, so a closed deadline in the past takes closedColour.
QColor stateColour(bool closed, bool beforeNow)
{
    if (closed)
        return closedColour;
    return beforeNow ? overdueColour : openColour;
}

// Just one case has no dot: a deadline closed although its time has not come yet.
bool showsDot(bool closed, bool beforeNow)
{
    return !closed || beforeNow;
}

// Qt counts Monday as 1 and Sunday as 7, so the result runs from 0 to 6. A month starting on a
// Sunday gives 6.
int firstColumn(const QDate &month)
{
    return QDate(month.year(), month.month(), 1).dayOfWeek() - 1;
}

// January alone carries the year, which marks where a new year begins in the list.
QString monthTitle(const QDate &month)
{
    QString title = LocalizedMonthName::getLocalizedMonthName(month.month(), firstColumn(month) == 6);
    if (month.month() == 1)
        title += QStringLiteral(" ") + QString::number(month.year());
    return title;
}

// Places the title above the column of the 1st, kept inside the view. At width 350 a cell is 50
// wide: column 3 gives 160, while column 5 gives 260 and is pulled back to 200. In column 6 a
// title 40 wide would be centred at 305, but the 8 pixel margin limits it to 302.
double titleX(int column, double width, double textWidth)
{
    const double cell = width / 7;
    if (column == 6)
        return std::clamp(6 * cell + (cell - textWidth) / 2, 0.0, std::max(0.0, width - textWidth - 8));
    const double x = column == 0 ? 20.0 : cell * column + 10;
    return std::clamp(x, 0.0, std::max(0.0, width - 150));
}

} // namespace MonthCalendarRules

namespace {

constexpr int monthsPerStep = 6;

// Months are compared and stepped as their first day, so dates must pass through here before being
// set against _first or _last.
QDate monthOf(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

// Adding 6 rounds the division up. A 31-day month starting on Saturday gives (5 + 31 + 6) / 7 = 6
// rows, and 28 days from a Monday give 4.
int rowsOf(const QDate &month)
{
    return (MonthCalendarRules::firstColumn(month) + month.daysInMonth() + 6) / 7;
}

} // namespace

MonthCalendar::MonthCalendar(QDate current, Source source, QWidget *parent)
    : QAbstractScrollArea(parent)
    , _source(std::move(source))
    , _first(monthOf(current).addMonths(-monthsPerStep))
    , _last(monthOf(current).addMonths(2 * monthsPerStep))
{
    setObjectName(QStringLiteral("CustomCalendar"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scroll bar: it would narrow the columns against the weekday row above them, and on an
    // endless list its thumb means nothing. The wheel, a touchpad and the keys still scroll.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::PointingHandCursor);
    updateRange();
    scrollToMonth(current);
}

double MonthCalendar::cellWidth() const
{
    return viewport()->width() / 7.0;
}

double MonthCalendar::cellHeight() const
{
    return cellWidth() / cellRatio;
}

// Rounded up to whole pixels, so that the tops of later months add up exactly and the last row is
// not cut.
int MonthCalendar::monthHeight(const QDate &month) const
{
    return titleHeight + int(std::ceil(rowsOf(month) * cellHeight())) + monthGap;
}

// Measured from the top of _first, so the value goes stale whenever _first moves or the width
// changes.
int MonthCalendar::monthTop(const QDate &month) const
{
    int top = 0;
    for (QDate m = _first; m < monthOf(month); m = m.addMonths(1))
        top += monthHeight(m);
    return top;
}

int MonthCalendar::totalHeight() const
{
    return monthTop(_last) + monthHeight(_last);
}

void MonthCalendar::updateRange()
{
    const int visible = viewport()->height();
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(30);
    verticalScrollBar()->setRange(0, std::max(0, totalHeight() - visible));
}

void MonthCalendar::scrollToMonth(const QDate &month)
{
    const QDate wanted = monthOf(month);
    // Widens the loaded months to reach the wanted one, which may lie far outside them.
    if (wanted < _first)
        _first = wanted;
    if (wanted > _last)
        _last = wanted;
    _topMonth = wanted;
    // Changing the range or the value calls scrollContentsBy at once; the flag keeps that from
    // replacing _topMonth halfway through.
    _extending = true;
    updateRange();
    verticalScrollBar()->setValue(monthTop(wanted));
    _extending = false;
    viewport()->update();
}

void MonthCalendar::extendIfNeeded()
{
    if (_extending || viewport()->height() <= 0)
        return;
    _extending = true;
    const QDate keep = _topMonth;
    QScrollBar *bar = verticalScrollBar();
    // Growth starts one view height before either end, so the user does not run into the edge.
    const int reach = viewport()->height();
    if (bar->value() < reach) {
        // Earlier months go in above: the view keeps showing the same days.
        const QDate oldFirst = _first;
        _first = _first.addMonths(-monthsPerStep);
        // With _first already moved, this is the height of just the months put in above. If they
        // take 1800 pixels, a value of 200 becomes 2000 and the same days stay in view. The range
        // has to grow first, as setValue would clamp to the old maximum.
        const int added = monthTop(oldFirst);
        updateRange();
        bar->setValue(bar->value() + added);
    }
    if (bar->value() > bar->maximum() - reach) {
        _last = _last.addMonths(monthsPerStep);
        updateRange();
    }
    _topMonth = keep;
    _extending = false;
}

void MonthCalendar::resizeEvent(QResizeEvent *event)
{
    // The cells change size with the width: the month at the top stays at the top.
    QAbstractScrollArea::resizeEvent(event);
    // Holds back extension until the value fits the new cell size; a scroll position partway
    // through the month goes back to its title.
    _extending = true;
    updateRange();
    verticalScrollBar()->setValue(monthTop(_topMonth));
    _extending = false;
    extendIfNeeded();
    viewport()->update();
}

void MonthCalendar::scrollContentsBy(int, int)
{
    if (!_extending) {
        // The month whose rows fill the top of the view.
        int top = -verticalScrollBar()->value();
        // Finds the first month whose bottom edge is below the top of the view. Scrolled by 500
        // with heights 400 and 380, the sums are -100 and then 280, so the second month is taken.
        for (QDate month = _first; month <= _last; month = month.addMonths(1)) {
            top += monthHeight(month);
            if (top > 0) {
                _topMonth = month;
                break;
            }
        }
    }
    extendIfNeeded();
    viewport()->update();
}

// Takes viewport coordinates and gives nothing for a title, a blank cell or the gap beneath a
// month.
std::optional<QDate> MonthCalendar::dateAt(const QPoint &point) const
{
    const double cw = cellWidth();
    const double ch = cellHeight();
    // A view without width would make the divisions below meaningless.
    if (cw <= 0)
        return std::nullopt;
    int top = -verticalScrollBar()->value();
    for (QDate month = _first; month <= _last; month = month.addMonths(1)) {
        const int height = monthHeight(month);
        if (point.y() >= top && point.y() < top + height) {
            const double y = point.y() - top - titleHeight;
            if (y < 0)
                return std::nullopt;
            const int row = int(y / ch);
            const int col = std::clamp(int(point.x() / cw), 0, 6);
            // For a month starting on Wednesday, firstColumn is 2, so row 1, column 0 gives 7 + 0
            // - 2 + 1 = 6, the first Monday. Blank cells before the 1st come out below 1.
            const int day = row * 7 + col - MonthCalendarRules::firstColumn(month) + 1;
            if (row >= rowsOf(month) || day < 1 || day > month.daysInMonth())
                return std::nullopt;
            return QDate(month.year(), month.month(), day);
        }
        top += height;
    }
    return std::nullopt;
}

// The reverse of dateAt, in viewport coordinates: in a month starting on Wednesday, day 6 has
// index 7, hence row 1, column 0. A day outside the loaded months gives an empty rectangle.
QRect MonthCalendar::cellRect(const QDate &day) const
{
    const QDate month = monthOf(day);
    if (month < _first || month > _last)
        return {};
    const int index = MonthCalendarRules::firstColumn(month) + day.day() - 1;
    const double cw = cellWidth();
    const double ch = cellHeight();
    const int top = monthTop(month) - verticalScrollBar()->value() + titleHeight;
    return QRectF((index % 7) * cw, top + (index / 7) * ch, cw, ch).toRect();
}

void MonthCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<QDate> day = dateAt(event->position().toPoint()); day && _source.onTap)
        _source.onTap(*day);
}

bool MonthCalendar::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<QDate> day = dateAt(help->pos());
        const std::optional<Marker> marker = day && _source.markerFor ? _source.markerFor(*day) : std::nullopt;
        if (marker && !marker->tooltip.isEmpty())
            QToolTip::showText(help->globalPos(), marker->tooltip, viewport());
        else
            QToolTip::hideText();
        // Reports the tooltip event as handled even when there was nothing to show.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void MonthCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(viewport()->rect(), KitColors::white);
    int top = -verticalScrollBar()->value();
    const int bottom = viewport()->height();
    // Stops at the first month below the view; those above it are measured but not painted.
    for (QDate month = _first; month <= _last && top < bottom; month = month.addMonths(1)) {
        const int height = monthHeight(month);
        if (top + height > 0)
            paintMonth(painter, month, top);
        top += height;
    }
}

void MonthCalendar::paintMonth(QPainter &painter, const QDate &month, int top) const
{
    const double width = viewport()->width();
    const double cw = cellWidth();
    const double ch = cellHeight();
    const TextStyle titleStyle = KitText::style(KitColors::black, 16, 500);
    painter.setFont(titleStyle.font());
    painter.setPen(KitColors::black);
    const QString title = MonthCalendarRules::monthTitle(month);
    const int column = MonthCalendarRules::firstColumn(month);
    const double textWidth = painter.fontMetrics().horizontalAdvance(title);
    painter.drawText(QRectF(MonthCalendarRules::titleX(column, width, textWidth), top, textWidth + 4, titleHeight - 16),
                     Qt::AlignLeft | Qt::AlignVCenter, title);

    const QFont dayFont = KitText::style(KitColors::black, 18, 400).font();
    for (int day = 1; day <= month.daysInMonth(); ++day) {
        const QDate date(month.year(), month.month(), day);
        // The same index as in cellRect; a change here alone would make taps land on other days
        // than those drawn.
        const int index = column + day - 1;
        const QRectF cell((index % 7) * cw, top + titleHeight + (index / 7) * ch, cw, ch);
        const bool today = _source.isToday && _source.isToday(date);
        // Set again for each day, because drawing an initial leaves the painter with the smaller
        // avatar font.
        painter.setFont(dayFont);
        painter.setPen(today ? MonthCalendarRules::openColour : KitColors::black);
        const QRectF number(cell.left(), cell.top() + ch * 0.12, cw, 24);
        painter.drawText(number, Qt::AlignHCenter | Qt::AlignVCenter, QString::number(day));
        // Asked during painting for each day of each month in view, so the callback has to be
        // quick.
        const std::optional<Marker> marker = _source.markerFor ? _source.markerFor(date) : std::nullopt;
        if (!marker)
            continue;
        const QRectF avatar(cell.center().x() - 10, number.bottom() + 2, 20, 20);
        painter.setPen(Qt::NoPen);
        // A skeleton marker is a plain grey circle, with neither initial nor dot.
        if (marker->skeleton) {
            painter.setBrush(QColor(0xFFE8E8E8u));
            painter.drawEllipse(avatar);
            continue;
        }
        painter.setBrush(AvatarColor::fromId(marker->colourKey));
        painter.drawEllipse(avatar);
        painter.setPen(KitColors::white);
        painter.setFont(KitText::style(KitColors::white, 10, 500).font());
        painter.drawText(avatar, Qt::AlignCenter, marker->initial);
        if (marker->showsDot) {
            painter.setPen(QPen(KitColors::white, 1));
            painter.setBrush(marker->stateColour);
            painter.drawEllipse(QRectF(avatar.right() - 4 - 2.5, avatar.top() + 0.5 - 2.5, 5, 5));
        }
    }
}
