/*
 * Offers a button that shows the chosen time range, a dropdown of ranges, and a calendar card for
 * picking a custom one. A click on the button opens the dropdown, whose choice goes to choose: a
 * fixed range is reported at once, a custom one opens the calendar. Two taps on days complete a
 * range, which closes the card and then reaches the owner through a callback. The selector does
 * not store the choice itself; the owner passes it back through setValues. _calendar is set while
 * the card is open, and the label reads the card's pending dates during that time.
 */
#include "analytics_chart/presentation/page_parts/range_selector.h"

#include "charts/data/range_model.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "analytics_chart/presentation/analytics_value_format.h"
#include "common/widgets/kit_text.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// These sizes are shared by painting, hit testing and sizeHint. The card is 252 + 2 * 16 + 2 = 286
// px wide, the last 2 px being its border.
constexpr int calendarPadding = 16;
constexpr int calendarGridWidth = 7 * RangeCalendar::cellSize; // 252
constexpr int calendarHeaderHeight = 20;
constexpr int weekdayRowHeight = 28;
const QColor calendarBand{0xFFF4F4FDu};

// Paging works from day 1, which exists in each month; a day such as 31 would not.
DateTime firstDayOfMonth(const DateTime &t)
{
    return DateTime::wallClock(t.year(), t.month(), 1);
}

} // namespace

// --- calendar ---

RangeCalendar::RangeCalendar(DateTime visibleMonth, std::optional<DateTime> pendingStart,
                             std::optional<DateTime> pendingEnd, std::function<void(DateTime, DateTime)> onCompleted,
                             std::function<void()> onPendingChanged, QWidget *parent)
    : QWidget(parent)
    , _visibleMonth(firstDayOfMonth(visibleMonth))
    , _pendingStart(pendingStart)
    , _pendingEnd(pendingEnd)
    , _onCompleted(std::move(onCompleted))
    , _onPendingChanged(std::move(onPendingChanged))
{
    setObjectName(QStringLiteral("analytics_range_calendar"));
    // Without tracking, Qt sends move events only while a button is held, and the hover mark would
    // not follow the pointer.
    setMouseTracking(true);
    setFixedWidth(calendarGridWidth + 2 * calendarPadding + 2);
    setFixedHeight(sizeHint().height());
}

QList<DateTime> RangeCalendar::visibleCalendarDays(const DateTime &month)
{
    const DateTime first = firstDayOfMonth(month);
    // Always five weeks: in a month whose days reach into a sixth week the last one or two
    // days show as the leading days of the next month's grid, where they can be picked.
    const DateTime gridStart = first.addDays(-(first.weekday() - 1));
    constexpr int shownDays = 5 * 7;
    QList<DateTime> days;
    days.reserve(shownDays);
    for (int i = 0; i < shownDays; ++i)
        days.append(gridStart.addDays(i));
    return days;
}

QString RangeCalendar::headerText() const
{
    static const char *keys[] = {"january", "february", "march",     "april",   "may_m",    "june",
                                 "july",    "august",   "september", "october", "november", "december"};
    return translate(QString::fromLatin1(keys[_visibleMonth.month() - 1]));
}

// The pending dates are left alone, so a range can start in one month and end in another. January
// passes month 0 here, and December passes 13 in showNextMonth, so both count on wallClock to
// carry over into the neighbouring year.
void RangeCalendar::showPreviousMonth()
{
    _visibleMonth = DateTime::wallClock(_visibleMonth.year(), _visibleMonth.month() - 1, 1);
    setFixedHeight(sizeHint().height());
    update();
}

void RangeCalendar::showNextMonth()
{
    _visibleMonth = DateTime::wallClock(_visibleMonth.year(), _visibleMonth.month() + 1, 1);
    setFixedHeight(sizeHint().height());
    update();
}

// The first tap, or a tap after a finished range, starts a new range and drops the old end. The
// next tap finishes it in either direction: the 10th and then the 7th gives 7 to 10, and the same
// day twice gives a range of one day.
void RangeCalendar::tapDay(const DateTime &day)
{
    if (!_pendingStart || _pendingEnd) {
        _pendingStart = day;
        _pendingEnd.reset();
        update();
        if (_onPendingChanged)
            _onPendingChanged();
        return;
    }
    const bool before = day.startOfDay() < _pendingStart->startOfDay();
    const DateTime start = before ? day : *_pendingStart;
    const DateTime end = before ? *_pendingStart : day;
    _pendingStart = start;
    _pendingEnd = end;
    // This stays the last step, because the selector's handler closes this card from inside the
    // call.
    if (_onCompleted)
        _onCompleted(start, end);
}

