/*
 * Builds and paints the strips of days and the date line for the selected day, in a narrow swiped
 * form and a wide form with arrows. The parts read the controller's state in read(), the two
 * strips condense what they show into a text in shownKey(), and build() makes new child widgets
 * from that state. Cells get their marks at construction, so a changed mark needs new cells. Taps,
 * swipes and arrows change no cell themselves but call updateSelectedDate() or updateWeek() on the
 * controller, which is held through a QPointer. Scrolling the body takes another path: a notifier
 * fades the wide date line in place.
 */
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/day_week_strip.h"

#include "common/utils/custom_size_selection.h"
#include "common/utils/custom_vibrate.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/avatars/avatar_image.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/containers/hover_tap_area.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/swipe_pager.h"
#include "common/widgets/text/middle_ellipsis_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/windowed_rows.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_rules.h"
#include "inner_page/page/tasks_for_employee/application/localized_month_name.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"
#include "inner_page/page/tasks_for_employee/presentation/table_scroll_strip.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_rules.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/contact_employee_dialog.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/day_list_parts.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/user_skeleton.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

// How long the wide date line takes to fade while the day's rows are scrolled.
constexpr int dateLineFadeMs = 120;

// The caller passes today, so the text depends on no clock read here. The prefix goes in front of
// the finished text, so the rest of the line is the same for today and for other days.
QString dayTaskDateLineText(const QDate &day, const QDate &today)
{
    const QString text = LocalizedMonthName::getLocalizedWeekday(day.dayOfWeek()) + u' ' + QString::number(day.day()) + u' '
        + LocalizedMonthName::getLocalizedMonthSecondForm(day.month()) + u' ' + QString::number(day.year()) + u' '
        + translate(QStringLiteral("short_year_title"));
    return day == today ? translate(QStringLiteral("today")) + QStringLiteral(", ") + text : text;
}

// --- DayCell ---

DayCell::DayCell(const QDate &day, Marks marks, bool withTooltip, std::function<void()> onTap, QWidget *parent)
    : TapArea(std::move(onTap), parent)
    , _day(day)
    , _marks(marks)
{
    // The ISO date makes the name unique within a strip, since a strip holds no day twice.
    setObjectName(QStringLiteral("dayCell-") + day.toString(Qt::ISODate));
    // The number box is 30 px; the cell is wider so that the weekday above it fits.
    setFixedSize(40, 56);
    if (withTooltip && marks.overdue)
        setToolTip(translate(QStringLiteral("has_unclosed_tasks")));
}

// Draws from the date and marks stored at construction and asks the controller nothing.
void DayCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Qt numbers weekdays from 1 for Monday to 7 for Sunday, so 6 and 7 are the weekend.
    const bool weekend = _day.dayOfWeek() >= 6;
    // The text rectangle runs 6 px past both edges, from -6 to 46 in a 40 px cell, which gives a
    // long weekday more room while its centre stays at 20, above the number.
    KitText::drawLine(painter, QRectF(-6, 0, width() + 12, 20),
                      KitText::style(weekend ? KitColors::secondaryText : KitColors::black, 14, 300),
                      LocalizedMonthName::getLocalizedWeekdayShortForm(_day.dayOfWeek()), Qt::AlignCenter);
    const DayTaskRules::CellColours colours = DayTaskRules::cellColours(_marks.selected, _marks.today, _marks.overdue, weekend);
    // In the 40 by 56 px cell the box spans 5 to 35 across and 24 to 54 down, leaving 4 px below
    // the 20 px weekday line.
    const QRectF box((width() - 30) / 2.0, 24, 30, 30);
    // A cell without a background colour shows just the number.
    if (colours.background) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*colours.background);
        painter.drawRoundedRect(box, 6, 6);
    }
    KitText::drawLine(painter, box, KitText::style(colours.number, 16, 400), QString::number(_day.day()), Qt::AlignCenter);
}

namespace {

// Returns a row without a parent, so the caller has to put it in a layout or a pager. `weeks` does
// not affect the cells made, which `days` sets; it is handed to updateSelectedDate() with the
// tapped day.
QWidget *dayCells(TaskForDayPageController &controller, const QDate &first, int days, int weeks, bool wide, int spacing)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // The tap handlers hold a guarded pointer, so a tap after the controller is gone does nothing.
    QPointer<TaskForDayPageController> owner(&controller);
    const QDate today = dayListToday();
    for (int i = 0; i < days; ++i) {
        const QDate day = first.addDays(i);
        const DayCell::Marks marks{.selected = day == controller.selectedDate.value(), .today = day == today,
                                   .overdue = controller.isDayOverdue(day)};
        // Narrow rows share the spare width among the six gaps between seven cells, with the first
        // and last cell at the row's ends. Wide rows keep the fixed spacing.
        if (!wide && i > 0)
            layout->addStretch(1);
        layout->addWidget(new DayCell(day, marks, wide, [owner, day, weeks] {
            if (owner)
                owner->updateSelectedDate(day, weeks);
        }));
    }
    return row;
}