QRect RangeCalendar::_gridRect() const
{
    // The sum follows paintEvent from top to bottom: border, padding, header, gap, weekday row,
    // gap, which makes 97. If a height or gap changes there, it must change here too, or clicks
    // land on the wrong day.
    const int top = 1 + calendarPadding + calendarHeaderHeight + 16 + weekdayRowHeight + 16;
    const int rows = int(visibleCalendarDays(_visibleMonth).size()) / 7;
    return {1 + calendarPadding, top, calendarGridWidth, rows * cellSize};
}

// Cells run row by row: index 9 is column 2 of row 1, so its corner lies 72 px right of and 36 px
// below the grid's. Days not shown in the current grid give nothing.
std::optional<QRect> RangeCalendar::cellRect(const DateTime &day) const
{
    const QList<DateTime> days = visibleCalendarDays(_visibleMonth);
    for (int i = 0; i < days.size(); ++i) {
        if (days[i].isSameDate(day)) {
            const QRect grid = _gridRect();
            return QRect(grid.left() + (i % 7) * cellSize, grid.top() + (i / 7) * cellSize, cellSize, cellSize);
        }
    }
    return std::nullopt;
}

std::optional<DateTime> RangeCalendar::_dayAt(QPoint position) const
{
    const QRect grid = _gridRect();
    if (!grid.contains(position))
        return std::nullopt;
    // The inverse of cellRect. The row is a whole number before it is multiplied by 7, so the
    // order of the operations matters: 77 px across and 41 px down gives 1 * 7 + 2 = 9.
    const int index = (position.y() - grid.top()) / cellSize * 7 + (position.x() - grid.left()) / cellSize;
    const QList<DateTime> days = visibleCalendarDays(_visibleMonth);
    if (index < 0 || index >= days.size())
        return std::nullopt;
    return days[index];
}

QSize RangeCalendar::sizeHint() const
{
    // QRect::bottom() is the last row inside the rectangle, hence the first + 1; the last one is
    // the border. With five rows this gives 276 + 1 + 16 + 1 = 294.
    return {calendarGridWidth + 2 * calendarPadding + 2, _gridRect().bottom() + 1 + calendarPadding + 1};
}

void RangeCalendar::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<DateTime> day = _dayAt(event->position().toPoint());
    // Moving within one cell changes nothing, so only a change of day, or entering or leaving the
    // grid, causes a repaint. _hoveredDay is read only when both sides hold a day.
    const bool same = day.has_value() == _hoveredDay.has_value() && (!day || day->isSameDate(*_hoveredDay));
    if (!same) {
        _hoveredDay = day;
        update();
    }
}

void RangeCalendar::leaveEvent(QEvent *)
{
    if (_hoveredDay) {
        _hoveredDay.reset();
        update();
    }
}

void RangeCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const int headerTop = 1 + calendarPadding;
    if (p.y() >= headerTop && p.y() < headerTop + calendarHeaderHeight) {
        // The click areas are 28 px wide from the inner edge and go on to the card's border, more
        // than the 20 px arrows. A click on the month name between them does nothing.
        if (p.x() < 1 + calendarPadding + 28)
            showPreviousMonth();
        else if (p.x() > width() - 1 - calendarPadding - 28)
            showNextMonth();
        return;
    }
    if (const auto day = _dayAt(p))
        tapDay(*day);
}

void RangeCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitColors::border, 1));
    painter.setBrush(QColor(0xFFFDFDFDu));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    const int left = 1 + calendarPadding;
    int top = 1 + calendarPadding;
    KitIcon{KitIcons::chevronLeft, Qt::black}.paint(painter, QRectF(left, top, 20, 20));
    KitIcon{KitIcons::chevronRight, Qt::black}.paint(painter, QRectF(left + calendarGridWidth - 20, top, 20, 20));
    KitText::drawLine(painter, QRectF(left + 24, top, calendarGridWidth - 48, calendarHeaderHeight),
                      KitText::style(Qt::black, 16, 400), headerText(), Qt::AlignCenter);
    top += calendarHeaderHeight + 16;
    static const char *weekdays[] = {"monday_upper", "tuesday_upper",  "wednesday_upper", "thursday_upper",
                                     "friday_upper", "saturday_upper", "sunday_upper"};
    for (int i = 0; i < 7; ++i)
        KitText::drawLine(painter, QRectF(left + i * cellSize, top, cellSize, weekdayRowHeight),
                          KitText::style(KitColors::secondaryText, 10, 400), translate(QString::fromLatin1(weekdays[i])),
                          Qt::AlignCenter);

    // With only a start picked, lo and hi are the same day, so the single day is painted as a
    // boundary without a band.
    std::optional<DateTime> lo, hi;
    if (_pendingStart) {
        const DateTime other = _pendingEnd.value_or(*_pendingStart);
        lo = std::min(_pendingStart->startOfDay(), other.startOfDay());
        hi = std::max(_pendingStart->startOfDay(), other.startOfDay());
    }
    const QList<DateTime> days = visibleCalendarDays(_visibleMonth);
    for (const DateTime &day : days) {
        // The day comes from the same list that cellRect searches, so there is a result to
        // dereference.
        const QRectF cell = *cellRect(day);
        const bool boundary = _pendingStart
            && (day.isSameDate(*_pendingStart) || day.isSameDate(_pendingEnd.value_or(*_pendingStart)));
        const bool inSelection = lo && !(day < *lo) && !(*hi < day.startOfDay());
        painter.setPen(Qt::NoPen);
        if (inSelection && !boundary)
            painter.fillRect(cell, calendarBand);
        if (_hoveredDay && _hoveredDay->isSameDate(day) && !boundary) {
            painter.setBrush(calendarBand);
            painter.drawRoundedRect(cell, 6, 6);
        }
        if (boundary) {
            const bool rangeStart = lo && day.isSameDate(*lo);
            // Half a cell of band (18 of 36 px) goes under each end on the side facing the range.
            // The purple cell then covers it except at its rounded corners, so the band joins the
            // ends without a gap.
            if (*lo != *hi)
                painter.fillRect(rangeStart ? QRectF(cell.center().x(), cell.top(), 18, cell.height())
                                            : QRectF(cell.left(), cell.top(), 18, cell.height()),
                                 calendarBand);
            painter.setBrush(KitColors::purple);
            painter.drawRoundedRect(cell, 6, 6);
        }
        const QColor color = boundary ? Qt::white
            : day.month() == _visibleMonth.month()  ? Qt::black
                                                     : QColor(0xFFE0E0E0u);
        KitText::drawLine(painter, cell, KitText::style(color, 14, 400), QString::number(day.day()), Qt::AlignCenter);
    }
}

// --- selector ---

const QStringList &RangeSelector::offeredKeys()
{
    static const QStringList keys{RangeKeys::hours12, RangeKeys::hours24, RangeKeys::hours72, RangeKeys::days7,
                                  RangeKeys::customRange};
    return keys;
}