// What a week strip shows: its days' marks, the week and the selected day.
void readWeekStrip(const TaskForDayPageController *controller)
{
    // The values are dropped on purpose: reading a Qt property while a binding is evaluated is
    // what registers the dependency on it. A new property that affects the cells has to be read
    // here too.
    if (!controller)
        return;
    (void)controller->filterVersion.value();
    (void)controller->weekStart.value();
    (void)controller->selectedDate.value();
}

// The days a strip shows from `first` on, with their marks, as one text.
QString weekStripKey(const TaskForDayPageController *controller, const QDate &first, int days)
{
    if (!controller)
        return {};
    // Today is part of the key, so the text also changes when the date rolls over and nothing else
    // does.
    QString key = dayListToday().toString(Qt::ISODate) + u'|' + controller->selectedDate.value().toString(Qt::ISODate) + u'|'
        + first.toString(Qt::ISODate) + u'|';
    // One character for each day: a week with just its third day overdue adds "..!....".
    for (int i = 0; i < days; ++i)
        key += controller->isDayOverdue(first.addDays(i)) ? u'!' : u'.';
    return key;
}

QWidget *dateLine(const QDate &day)
{
    auto *label = new StyledLabel(dayTaskDateLineText(day, dayListToday()), KitText::style(KitColors::secondaryText, 14, 300));
    label->setObjectName(QStringLiteral("DateDisplayWidget"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// --- DateDisplayWidget ---

DateDisplayWidget::DateDisplayWidget(TaskForDayPageController &controller, QWidget *parent)
    : JournalPart(parent)
    , _controller(&controller)
{
    setObjectName(QStringLiteral("DateDisplayLine"));
    // Comes last because read() and build() use _controller. It also has to be called from this
    // constructor: during the base constructor, virtual calls would not reach this class's
    // overrides.
    start();
}

void DateDisplayWidget::read()
{
    if (_controller)
        (void)_controller->selectedDate.value();
}

void DateDisplayWidget::build(QVBoxLayout *layout)
{
    layout->setContentsMargins(0, 4, 0, 8);
    if (_controller)
        layout->addWidget(dateLine(_controller->selectedDate.value()));
}

// --- WeeklyScroller ---

WeeklyScroller::WeeklyScroller(TaskForDayPageController &controller, QWidget *parent)
    : JournalPart(parent)
    , _controller(&controller)
{
    setObjectName(QStringLiteral("WeeklyScroller"));
    start();
}

void WeeklyScroller::read()
{
    readWeekStrip(_controller);
}

// The neighbouring weeks count as well, because their pages are built in advance and a swipe
// brings them into view with the marks they already have.
QString WeeklyScroller::shownKey() const
{
    // The week before, the week and the week after.
    return _controller ? weekStripKey(_controller, _controller->weekStart.value().addDays(-7), 21) : QString();
}

void WeeklyScroller::build(QVBoxLayout *layout)
{
    if (!_controller)
        return;
    auto *pager = new SwipePager;
    pager->setObjectName(QStringLiteral("weekPager"));
    // 64 px is the 56 px cell plus the 4 px margins set above and below it on the page.
    pager->setFixedHeight(64);
    const QDate start = _controller->weekStart.value();
    // Page -1 starts seven days before the week and page 1 seven days after it, so the current
    // week lands at pager index 1.
    for (int page = -1; page <= 1; ++page) {
        QWidget *cells = dayCells(*_controller, start.addDays(7 * page), 7, 1, false, 0);
        cells->layout()->setContentsMargins(12, 4, 12, 4);
        pager->addPage(cells);
    }
    // Centres the pager before the signal is connected, so this jump cannot be taken for a swipe.
    pager->jumpTo(1);
    QPointer<TaskForDayPageController> owner = _controller;
    // Index 0 gives a step of -1 week and index 2 a step of 1. Index 1 is the centre page and is
    // ignored, so coming back to it moves nothing.
    connect(pager, &SwipePager::pageChanged, this, [owner](int index) {
        if (owner && index != 1)
            owner->updateWeek(index - 1);
    });
    layout->addWidget(pager);
}

// --- WeeklyScrollerLarge ---

WeeklyScrollerLarge::WeeklyScrollerLarge(TaskForDayPageController &controller, QWidget *parent)
    : JournalPart(parent)
    , _controller(&controller)
{
    setObjectName(QStringLiteral("WeeklyScrollerLarge"));
    setFocusPolicy(Qt::StrongFocus);
    // The notifier is a member because the callback stays registered just as long as this object
    // lives. It therefore ends with the strip, and the captured `this` cannot outlive it.
    _scrolledWatch = controller.isBodyScrolled.addNotifier([this] {
        if (_controller)
            showScrolled(_controller->isBodyScrolled.value(), true);
    });
    start();
}

// The line stays in the layout at opacity 0, so fading moves nothing around it. The border is set
// even when there is no line yet.
void WeeklyScrollerLarge::showScrolled(bool scrolled, bool animated)
{
    setStyleSheet(scrolled ? QStringLiteral("WeeklyScrollerLarge { border-bottom: 1px solid #DCDCDC; }") : QString());
    if (!_line)
        return;
    // A faded line takes no taps.
    _line->setAttribute(Qt::WA_TransparentForMouseEvents, scrolled);
    // The effect is made once for a line and belongs to it; a rebuilt line starts without one.
    auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(_line->graphicsEffect());
    if (!opacity) {
        opacity = new QGraphicsOpacityEffect(_line);
        _line->setGraphicsEffect(opacity);
    }
    // A running fade has to stop first, or two animations would write the same opacity. Stopping
    // also deletes it, which clears the guarded pointer.
    if (_fade)
        _fade->stop();
    const qreal target = scrolled ? 0.0 : 1.0;
    // build() takes this branch first for a new line, which replaces the effect's default opacity
    // of 0.7 with an exact 0 or 1 before any fade runs.
    if (!animated) {
        opacity->setOpacity(target);
        return;
    }
    // With no start value the fade begins at the current opacity, so a reversal halfway continues
    // from there without a jump.
    auto *fade = new QPropertyAnimation(opacity, "opacity", opacity);
    fade->setDuration(dateLineFadeMs);
    fade->setEndValue(target);
    _fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Measures the whole window, not the strip: 1200 px still gives one week and 1201 gives two. A
// null context counts as width 0 and gives one week.
int WeeklyScrollerLarge::weeksShown(const QWidget *context)
{
    const QWidget *window = context ? context->window() : nullptr;
    const int width = window ? window->width() : 0;
    return width > 1200 ? 2 : 1;
}

void WeeklyScrollerLarge::showEvent(QShowEvent *event)
{
    JournalPart::showEvent(event);
    // The strip holds the keyboard focus while shown; it acts on no key.
    setFocus(Qt::OtherFocusReason);
}

void WeeklyScrollerLarge::focusInEvent(QFocusEvent *)
{
    // The strip shows no focus: nothing to draw again.
}

// Left empty like focusInEvent(), since QWidget's own handler would ask for a repaint.
void WeeklyScrollerLarge::focusOutEvent(QFocusEvent *)
{
}

void WeeklyScrollerLarge::resizeEvent(QResizeEvent *event)
{
    JournalPart::resizeEvent(event);
    // _weeks holds the count used by the last build, so a resize schedules a new one just when the
    // window has crossed the width limit.
    if (weeksShown(this) != _weeks)
        scheduleBuild();
}

void WeeklyScrollerLarge::read()
{
    readWeekStrip(_controller);
}

// The days start at weekStart itself, because this strip builds no neighbouring weeks: 7 marks for
// one week, 14 for two.
QString WeeklyScrollerLarge::shownKey() const
{
    const int weeks = weeksShown(this);
    return _controller ? QString::number(weeks) + u'|' + weekStripKey(_controller, _controller->weekStart.value(), 7 * weeks)
                       : QString();
}

void WeeklyScrollerLarge::build(QVBoxLayout *layout)
{
    if (!_controller)
        return;
    // Stored for resizeEvent() to compare with; the local copy below is what the arrows capture.
    _weeks = weeksShown(this);
    QPointer<TaskForDayPageController> owner = _controller;
    const int weeks = _weeks;
    const int p = dayPadding(this);
    layout->setContentsMargins(p, 12, p, 8);
    layout->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    // An arrow moves by as many weeks as are shown: with two weeks the left one calls
    // updateWeek(-2), so no week is shown twice in a row.
    const auto arrow = [owner, weeks](int direction, const char *name) {
        auto *button = new IconBoxButton([owner, weeks, direction] {
            if (owner)
                owner->updateWeek(direction * weeks);
        }, KitIcon{direction < 0 ? dayListIcons::weekBack : dayListIcons::weekForward, KitColors::black},
                                         {.size = 34, .fill = KitColors::inactive, .iconSize = 18});
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    row->addWidget(arrow(-1, "weekBack"));
    QWidget *cells = dayCells(*_controller, _controller->weekStart.value(), 7 * weeks, weeks, true, 10);
    row->addWidget(cells);
    row->addWidget(arrow(1, "weekForward"));
    // Takes the spare width on the right, so the arrows stay next to the cells.
    row->addStretch(1);
    layout->addLayout(row);
    QWidget *line = dateLine(_controller->selectedDate.value());
    // The date line sits under the cells, centred on them.
    line->setFixedWidth(7 * weeks * 50 - 20 + 2 * (34 + 12));
    layout->addWidget(line, 0, Qt::AlignLeft);
    // Has to be set before showScrolled(), which returns early without a line. The call is not
    // animated, so a rebuild while the body is scrolled hides the new line at once.
    _line = line;
    showScrolled(_controller->isBodyScrolled.value(), false);
}