RangeSelector::RangeSelector(Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , _callbacks(std::move(callbacks))
    , _rangeKey(RangeKeys::hours12)
{
    setObjectName(QStringLiteral("analytics_range_selector"));
    setFixedHeight(34);
    setCursor(Qt::PointingHandCursor);
}

RangeSelector::~RangeSelector()
{
    if (_calendarEntry)
        _calendarEntry->close();
    // The barrier is a child of the window, not of the selector, so Qt would not remove it along
    // with the selector and it would go on covering the window.
    delete _calendarBarrier;
}

void RangeSelector::setValues(const QString &rangeKey, std::optional<DateTime> customStart,
                              std::optional<DateTime> customEnd)
{
    _rangeKey = rangeKey;
    _customStart = customStart;
    _customEnd = customEnd;
    // The width depends on the label and on whether the cross is shown, so the layout has to ask
    // for sizeHint again.
    updateGeometry();
    update();
}

QString RangeSelector::formatDate(const DateTime &date)
{
    return twoDigitNumber(date.day()) + QLatin1Char('.') + twoDigitNumber(date.month()) + QLatin1Char('.')
        + QString::number(date.year());
}

// Dates of an open calendar go before the stored ones, start and end separately. The range key
// must be the custom one as well, so after a first choice of the custom range the title stays
// until the owner sets that key. labelText repeats this selection and may dereference both dates
// only because this returned true.
bool RangeSelector::_showsCustomDates() const
{
    std::optional<DateTime> start = _customStart, end = _customEnd;
    if (_calendar) {
        start = _calendar->pendingStart() ? _calendar->pendingStart() : start;
        end = _calendar->pendingEnd() ? _calendar->pendingEnd() : end;
    }
    return _rangeKey == RangeKeys::customRange && start && end;
}

QString RangeSelector::labelText() const
{
    if (!_showsCustomDates())
        return RangeModel::getFullTitle(_rangeKey);
    std::optional<DateTime> start = _customStart, end = _customEnd;
    if (_calendar) {
        start = _calendar->pendingStart() ? _calendar->pendingStart() : start;
        end = _calendar->pendingEnd() ? _calendar->pendingEnd() : end;
    }
    return formatDate(*start) + QStringLiteral(" – ") + formatDate(*end);
}

QSize RangeSelector::sizeHint() const
{
    const double text = KitText::width(KitText::style(Qt::black, 14, 300), labelText());
    const int cross = _showsCustomDates() ? 18 + 8 : 0;
    // From left to right: padding, text, cross with its gap, gap, chevron, padding. A 100 px text
    // with a cross needs 12 + 100 + 26 + 8 + 14 + 12 = 172. clearCrossRect and paintEvent count
    // the same parts from the right edge, so the three must agree.
    return {int(std::ceil(12 + text + cross + 8 + 14 + 12)), 34};
}

QRect RangeSelector::clearCrossRect() const
{
    if (!_showsCustomDates())
        return {};
    return {width() - 12 - 14 - 8 - 18, (height() - 18) / 2, 18, 18};
}

void RangeSelector::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool open = _dropdownOpen || _calendar;
    painter.setPen(QPen(open ? QColor(Qt::black) : KitColors::border, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const QRect cross = clearCrossRect();
    const int textRight = cross.isNull() ? width() - 12 - 14 - 8 : cross.left() - 8;
    KitText::drawLine(painter, QRectF(12, 0, textRight - 12, height()), KitText::style(Qt::black, 14, 300), labelText(),
                      Qt::AlignLeft | Qt::AlignVCenter);
    if (!cross.isNull())
        KitIcon{KitIcons::close, KitColors::purple}.paint(painter, QRectF(cross).adjusted(3, 3, -3, -3));
    painter.save();
    // The origin moves to the middle of the chevron, so that the half turn for the open state
    // flips it in place.
    painter.translate(width() - 12 - 7, height() / 2.0);
    if (open)
        painter.rotate(180);
    KitIcon{KitIcons::chevronDown, Qt::black}.paint(painter, QRectF(-7, -7, 14, 14));
    painter.restore();
}

void RangeSelector::mouseReleaseEvent(QMouseEvent *event)
{
    if (!rect().contains(event->position().toPoint()))
        return;
    // The cross is tested first, since it lies inside the button and would otherwise open the
    // dropdown or merely close the calendar.
    if (clearCrossRect().contains(event->position().toPoint())) {
        _hideCalendar();
        if (_callbacks.onCustomRangeReset)
            _callbacks.onCustomRangeReset();
        return;
    }
    if (_calendar) {
        _hideCalendar();
        return;
    }
    _openDropdown();
}

void RangeSelector::_openDropdown()
{
    QPointer<RangeSelector> self(this);
    const QStringList &keys = offeredKeys();
    const QString current = _rangeKey;
    // The lambdas hold keys by reference, which works because offeredKeys returns a static list
    // that outlives the dropdown. The selector may be destroyed before the dropdown calls back, so
    // it is reached through a QPointer.
    OverlayEntry *entry = buildCustomDropdownDialogBuilder<QString>(
        this, [current](const QString &key) { return key == current; }, [&keys](int i) { return keys[i]; },
        int(keys.size()), [&keys](int i) { return RangeModel::getFullTitle(keys[i]); },
        [self](const QString &key) {
            if (self)
                self->choose(key);
        },
        DropdownOptions{.dialogWidth = 220, .onDismissed = [self] {
                            if (self) {
                                self->_dropdownOpen = false;
                                self->update();
                            }
                        }});
    _dropdownOpen = entry != nullptr;
    update();
}

void RangeSelector::choose(const QString &key)
{
    // _rangeKey is not changed here: the label shows a new range once the owner calls setValues.
    // For the custom range the owner hears nothing until the calendar has both dates.
    _dropdownOpen = false;
    if (key != RangeKeys::customRange) {
        _hideCalendar();
        update();
        if (_callbacks.onRangeChanged)
            _callbacks.onRangeChanged(key);
        return;
    }
    _openCalendar();
}

void RangeSelector::_openCalendar()
{
    if (_calendar) {
        _calendar->update();
        return;
    }
    QPointer<RangeSelector> self(this);
    const DateTime month = _customStart.value_or(GrowingAreaTimeConverter::now());
    auto *calendar = new RangeCalendar(
        month, _customStart, _customEnd,
        [self](DateTime start, DateTime end) {
            if (!self)
                return;
            // Hiding comes first, so that the card's pending dates no longer override the ones the
            // owner sets in its callback.
            self->_hideCalendar();
            if (self->_callbacks.onCustomRangeSelected)
                self->_callbacks.onCustomRangeSelected(start, end);
        },
        [self] {
            if (self) {
                self->updateGeometry();
                self->update();
            }
        });
    _calendar = calendar;
    Navigator *navigator = Navigator::instance();
    // The overlay is used only if its view is in the selector's own window; otherwise the card
    // would open in another window.
    if (navigator && navigator->view() && navigator->view()->window() == window()) {
        QWidget *area = navigator->view();
        OverlayOptions options{.kind = OverlayKind::Entry, .modal = true, .barrierDismissible = true};
        options.placement = [self](const QRect &, const QWidget &content) {
            if (!self || !self->isVisible())
                return QRect();
            QWidget *view = Navigator::instance() ? Navigator::instance()->view() : nullptr;
            // Going through global coordinates turns the selector's bottom right corner into view
            // coordinates. The card's right edge lines up with it, 8 px lower: a corner at (600,
            // 200) and a 286 px wide card give x = 314 and y = 208.
            const QPoint corner = view ? view->mapFromGlobal(self->mapToGlobal(QPoint(self->width(), self->height())))
                                       : QPoint();
            const QSize size = content.sizeHint();
            return QRect(corner.x() - size.width(), corner.y() + 8, size.width(), size.height());
        };
        Q_UNUSED(area);
        _calendarEntry = navigator->overlay().show([calendar] { return calendar; }, std::move(options));
        if (_calendarEntry)
            connect(_calendarEntry, &OverlayEntry::closed, this, [this] {
                _calendarEntry = nullptr;
                _calendar = nullptr;
                update();
            });
    } else {
        // Without the application's overlay (a selector shown on its own) the card goes
        // over the selector's window, under a barrier that closes it.
        QWidget *top = window();
        auto *barrier = new QWidget(top);
        barrier->setGeometry(top->rect());
        barrier->installEventFilter(this);
        barrier->show();
        _calendarBarrier = barrier;
        // setParent hides a widget, so show() has to follow it. The card is raised after the
        // barrier is shown, otherwise the barrier would take the clicks meant for the days.
        calendar->setParent(top);
        const QPoint corner = mapTo(top, QPoint(width(), height()));
        calendar->move(corner.x() - calendar->width(), corner.y() + 8);
        calendar->show();
        calendar->raise();
    }
    update();
}

void RangeSelector::_hideCalendar()
{
    if (!_calendar)
        return;
    QPointer<RangeCalendar> calendar = _calendar;
    // The members are cleared before anything is closed, so a nested call returns at the top and
    // the closed handler finds nothing left to undo.
    _calendar = nullptr;
    if (_calendarEntry) {
        QPointer<OverlayEntry> entry = _calendarEntry;
        _calendarEntry = nullptr;
        entry->close();
    } else if (calendar) {
        calendar->hide();
        // This can run inside the calendar's own mouse handler, by way of tapDay and the
        // completion callback, so the widget must live until control is back in the event loop.
        // The barrier likewise is still handling its event when eventFilter calls this.
        calendar->deleteLater();
    }
    if (_calendarBarrier) {
        _calendarBarrier->hide();
        _calendarBarrier->deleteLater();
    }
    updateGeometry();
    update();
}

bool RangeSelector::eventFilter(QObject *watched, QEvent *event)
{
    // The card closes on the release, which is consumed here; other events of the barrier go on as
    // usual.
    if (watched == _calendarBarrier && event->type() == QEvent::MouseButtonRelease) {
        _hideCalendar();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
