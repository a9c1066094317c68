/*
 * Builds the screen for one day's tasks: the week strips that choose the day, the filters, and the
 * day's rows as a narrow list or a wide table. The state they share lives in
 * TaskForDayPageController: widgets call it through weak pointers, and the parts based on
 * JournalPart touch its values in read(), may sum up what they show in shownKey(), and make their
 * widgets in build(). DayTaskRows turns the controller's list for a day into items, and
 * WindowedRows makes, feeds and measures rows through hooks. Each setRow() derives a DayRowLook,
 * which take() compares with the last one before showLook() replaces any texts. dayRowHeight()
 * repeats the layouts' spacing as arithmetic, so the two must change together.
 */
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/day_task_widgets.h"

#include "common/widgets/layout_clear.h"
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
#include "common/widgets/windowed_rows.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/swipe_pager.h"
#include "common/widgets/text/middle_ellipsis_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_rules.h"
#include "inner_page/page/tasks_for_employee/application/localized_month_name.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_rules.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/tasks_for_employee/presentation/table_scroll_strip.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/contact_employee_dialog.h"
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
#include <QVBoxLayout>

// How long the wide date line takes to fade while the day's rows are scrolled.
constexpr int dateLineFadeMs = 120;

namespace dayListIcons {
inline const QString weekBack = QStringLiteral(":/assets/images/inner_task_page/left_arrow.svg");
inline const QString weekForward = QStringLiteral(":/assets/images/inner_task_page/right_arrow.svg");
// The overdue mark's calendar, and the kit's chat bubble for getting in touch with the executor.
inline const QString overdue = QStringLiteral(":/assets/images/inner_task_page/calendar_v2.svg");
inline const QString contact = QStringLiteral(":/assets/icons/main_menu/chat-dots.svg");
} // namespace dayListIcons

namespace {

// A 16 px icon after the executor's name: grey, purple while the pointer is over it.
class HoverableTrailingIcon : public HoverTapArea {
public:
    HoverableTrailingIcon(QString path, std::function<void()> onTap, QWidget *parent = nullptr)
        : HoverTapArea(std::move(onTap), parent)
        , _path(std::move(path))
    {
        setFixedSize(16, 16);
    }

protected:
    // The colour is picked at paint time from isHovered(), so the icon keeps no hover state of its
    // own.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitIcon{_path, isHovered() ? QColor(0xFF6865FFu) : QColor(0xFF828282u)}.paint(painter, QRectF(rect()));
    }

private:
    QString _path;
};

// Indexes are used by number further down: 0 check, 1 section, 2 priority, 3 executor, 4
// description. The header and the rows take their widths from here, which is what keeps them lined
// up. The sum, 1080, is the least width of the table without its side padding.
constexpr std::array<int, 5> dayColumnWidths{34, 240, 34, 240, 532};
constexpr int dayTableWidth = 34 + 240 + 34 + 240 + 532;

// Cut to whole pixels because layout margins are integers. The rows, the table and the filters all
// take their side padding from here, so their edges agree.
int dayPadding(const QWidget *context)
{
    return int(ScreenPadding::getInnerPageScreenPadding(context));
}

// The date comes from the same clock that dayRowLook() hands to isOverdue(), not from
// QDate::currentDate(). The cells' today mark, the empty state and the add chip therefore share
// one idea of today.
QDate dayListToday()
{
    return GrowingAreaTimeConverter::now().date();
}

// An open task has no closing time and gives an empty string, so callers test the closed flag
// rather than this text.
QString closingText(const DayTask &row)
{
    const std::optional<DateTime> closed = row.closedAt().value();
    return closed ? closed->format(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

// Medium leaves the switch and shares the final return, which also gives a text for a value
// outside the three cases.
QString priorityTooltip(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::high:
        return translate(QStringLiteral("high_task_priority"));
    case TaskPriority::low:
        return translate(QStringLiteral("low_task_priority"));
    case TaskPriority::medium:
        break;
    }
    return translate(QStringLiteral("medium_task_priority"));
}

// The badge has no parent yet; the slot or table cell that takes it becomes its owner.
QWidget *priorityMark(TaskPriority priority, bool closed)
{
    auto *badge = new PriorityIconBadge(priority, closed);
    badge->setToolTip(priorityTooltip(priority));
    return badge;
}

// The day rows' check box: a 20 px box with a 16 px tick, light grey when ticked, white in a
// grey frame when not, centred in a 30 x 30 area. It shows what the list holds: a tap only
// asks the controller, and the row sets the box from the list that follows.
CustomCheckBox *dayCheckBox(bool value, std::function<void(bool)> onChanged)
{
    // The options are complete before the box is made from them. Whoever lays the box out gives it
    // a parent: both row forms do so through dayCheckArea().
    CheckBoxOptions options;
    options.value = value;
    options.onChanged = std::move(onChanged);
    options.size = 20;
    options.iconSize = 16;
    options.checkedFillColor = KitColors::border;
    options.checkedBorderColor = KitColors::border;
    options.uncheckedFillColor = KitColors::white;
    options.uncheckedBorderColor = KitColors::secondaryText;
    auto *box = new CustomCheckBox(options);
    box->setObjectName(QStringLiteral("dayTaskCheckbox"));
    return box;
}

// The 30 px side is counted again in dayRowHeight() as checkArea and in the list element's 36 px
// indent, so a new size has to be carried to both.
QWidget *dayCheckArea(CustomCheckBox *box)
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("TaskCheckboxNoExpanded"));
    area->setFixedSize(30, 30);
    auto *layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box, 0, Qt::AlignCenter);
    return area;
}

// Puts `content` (or nothing) into a slot of a kept row.
void fillSlot(QBoxLayout *slot, QWidget *content)
{
    // Clearing comes first, so a null `content` leaves the slot empty and a second call never
    // stacks a new widget under the old one.
    KitLayout::clear(slot);
    if (content)
        slot->addWidget(content);
}

// "Task overdue" after the red calendar mark.
QWidget *overdueIndicator()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("OverdueIndicator"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *mark = new QLabel;
    mark->setObjectName(QStringLiteral("overdueMark"));
    // The pixmap is made for the label's pixel ratio, so the 14 px mark stays sharp on a scaled
    // screen.
    mark->setPixmap(KitIcon{dayListIcons::overdue, KitColors::destructiveRed}.pixmap(QSize(14, 14), mark->devicePixelRatioF()));
    layout->addWidget(mark);
    layout->addWidget(new StyledLabel(translate(QStringLiteral("task_overdue")), KitText::style(KitColors::destructiveRed, 14, 300)));
    layout->addStretch(1);
    return box;
}

// Only the left side is inset; the line runs to the right edge of the layout that holds it. Its 1
// px is the "+ 1" that dayRowHeight() adds for a row that isn't last.
QWidget *dayRowDivider(int leftInset)
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #F1F1F1;"));
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(leftInset, 0, 0, 0);
    layout->addWidget(line);
    return box;
}

// `day` is copied into the tap handler, so the chip keeps offering the day it was built for even
// if the selection moves on. `name` tells the two uses apart: the last list element and the empty
// day.
QWidget *addTaskChip(TaskForDayPageController &controller, const QDate &day, const char *name)
{
    QPointer<TaskForDayPageController> owner(&controller);
    auto *add = new JournalButton(JournalButton::Kind::lightGray, JournalButton::Icon::plus, translate(QStringLiteral("add_task")),
                                  [owner, day] {
                                      if (owner)
                                          launch(owner->toAddNewTask(day), QStringLiteral("toAddNewTask"));
                                  });
    add->setObjectName(QString::fromLatin1(name));
    return add;
}

// --- filter controls ---

QString varietyFieldText(const TaskForDayPageController &controller)
{
    // No chosen section means no restriction, so the field says "all sections" instead of staying
    // blank. Otherwise the names are joined in the order the filter holds them.
    const QList<SectionModel> &chosen = controller.taskFilter.selectedVarieties();
    if (chosen.isEmpty())
        return translate(QStringLiteral("all_sections"));
    QStringList names;
    for (const SectionModel &section : chosen)
        names.append(section.displayName());
    return names.join(QStringLiteral(", "));
}

// The field is built from the text and the open flag as they are now and does not follow them. It
// stays current because DayTaskFilters touches the filter version and the open flag in read() and
// has both the text and the flag in its key.
QWidget *executorSelection(TaskForDayPageController &controller)
{
    QPointer<TaskForDayPageController> owner(&controller);
    QWidget *field = buildJournalPickerField(JournalRules::executorFieldText(controller.taskFilter.selectedExecutors()), controller.executorPicker.isExecutorPickerOpen.value(), [owner] {
        if (owner)
            owner->executorPicking();
    });
    field->setObjectName(QStringLiteral("ExecutorSelectionDayTask"));
    field->setFixedWidth(200);
    return field;
}

QWidget *varietyDropdownField(TaskForDayPageController &controller)
{
    QPointer<TaskForDayPageController> owner(&controller);
    // The tap handler needs the field as the menu's anchor, but the field exists only after the
    // handler is passed in. The shared pointer gives the handler a place that is filled once the
    // field is made, and the QPointer inside turns null when the field is destroyed.
    auto anchor = std::make_shared<QPointer<QWidget>>();
    QWidget *field = buildJournalPickerField(varietyFieldText(controller), controller.isVarietyPickerOpen.value(), [owner, anchor] {
        if (!owner || !*anchor)
            return;
        // The menu callbacks index this copy by position, so a section list that changes while the
        // menu is open cannot shift an index or leave it out of range. With no sections no menu
        // opens and the flag stays false.
        const QList<SectionModel> sections = owner->sections();
        if (sections.isEmpty())
            return;
        // The flag goes up before the menu is built and comes down in the menu's closing callback,
        // or just below if no menu came back.
        owner->isVarietyPickerOpen = true;
        QList<QString> selectedIds;
        for (const SectionModel &section : owner->taskFilter.selectedVarieties())
            selectedIds.append(section.id);
        // The menu works on section ids; every toggle applies at once.
        OverlayEntry *menu = buildCustomMultiSelectDropdownDialogBuilder<QString>(
            *anchor, [sections](int i) { return sections.at(i).id; }, int(sections.size()),
            [sections](int i) { return sections.at(i).displayName(); },
            [owner] {
                if (owner)
                    owner->isVarietyPickerOpen = false;
            },
            [owner](const QList<QString> &chosen) {
                if (!owner)
                    return;
                // `chosen` is the whole new selection, while the controller only offers a toggle,
                // so only the sections whose state differs are toggled. With A and B selected and
                // B and C chosen, A and C are toggled and B is left alone. Toggling every chosen
                // section would switch B off.
                for (const SectionModel &section : owner->sections()) {
                    if (chosen.contains(section.id) != owner->taskFilter.isVarietySelected(section))
                        owner->toggleVariety(section);
                }
            },
            selectedIds, 350);
        // Without a menu there is no closing callback to rely on, so the flag is put back here;
        // otherwise the field would go on looking open.
        if (!menu)
            owner->isVarietyPickerOpen = false;
    });
    *anchor = field;
    field->setObjectName(QStringLiteral("VarietySelectionDropdownField"));
    field->setFixedWidth(200);
    // The field is fixed at 200 px, so a long list of section names may not fit; the tooltip
    // carries the full text.
    field->setToolTip(varietyFieldText(controller));
    return field;
}

// The narrow form leaves out the section dropdown because DayTaskFilters shows sections as chips
// there. `context` serves only to find the side padding.
QWidget *filterRow(TaskForDayPageController &controller, bool wide, QWidget *context)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("VarietyAndExecutorRow"));
    auto *row = new QHBoxLayout(box);
    const int p = dayPadding(context);
    row->setContentsMargins(p, 0, p, 0);
    row->setSpacing(12);
    if (wide) {
        row->addWidget(new StyledLabel(translate(QStringLiteral("filters")), KitText::style(KitColors::black, 14, 400)));
        row->addWidget(varietyDropdownField(controller));
    }
    // An employee gets no executor filter. In the wide form that leaves the label and the section
    // dropdown; in the narrow form the row would be empty, which is why DayTaskFilters doesn't
    // build it then.
    if (!JournalHooks::currentIsEmployee())
        row->addWidget(executorSelection(controller));
    row->addStretch(1);
    return box;
}

// Everything this reads (the day, the active filters, whether the day is past, the role and the
// height) also goes into the key in DayTaskRows::showPlaceholder(). A new input must be added
// there too, or an outdated empty state would be kept.
QWidget *emptyDay(TaskForDayPageController &controller, const QDate &day, double height)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("dayTasksEmpty"));
    box->setMinimumHeight(int(height));
    auto *layout = new QVBoxLayout(box);
    layout->addStretch(1);
    // The text is chosen in order: active filters win, then a past day, then an employee's current
    // or future day. For anybody else on today or later without filters the text stays empty and
    // only the add chip is shown.
    const bool old = day < dayListToday();
    const bool employee = JournalHooks::currentIsEmployee();
    QString text;
    if (controller.hasActiveFilters())
        text = translate(QStringLiteral("no_task_for_this_filters"));
    else if (old)
        text = translate(QStringLiteral("no_task_for_this_day"));
    else if (employee)
        text = translate(QStringLiteral("no_tasks_in_this_day"));
    if (!text.isEmpty()) {
        auto *label = new StyledLabel(text, KitText::style(KitColors::secondaryText, 14, 300));
        label->setObjectName(QStringLiteral("dayTasksEmptyText"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setMaximumWidth(235);
        layout->addWidget(label, 0, Qt::AlignHCenter);
        layout->addSpacing(24);
    }
    // `old` is strict, so today still offers the chip. Active filters don't remove it: a filtered,
    // empty tomorrow shows both the filter text and the chip.
    if (!old && !employee)
        layout->addWidget(addTaskChip(controller, day, "AddTaskWidget2"), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return box;
}

QWidget *daySkeleton(QWidget *context)
{
    QWidget *skeleton = buildSkeletonTasks(context);
    skeleton->setObjectName(QStringLiteral("TaskForDayLoadingSkeleton"));
    return skeleton;
}

} // namespace

QString dayTaskDateLineText(const QDate &day, const QDate &today)
{
    // The month is taken in its second form, as it follows a day number here, and the year is
    // followed by a translated short suffix. The order is weekday, day, month, year, suffix.
    const QString text = LocalizedMonthName::getLocalizedWeekday(day.dayOfWeek()) + u' ' + QString::number(day.day()) + u' '
        + LocalizedMonthName::getLocalizedMonthSecondForm(day.month()) + u' ' + QString::number(day.year()) + u' '
        + translate(QStringLiteral("short_year_title"));
    // `today` is a parameter, so the result depends only on the two dates and the translations.
    // When they are equal the translated "today" and a comma go in front of the full date, not in
    // its place.
    return day == today ? translate(QStringLiteral("today")) + QStringLiteral(", ") + text : text;
}

// --- DayCell ---

DayCell::DayCell(const QDate &day, Marks marks, bool withTooltip, std::function<void()> onTap, QWidget *parent)
    : TapArea(std::move(onTap), parent)
    , _day(day)
    , _marks(marks)
{
    // The ISO date in the object name makes each cell of a strip findable by its day.
    setObjectName(QStringLiteral("dayCell-") + day.toString(Qt::ISODate));
    // The number box is 30 px; the cell is wider so that the weekday above it fits.
    setFixedSize(40, 56);
    // dayCells() passes its `wide` flag as `withTooltip`, so cells of the narrow strip have no
    // tooltip even when overdue.
    if (withTooltip && marks.overdue)
        setToolTip(translate(QStringLiteral("has_unclosed_tasks")));
}

void DayCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Qt counts Monday as 1 and Sunday as 7, so 6 and above are Saturday and Sunday.
    const bool weekend = _day.dayOfWeek() >= 6;
    // The text's rectangle reaches 6 px past the cell on both sides: with a 40 px cell it runs
    // from -6 to 46, still centred on 20. This lets a slightly wide short form stay centred.
    KitText::drawLine(painter, QRectF(-6, 0, width() + 12, 20),
                      KitText::style(weekend ? KitColors::secondaryText : KitColors::black, 14, 300),
                      LocalizedMonthName::getLocalizedWeekdayShortForm(_day.dayOfWeek()), Qt::AlignCenter);
    const DayTaskRules::CellColours colours = DayTaskRules::cellColours(_marks.selected, _marks.today, _marks.overdue, weekend);
    // In the 40 x 56 cell the box starts at x = 5 and spans y 24 to 54, below the 20 px weekday
    // line. The background is optional, and without one only the number is drawn.
    const QRectF box((width() - 30) / 2.0, 24, 30, 30);
    if (colours.background) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*colours.background);
        painter.drawRoundedRect(box, 6, 6);
    }
    KitText::drawLine(painter, box, KitText::style(colours.number, 16, 400), QString::number(_day.day()), Qt::AlignCenter);
}

namespace {

// `weeks` is not used for layout; it is handed back to updateSelectedDate() with the tapped day,
// so the controller knows how many weeks the strip shows. `days` sets the number of cells.
QWidget *dayCells(TaskForDayPageController &controller, const QDate &first, int days, int weeks, bool wide, int spacing)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    QPointer<TaskForDayPageController> owner(&controller);
    const QDate today = dayListToday();
    for (int i = 0; i < days; ++i) {
        const QDate day = first.addDays(i);
        // The marks are fixed when the cell is made. A new selection, a new overdue state or a new
        // day reaches the strip only when its part builds again, which is why weekStripKey()
        // covers these same inputs.
        const DayCell::Marks marks{.selected = day == controller.selectedDate.value(), .today = day == today,
                                   .overdue = controller.isDayOverdue(day)};
        // Narrow cells are spread over the full width by a stretch before each cell but the first:
        // seven cells get six stretches and none at the ends. Wide cells keep the fixed `spacing`.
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
    // The values are read and dropped: touching them is all this does. Both week strips share it,
    // so a value that a strip newly depends on belongs here, and in weekStripKey() if it alters
    // what is drawn.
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
    // Today's date is part of the key because it changes a cell's look with no change in the
    // controller. Each day then adds one sign: a week whose second day alone is overdue ends in
    // ".!.....".
    QString key = dayListToday().toString(Qt::ISODate) + u'|' + controller->selectedDate.value().toString(Qt::ISODate) + u'|'
        + first.toString(Qt::ISODate) + u'|';
    for (int i = 0; i < days; ++i)
        key += controller->isDayOverdue(first.addDays(i)) ? u'!' : u'.';
    return key;
}

// Today is asked for at this moment, so the "today" prefix is settled when the line is built.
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
    // start() stands last in the constructor because read() and build() use _controller. The base
    // constructor could not take its place: virtual calls made there don't reach this class's
    // overrides.
    start();
}

void DateDisplayWidget::read()
{
    if (_controller)
        (void)_controller->selectedDate.value();
}

// The line is made anew from the selected day on each build; if the controller is gone, the part
// is left with its margins only.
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

// The pager's neighbours depend on the same values as the middle week, so the shared reader is
// enough for all three pages.
void WeeklyScroller::read()
{
    readWeekStrip(_controller);
}

QString WeeklyScroller::shownKey() const
{
    // The week before, the week and the week after.
    return _controller ? weekStripKey(_controller, _controller->weekStart.value().addDays(-7), 21) : QString();
}

// Builds three pages of seven cells around weekStart. With a week starting on the 10th, the pages
// start on the 3rd, the 10th and the 17th, the same 21 days that shownKey() covers.
void WeeklyScroller::build(QVBoxLayout *layout)
{
    if (!_controller)
        return;
    auto *pager = new SwipePager;
    pager->setObjectName(QStringLiteral("weekPager"));
    // 64 px is the 56 px cell plus the 4 px margins set above and below the cells further down.
    pager->setFixedHeight(64);
    const QDate start = _controller->weekStart.value();
    for (int page = -1; page <= 1; ++page) {
        QWidget *cells = dayCells(*_controller, start.addDays(7 * page), 7, 1, false, 0);
        cells->layout()->setContentsMargins(12, 4, 12, 4);
        pager->addPage(cells);
    }
    // The middle page is shown before the signal is connected, and the handler ignores index 1 as
    // well, so centring the pager is not taken for a swipe.
    pager->jumpTo(1);
    QPointer<TaskForDayPageController> owner = _controller;
    // Index 0 becomes -1 and index 2 becomes 1, the number of weeks to move. The pager itself
    // isn't shifted here; a changed weekStart gives another key and so a new pager centred on that
    // week.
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
    // Scrolling is watched apart from read(), so crossing the top of the page only fades the line
    // and sets the border instead of building all the cells again. The returned handle is kept in
    // _scrolledWatch.
    _scrolledWatch = controller.isBodyScrolled.addNotifier([this] {
        if (_controller)
            showScrolled(_controller->isBodyScrolled.value(), true);
    });
    start();
}

void WeeklyScrollerLarge::showScrolled(bool scrolled, bool animated)
{
    // The selector names the class, so the border goes to the strip and not to the cells and
    // labels inside it.
    setStyleSheet(scrolled ? QStringLiteral("WeeklyScrollerLarge { border-bottom: 1px solid #DCDCDC; }") : QString());
    // Without a date line only the border is set; build() calls this again once it has made the
    // line.
    if (!_line)
        return;
    // A faded line takes no taps.
    _line->setAttribute(Qt::WA_TransparentForMouseEvents, scrolled);
    // One effect is kept per line and its opacity changed. A new effect starts at Qt's default of
    // 0.7, not 1, so build() first calls this without animation, which sets the exact value before
    // any fade runs.
    auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(_line->graphicsEffect());
    if (!opacity) {
        opacity = new QGraphicsOpacityEffect(_line);
        _line->setGraphicsEffect(opacity);
    }
    // A fade still running is stopped first, or two animations would drive the same opacity
    // towards different ends.
    if (_fade)
        _fade->stop();
    const qreal target = scrolled ? 0.0 : 1.0;
    if (!animated) {
        opacity->setOpacity(target);
        return;
    }
    // No start value is set, so the fade begins at the current opacity: turned round at 0.4, it
    // goes from 0.4 to 1 without a jump. The effect is its parent, so a fade never outlives what
    // it changes.
    auto *fade = new QPropertyAnimation(opacity, "opacity", opacity);
    fade->setDuration(dateLineFadeMs);
    fade->setEndValue(target);
    _fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// The whole window's width decides, not the strip's own. 1200 px still gives one week and 1201
// gives two; without a context the width counts as 0 and gives one.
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

// Empty for the same reason as focusInEvent(): QWidget's own handler would ask for a repaint.
void WeeklyScrollerLarge::focusOutEvent(QFocusEvent *)
{
}

void WeeklyScrollerLarge::resizeEvent(QResizeEvent *event)
{
    JournalPart::resizeEvent(event);
    // _weeks holds what build() last laid out, so dragging the window's edge asks for a new build
    // only when the number of weeks changes, not at every step.
    if (weeksShown(this) != _weeks)
        scheduleBuild();
}

void WeeklyScrollerLarge::read()
{
    readWeekStrip(_controller);
}

// The week count leads the key, so a build asked for by resizeEvent() sees a difference although
// the controller's values are the same.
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
    // Recorded before the cells are made, so that resizeEvent() compares with what is on screen.
    _weeks = weeksShown(this);
    QPointer<TaskForDayPageController> owner = _controller;
    const int weeks = _weeks;
    const int p = dayPadding(this);
    layout->setContentsMargins(p, 12, p, 8);
    layout->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    // An arrow moves by the whole span shown: with two weeks on screen, back asks for -2 and
    // forward for 2, so no week is seen twice or skipped. `weeks` is copied, which ties the step
    // to this build.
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
    row->addStretch(1);
    layout->addLayout(row);
    QWidget *line = dateLine(_controller->selectedDate.value());
    // The date line sits under the cells, centred on them.
    line->setFixedWidth(7 * weeks * 50 - 20 + 2 * (34 + 12));
    layout->addWidget(line, 0, Qt::AlignLeft);
    // _line has to point to the new label before showScrolled() runs, since that function fades
    // whatever _line holds.
    _line = line;
    // Applied without animation, so a strip built again while the page is scrolled comes up with
    // its line already hidden instead of fading it out once more.
    showScrolled(_controller->isBodyScrolled.value(), false);
}

// --- TaskForDayContent ---

namespace {

// One row of the day as the rows are kept: the day task and whether it ends the list.
struct DayRowItem {
    DayTask row;
    bool isLast = false;
    QString identity; // the row's key, as the controller made it for the day
};

// How tall a day row is at a width, from what it shows, without making it.
int dayRowHeight(const DayRowLook &look, bool wide, int width, int padding);
DayRowLook dayRowLook(const DayTask &row, QString section, bool isLast);

// The filters above the rows: the wide filter row, or the narrow section chips (a placeholder
// while loading) and, for everybody but an employee, the filter row.
class DayTaskFilters : public JournalPart {
public:
    // `wide` is fixed for the life of the part; a change of form needs a new DayTaskFilters.
    DayTaskFilters(TaskForDayPageController &controller, bool wide)
        : _controller(&controller)
        , _wide(wide)
    {
        start();
    }

protected:
    // These are the values that the fields and chips are built from. One that is missing here
    // would leave the filters as they were when it changed.
    void read() override
    {
        if (!_controller)
            return;
        (void)_controller->isTasksLoading.value();
        (void)_controller->filterVersion.value();
        (void)_controller->executorPicker.isExecutorPickerOpen.value();
        (void)_controller->isVarietyPickerOpen.value();
        (void)_controller->sections();
    }

    // The fields' texts and open flags, and the chips' sections with their selection.
    QString shownKey() const override
    {
        if (!_controller)
            return {};
        const TaskForDayPageController &controller = *_controller;
        // The entries keep their places even when empty, so two different states can't join into
        // the same text by one entry sliding into another's position. The role is included because
        // it decides whether the executor field exists.
        QStringList key{controller.isTasksLoading.value() ? QStringLiteral("loading") : QString(),
                        controller.executorPicker.isExecutorPickerOpen.value() ? QStringLiteral("executors open") : QString(),
                        controller.isVarietyPickerOpen.value() ? QStringLiteral("sections open") : QString(),
                        JournalHooks::currentIsEmployee() ? QStringLiteral("employee") : QString(),
                        JournalRules::executorFieldText(controller.taskFilter.selectedExecutors()), varietyFieldText(controller)};
        // Each section adds its id, its name and its state, for example "7=North+" when selected
        // and "7=North-" when not, so a rename counts as a change as much as a toggle does.
        for (const SectionModel &section : controller.sections())
            key << section.id + u'=' + section.displayName() + (controller.taskFilter.isVarietySelected(section) ? u'+' : u'-');
        return key.join(u'\n');
    }

    void build(QVBoxLayout *layout) override
    {
        if (!_controller)
            return;
        TaskForDayPageController &controller = *_controller;
        layout->setSpacing(12);
        // The wide row holds both filters and is never swapped for a skeleton, so it is done here;
        // the loading check below concerns the narrow chips only.
        if (_wide) {
            layout->addWidget(filterRow(controller, true, this));
            return;
        }
        QPointer<TaskForDayPageController> owner(&controller);
        if (controller.isTasksLoading.value())
            layout->addWidget(buildJournalSkeletonFilters(this));
        else
            layout->addWidget(buildVarietyFilterChips(controller.taskFilter, controller.sections(), [owner](const SectionModel &section) {
                if (owner)
                    owner->toggleVariety(section);
            }, this));
        if (!JournalHooks::currentIsEmployee())
            layout->addWidget(filterRow(controller, false, this));
    }

private:
    QPointer<TaskForDayPageController> _controller;
    bool _wide;
};

// The rows of the day, kept by identity: a skeleton while loading, the empty state, or the
// list (narrow) or the table under its header (wide). Only the rows in view of the page's
// scroll are made; a change feeds the made rows their day tasks and makes rows only for new
// ones in view.
class DayTaskRows : public JournalPart {
public:
    // Without a `day` the part follows the controller's selected day; with one it stays on that
    // date, as the neighbour pages of CircularPageView need. `page` is the outer scroll whose view
    // decides which rows exist, and `pageColumn` is the layout that the table's scroll strip is
    // given.
    DayTaskRows(TaskForDayPageController &controller, std::optional<QDate> day, bool wide, QScrollArea *page,
                QVBoxLayout *pageColumn)
        : JournalPart(nullptr, Rebuild::inPlace)
        , _controller(&controller)
        , _day(day)
        , _wide(wide)
        , _page(page)
    {
        setObjectName(QStringLiteral("dayTaskRows"));
        // The rows get a holder of their own so that showPlaceholder() can hide them as a whole.
        // The holder is made once and stays through each build(), which only feeds it.
        _holder = new QWidget;
        partLayout()->addWidget(_holder);
        auto *holderLayout = new QVBoxLayout(_holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->setSpacing(0);
        const int p = dayPadding(page);
        auto *rowsHost = new QWidget;
        rowsHost->setObjectName(QStringLiteral("dayTaskRowsHost"));
        if (wide) {
            _table = new QScrollArea;
            _table->setObjectName(QStringLiteral("dayTasksTable"));
            _table->setFrameShape(QFrame::NoFrame);
            // The table never scrolls up and down itself: fitTable() makes it as tall as its
            // content, and the page does that scrolling.
            _table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            _table->setWidgetResizable(true);
            _tableBody = new QWidget;
            auto *tableLayout = new QVBoxLayout(_tableBody);
            tableLayout->setContentsMargins(p, 0, p, 0);
            tableLayout->setSpacing(0);
            tableLayout->addWidget(buildDayTasksTableHeader());
            tableLayout->addWidget(rowsHost);
            tableLayout->addStretch(1);
            // With a padding of 20 this is 1080 + 40 = 1120 px. A narrower page scrolls the table
            // sideways instead of squeezing the columns; a wider one stretches the body.
            _tableBody->setMinimumWidth(dayTableWidth + 2 * p);
            // The table scrolls sideways only, so it is as tall as its rows; the height
            // follows them when the rows' host grows or shrinks.
            _tableBody->installEventFilter(this);
            _table->setWidget(_tableBody);
            holderLayout->addWidget(_table);
            new TableScrollStrip(_table, page, pageColumn, p);
        } else {
            holderLayout->addWidget(rowsHost, 0, Qt::AlignTop);
        }
        QPointer<TaskForDayPageController> owner(&controller);
        // Narrow elements stand 12 px apart; table rows touch.
        _rows = std::make_unique<WindowedRows<DayRowItem>>(rowsHost, page, wide ? 50 : 90, WindowedRows<DayRowItem>::Hooks{
            .keyOf = [](const DayRowItem &item) { return item.identity; },
            .make = [this, owner](const DayRowItem &item, QWidget *host) -> QWidget * {
                if (!owner)
                    return nullptr;
                if (_wide)
                    return new DayTaskTableRow(*owner, item.row, host);
                // Only the list element takes isLast, as it decides between the rule and the add
                // chip. Table rows have neither.
                return new DayTaskListElement(*owner, item.row, item.isLast, dayPadding(_page), host);
            },
            .update = [this](QWidget *row, const DayRowItem &item) {
                // The casts rely on `make` above: _wide is set once in the constructor, so a part
                // makes rows of one kind only and a row handed back is of that kind.
                if (_wide)
                    static_cast<DayTaskTableRow *>(row)->setRow(item.row);
                else
                    static_cast<DayTaskListElement *>(row)->setRow(item.row, item.isLast);
            },
            .heightOf = [this](const DayRowItem &item, int width) { return guessHeight(item, width); },
        }, 0, wide ? 0 : 12);
        // A row is a dozen widgets and more: one beyond either edge of the view is made ahead.
        _rows->setOverscan(1);
        // build() goes through _rows and _holder without checking them, so both must exist before
        // start().
        start();
    }

private:
    // A row's height before it is made, kept while what decides it stays: measuring the texts of
    // every row again on each change would cost a farm's day a frame.
    struct Guess {
        // -1 matches no real width, so an entry just created by the lookup is always measured.
        int width = -1;
        QString description;
        bool closed = false;
        bool isLast = false;
        std::optional<TaskTarget> target;
        int height = 0;
    };
    int guessHeight(const DayRowItem &item, int width)
    {
        // With the controller gone no section title can be had; 1 keeps the height positive.
        if (!_controller)
            return 1;
        // An unknown identity gets an empty entry here, which the assignment below fills. The
        // reference must not be held across another insert into _guesses, as that may move the
        // entries.
        Guess &known = _guesses[item.identity];
        const bool closed = item.row.closedAt().value().has_value();
        const TaskTarget &target = item.row.task().target;
        // Cheap comparisons come before any text is measured. A new input that changes a row's
        // height has to become a field of Guess and be compared here, or the old height would be
        // given back.
        if (known.width == width && known.description == item.row.description() && known.closed == closed
            && known.isLast == item.isLast && known.target == target)
            return known.height;
        // The same choice of title is made in the setRow() of the two row forms, so the height is
        // worked out from the title that the row will show.
        const QString section = _wide ? _controller->getSectionTitleByTargetWithNullText(target) : _controller->getSectionTitle(target);
        known = Guess{width, item.row.description(), closed, item.isLast, target,
                      dayRowHeight(dayRowLook(item.row, section, item.isLast), _wide, width, dayPadding(_page))};
        return known.height;
    }

public:

protected:
    void read() override
    {
        if (!_controller)
            return;
        (void)_controller->isTasksLoading.value();
        (void)_controller->filterVersion.value();
        (void)_controller->filteredTasks.value();
        (void)_controller->executorPicker.executorSearchText.value();
        // A page with a fixed day doesn't follow the selection, so it has no reason to touch it;
        // the middle page and the wide table do.
        if (!_day)
            (void)_controller->selectedDate.value();
    }

    void build(QVBoxLayout *layout) override
    {
        if (!_controller)
            return;
        TaskForDayPageController &controller = *_controller;
        const QDate day = _day.value_or(controller.selectedDate.value());
        // Another day starts at its top; the same day keeps where the person was.
        if (_shownDay && *_shownDay != day && _page)
            _page->verticalScrollBar()->setValue(0);
        // Set after the comparison above, which needs the day shown before. On the first build
        // there is none, so the page isn't scrolled.
        _shownDay = day;
        const bool loading = controller.isTasksLoading.value();
        // While loading, an empty list stands in for the day's rows, so no old rows lie behind the
        // skeleton.
        const TaskForDayPageController::DayRows list = loading ? TaskForDayPageController::DayRows{} : controller.dayRows(day);
        showPlaceholder(layout, loading, list.rows.isEmpty(), day);
        const bool employee = JournalHooks::currentIsEmployee();
        // isLast is set only in the narrow list and only for roles other than employee. Of three
        // rows the one at index 2 gets it and ends in the add chip or nothing; an employee's third
        // row ends in a rule like the others.
        const auto itemAt = [&](qsizetype i) {
            return DayRowItem{list.rows.at(i), !_wide && !employee && i == list.rows.size() - 1, list.identities.at(i)};
        };
        // The same `made` means the list shown before, changed at most in the rows named in
        // `changes`. A zero never matches, so it always takes the full path. The role is compared
        // as well, because it moves isLast without a new list.
        if (list.made != 0 && list.made == _shownMade && employee == _shownEmployee) {
            // The list shown, some of its rows changed in place (a tick): only those are fed.
            std::vector<std::pair<int, DayRowItem>> changed;
            // Changes already fed are skipped by their serial: with _shownSerial at 7, entries 6,
            // 8 and 9 lead to feeding only 8 and 9.
            for (const auto &[serial, index] : list.changes)
                if (serial > _shownSerial)
                    changed.emplace_back(int(index), itemAt(index));
            _rows->replace(std::move(changed));
        } else {
            // A different list goes in as a whole; the identity in each item is what lets
            // WindowedRows find the rows it can keep.
            std::vector<DayRowItem> items;
            items.reserve(size_t(list.rows.size()));
            for (qsizetype i = 0; i < list.rows.size(); ++i)
                items.push_back(itemAt(i));
            _rows->apply(std::move(items));
        }
        // What was fed is recorded last, for the next build to compare with. Setting these before
        // the branch above would make a new list look like the one already shown and would drop
        // its changes.
        _shownMade = list.made;
        _shownSerial = controller.rowsSerial();
        _shownEmployee = employee;
        // Called directly as well as from eventFilter(), so the table's height is right at the end
        // of the build and not only after the layout event.
        fitTable();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends a LayoutRequest to the body when something in its layout changes size. The
        // event is passed on afterwards, since the body must still lay itself out.
        if (watched == _tableBody && event->type() == QEvent::LayoutRequest)
            fitTable();
        return JournalPart::eventFilter(watched, event);
    }

private:
    // The skeleton while loading or the empty state, kept while what it shows stays (a tick on
    // another day leaves this day's empty state as it was).
    void showPlaceholder(QVBoxLayout *layout, bool loading, bool empty, const QDate &day)
    {
        // The empty state takes its height from the window: at 900 px it is at least 450 in the
        // wide form and 360 in the narrow one.
        const int screenHeight = window() ? window()->height() : 800;
        // The key stays empty when there are rows to show. Loading is tested before empty, because
        // the list is empty while loading too.
        QString key;
        if (loading)
            key = QStringLiteral("loading|") + QString::number(dayPadding(_page));
        else if (empty)
            key = QStringLiteral("empty|%1|%2|%3|%4|%5")
                      .arg(day.toString(Qt::ISODate))
                      .arg(int(_controller->hasActiveFilters()))
                      .arg(int(day < dayListToday()))
                      .arg(int(JournalHooks::currentIsEmployee()))
                      .arg(screenHeight);
        // Returning early leaves _holder hidden, as the call that made this placeholder left it.
        if (_placeholder && key == _placeholderKey)
            return;
        // The old placeholder is hidden at once because deleteLater() removes it only when control
        // is back in the event loop; until then it would share the layout with its successor.
        if (_placeholder) {
            _placeholder->hide();
            _placeholder->deleteLater();
            _placeholder = nullptr;
        }
        _placeholderKey = key;
        if (loading)
            _placeholder = daySkeleton(_page);
        else if (empty)
            _placeholder = emptyDay(*_controller, day, screenHeight * (_wide ? 0.5 : 0.4));
        if (_placeholder)
            layout->insertWidget(0, _placeholder);
        // Exactly one of the two is visible: the placeholder, or the holder with the rows.
        _holder->setVisible(!_placeholder);
    }

    void fitTable()
    {
        // The narrow form has no table and is left alone. The size hint covers the header and the
        // rows' host, so the height follows both.
        if (_table)
            _table->setFixedHeight(_tableBody->sizeHint().height());
    }

    QPointer<TaskForDayPageController> _controller;
    // Empty means the controller's selected day.
    std::optional<QDate> _day;
    bool _wide;
    QPointer<QScrollArea> _page;
    QWidget *_holder = nullptr;
    QScrollArea *_table = nullptr;
    QWidget *_tableBody = nullptr;
    QPointer<QWidget> _placeholder;
    QString _placeholderKey; // what the placeholder shows
    // Empty until the first build; kept only to tell a change of day from a change within the day.
    std::optional<QDate> _shownDay;
    // The day's list shown (its `made`), the last change of it fed, and the role it was shown for.
    quint64 _shownMade = 0;
    quint64 _shownSerial = 0;
    bool _shownEmployee = false;
    std::unique_ptr<WindowedRows<DayRowItem>> _rows;
    QHash<QString, Guess> _guesses;
};

// The day's scroll takes the focus of a click in its rows (keys scroll it) and shows no focus:
// drawing it again as it takes or gives the focus would draw every row in view for one tick.
class DayScroll : public QScrollArea {
protected:
    void focusInEvent(QFocusEvent *) override {}
    void focusOutEvent(QFocusEvent *) override {}
};

} // namespace

// Stacks the filters above the rows in one vertical scroll, used for the wide page and for each
// page of the narrow pager.
TaskForDayContent::TaskForDayContent(TaskForDayPageController &controller, std::optional<QDate> day, bool wide, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TaskForDayContent"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new DayScroll;
    _scroll->setObjectName(QStringLiteral("dayTasksScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    // The page never moves sideways; the wide table has a scroll area of its own for that.
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget;
    auto *body = new QVBoxLayout(column);
    // The bottom margin leaves room for the table's scroll strip, so it doesn't cover the last
    // row.
    body->setContentsMargins(0, 8, 0, TableScrollStrip::bottomSpace);
    body->setSpacing(12);
    body->addWidget(new DayTaskFilters(controller, wide));
    // The rows get _scroll before the column is set as its widget below; they need it from the
    // start for the padding and the windowing.
    body->addWidget(new DayTaskRows(controller, day, wide, _scroll, body));
    body->addStretch(1);
    _scroll->setWidget(column);
    if (wide) {
        QPointer<TaskForDayPageController> owner(&controller);
        // The flag is written only when it changes: scrolling 0, 5, 40, 0 writes true once and
        // false once. That spares WeeklyScrollerLarge a notice, and a fade begun anew, at every
        // step.
        connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [owner](int value) {
            if (owner && owner->isBodyScrolled.value() != (value > 0))
                owner->isBodyScrolled = value > 0;
        });
    }
    outer->addWidget(_scroll);
}

// --- CircularPageView ---

CircularPageView::CircularPageView(TaskForDayPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
{
    setObjectName(QStringLiteral("CircularPageView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first fill is direct, so the view has its pager as soon as it is constructed.
    fill();
    // The neighbours follow the selected day however it was chosen; one turn later, so a
    // swipe ends before its pager goes.
    QPointer<CircularPageView> guard(this);
    _dayNotifier = controller.selectedDate.addNotifier([guard] {
        // The queued call is bound to qApp, so Qt doesn't drop it when this view is destroyed; the
        // guard inside is what stops it then.
        QMetaObject::invokeMethod(
            qApp,
            [guard] {
                if (guard)
                    guard->fill();
            },
            Qt::QueuedConnection);
    });
}

void CircularPageView::fill()
{
    if (!_controller)
        return;
    // A fresh pager centred on the selected day; the pager keeps its pages.
    auto *pager = new SwipePager;
    pager->setObjectName(QStringLiteral("dayPager"));
    const QDate day = _controller->selectedDate.value();
    // The middle page gets no date and follows the selection; its neighbours are fixed. With the
    // 10th selected the pages are the 9th, the selected day and the 11th.
    for (int offset = -1; offset <= 1; ++offset)
        pager->addPage(new TaskForDayContent(*_controller, offset == 0 ? std::nullopt : std::optional(day.addDays(offset)), false));
    // As in WeeklyScroller, the jump comes before the connection, so centring never changes the
    // day.
    pager->jumpTo(1);
    // A swipe only selects the neighbouring day. That sets off the notifier from the constructor,
    // whose queued fill() replaces this pager: from the 10th to the 11th, the new one holds the
    // 10th, 11th and 12th.
    connect(pager, &SwipePager::pageChanged, this, [this](int index) {
        if (_controller && index != 1)
            _controller->updateSelectedDate(_controller->selectedDate.value().addDays(index - 1));
    });
    if (_pager) {
        // replaceWidget() hands back the old layout item, which the caller has to delete. It
        // doesn't touch the old pager itself, so that is hidden and deleted separately.
        delete layout()->replaceWidget(_pager, pager);
        _pager->hide();
        _pager->deleteLater();
    } else {
        layout()->addWidget(pager);
    }
    _pager = pager;
}

// --- ExecutorContainer ---

ExecutorContainer::ExecutorContainer(TaskForDayPageController &controller, std::optional<QString> assigneeId,
                                     std::optional<QString> subtitle, Look look, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _assigneeId(std::move(assigneeId))
    , _subtitle(std::move(subtitle))
    , _look(look)
{
    setObjectName(QStringLiteral("ExecutorContainer"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Three outcomes: a user already in the cache is shown at once, an unknown one starts load()
    // behind a skeleton, and no assignee or no registered cache goes straight to showIdentity(),
    // which then shows a dash for the name.
    if (_assigneeId && !_assigneeId->isEmpty() && ControllerRegistry::instance().isRegistered<AdditionalUserDataCacheController>()) {
        const auto *cache = ControllerRegistry::instance().find<AdditionalUserDataCacheController>();
        const auto cached = cache->usersById.value().constFind(*_assigneeId);
        if (cached == cache->usersById.value().cend()) {
            // The placeholder while the user is looked up.
            layout->addWidget(new UserSkeleton);
            layout->addStretch(1);
            // The constructor returns with _loaded still false, and load() finishes the job.
            launch(load(), QStringLiteral("ExecutorContainer.load"));
            return;
        }
        _user = *cached;
    }
    _loaded = true;
    showIdentity();
}

QCoro::Task<> ExecutorContainer::load()
{
    // The widget may be destroyed while the lookup is pending, so after the co_await members are
    // reached only through this pointer.
    QPointer<ExecutorContainer> guard(this);
    auto *cache = ControllerRegistry::instance().find<AdditionalUserDataCacheController>();
    auto pending = cache->fetchUser(_assigneeId);
    const std::optional<AdditionalUserDataShort> user = co_await std::move(pending);
    if (!guard)
        co_return;
    // An empty result also counts as loaded: the skeleton gives way to the dash instead of staying
    // for good.
    guard->_user = user;
    guard->_loaded = true;
    guard->showIdentity();
}

void ExecutorContainer::setSubtitle(const std::optional<QString> &subtitle)
{
    if (subtitle == _subtitle)
        return;
    // Before the user is loaded the subtitle is only stored. Showing it now would replace the
    // skeleton with a dash; load() calls showIdentity() later, which picks it up.
    _subtitle = subtitle;
    if (_loaded)
        showIdentity();
}

void ExecutorContainer::showIdentity()
{
    QLayout *old = layout();
    // Everything is built from scratch: the skeleton on the first call, or the earlier identity,
    // icon and spacing on later ones, must go first or they would pile up.
    KitLayout::clear(old);
    auto *layout = static_cast<QHBoxLayout *>(old);
    const std::optional<AdditionalUserDataShort> &user = _user;
    // Kept as a member because openContact() passes the same name to the dialog. A missing user, a
    // missing name and an empty name all give the dash.
    _name = user && user->name && !user->name->isEmpty() ? *user->name : QStringLiteral("—");
    // Avatar and name are one tap target for every role; without an assignee it opens nothing.
    auto *identity = new TapArea([this] { openContact(); });
    identity->setObjectName(QStringLiteral("executorIdentity"));
    auto *identityLayout = new QHBoxLayout(identity);
    identityLayout->setContentsMargins(0, 0, 0, 0);
    identityLayout->setSpacing(_look.gap);
    AvatarImage::Options avatar;
    avatar.imageUrl = user ? user->avatarUrl : std::nullopt;
    avatar.name = _name;
    avatar.size = 18;
    // Without a user record the assignee's id still keys the avatar's colour, so two unknown
    // people need not look alike.
    avatar.colorKey = user ? user->id : _assigneeId.value_or(QString());
    identityLayout->addWidget(new AvatarImage(avatar));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(journalText(_name, 14, false, 2));
    if (_subtitle)
        texts->addWidget(journalText(*_subtitle, 12, false, 1, true));
    identityLayout->addLayout(texts, 1);
    // With `expand` the identity takes the free width and pushes the icon to the right edge;
    // without it the stretch added at the end keeps name and icon together on the left.
    layout->addWidget(identity, _look.expand ? 1 : 0);
    // The clearing above removed the earlier icon, so the pointer is reset before the role and the
    // assignee decide whether there is a new one.
    _support = nullptr;
    // The support icon is for the roles that manage people.
    if (!JournalHooks::currentIsEmployee() && _assigneeId && !_assigneeId->isEmpty()) {
        auto *icon = new HoverableTrailingIcon(dayListIcons::contact, [this] { openContact(); });
        icon->setObjectName(QStringLiteral("contactSupportIcon"));
        icon->setToolTip(translate(QStringLiteral("contact_employee")));
        layout->addSpacing(_look.supportLeft);
        layout->addWidget(icon);
        if (_look.supportRight > 0)
            layout->addSpacing(_look.supportRight);
        _support = icon;
    }
    if (!_look.expand)
        layout->addStretch(1);
}

void ExecutorContainer::openContact()
{
    // The identity can be tapped even with nobody assigned, so the empty case is caught here
    // rather than where the tap area is made.
    if (!_controller || !_assigneeId || _assigneeId->isEmpty())
        return;
    showContactEmployeeDialog(_controller->contactCompanyId(), *_assigneeId, _name);
}

// --- rows ---

namespace {

// Only the table puts the closing time under the executor's name. An open row gives no value,
// which takes the subtitle away again when a task is reopened.
std::optional<QString> closingSubtitle(const DayRowLook &look)
{
    return look.closed ? std::optional(look.closing) : std::nullopt;
}

// Used both for showing a row and for working out its height beforehand, so the two start from the
// same data. Whatever is added to what a row shows belongs in here, or take() won't notice that it
// changed.
DayRowLook dayRowLook(const DayTask &row, QString section, bool isLast)
{
    DayRowLook look;
    look.section = std::move(section);
    look.description = row.description();
    look.priority = row.task().priority;
    look.closed = row.closedAt().value().has_value();
    // Judged by the clock at the moment of the call, so an open row can become overdue between two
    // calls without the task itself changing.
    look.overdue = DayTaskRules::isOverdue(row, GrowingAreaTimeConverter::now());
    look.closing = closingText(row);
    look.isLast = isLast;
    // The chip adds a task on the row's own deadline day, so it is offered for today or later and
    // not under a past day.
    look.offersAdd = isLast && row.deadline().date() >= dayListToday();
    return look;
}

// A narrow example: no section, a description 20 px tall, not overdue, not last. The top margin
// gives 6, the column 20 + 6 + 30 = 56, which beats the check area's 30, and the rule adds 6 + 1,
// so 69 in all.
int dayRowHeight(const DayRowLook &look, bool wide, int width, int padding)
{
    constexpr int rowMinimum = 50; // a table row, and the check cell's height
    if (wide)
        return std::max(rowMinimum, journalTextHeight(14, look.description, dayColumnWidths[4] - 20, 2));
    // The element's column, 6 apart under a 6 px top margin: the section title, then beside
    // the 30 px check area the description, the executor's line and the overdue mark, then
    // the rule or the add chip.
    constexpr int gap = 6;
    constexpr int checkArea = 30;
    int height = gap;
    if (!look.section.isEmpty())
        height += journalTextHeight(14, look.section, 0, 1) + gap;
    // The description's width is what remains beside the padding, the check area and the gap: at
    // 360 px with a padding of 16 it is 360 - 32 - 30 - 6 = 292. The limit of 4 lines is the one
    // showLook() passes to journalText().
    int column = journalTextHeight(16, look.description, width - 2 * padding - checkArea - gap, 4);
    // The executor's line is as tall as the avatar's box once the user is looked up.
    constexpr int executorLine = 30;
    column += gap + executorLine;
    if (look.overdue)
        column += gap + journalTextHeight(14, QString(), 0, 1);
    height += std::max(checkArea, column);
    // A last row that offers no chip adds nothing, not even the gap, as its footer slot stays
    // empty.
    if (!look.isLast)
        height += gap + 1;
    else if (look.offersAdd)
        height += gap + 34;
    return height;
}

} // namespace

DayTaskRowBase::DayTaskRowBase(TaskForDayPageController &controller, const DayTask &row, const QString &namePrefix,
                               QWidget *parent)
    : TapArea([this] {
        // _row is read when the tap comes, not when the row is made, so a kept row opens the task
        // it was last fed.
        if (_controller)
            _controller->toDetailsPage(_row);
    }, parent)
    , _controller(&controller)
    , _row(row)
    , _check(dayCheckBox(row.closedAt().value().has_value(), [this](bool value) {
        // The box passes on the wanted value only; the launched call works on the current _row,
        // and take() sets the box from the list afterwards.
        if (_controller)
            launch(_controller->onCheckboxChanged(value, _row), QStringLiteral("onCheckboxChanged"));
    }))
{
    // The name is set once. take() leaves it alone, as a kept row goes on standing for the same
    // identity.
    setObjectName(namePrefix + DayTaskRules::dayTaskIdentity(row));
}

bool DayTaskRowBase::take(const DayTask &row, const DayRowLook &look)
{
    // The task and the box are updated before the comparison, because a task can change in ways
    // that the look doesn't show, and a tap must still reach the new one.
    _row = row;
    _check->setValue(look.closed);
    // _look is empty at first and an empty optional equals no value, so the first call always
    // returns true and the constructor's setRow() fills the row.
    if (look == _look)
        return false;
    _look = look;
    return true;
}

DayTaskListElement::DayTaskListElement(TaskForDayPageController &controller, const DayTask &row, bool isLast, int padding,
                                       QWidget *parent)
    : DayTaskRowBase(controller, row, QStringLiteral("day-task-list-"), parent)
    , _padding(padding)
{
    // Lays out the fixed frame: slots for what changes, with the check box and the executor placed
    // once. showLook() swaps only the slots' contents, so feeding the row doesn't start another
    // user lookup.
    auto *layout = new QVBoxLayout(this);
    // The 6 px margin and spacing set here and below are the `gap` of dayRowHeight().
    layout->setContentsMargins(padding, 6, padding, 0);
    layout->setSpacing(6);
    _sectionSlot = new QVBoxLayout;
    // Indented to line up with the description: the 30 px check area and its 6 px gap.
    _sectionSlot->setContentsMargins(36, 0, 0, 0);
    layout->addLayout(_sectionSlot);
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(dayCheckArea(_check), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    _descriptionSlot = new QVBoxLayout;
    column->addLayout(_descriptionSlot);
    auto *executorLine = new QHBoxLayout;
    _executor = new ExecutorContainer(controller, row.assigneeId(), std::nullopt, {.gap = 4, .supportLeft = 4, .supportRight = 0, .expand = false});
    executorLine->addWidget(_executor, 1);
    _trailingSlot = new QHBoxLayout;
    executorLine->addLayout(_trailingSlot);
    column->addLayout(executorLine);
    _overdueSlot = new QVBoxLayout;
    column->addLayout(_overdueSlot);
    line->addLayout(column, 1);
    layout->addLayout(line);
    _footerSlot = new QVBoxLayout;
    layout->addLayout(_footerSlot);
    // Comes last because showLook() fills the slots, which must all exist by then.
    setRow(row, isLast);
}

void DayTaskListElement::setRow(const DayTask &row, bool isLast)
{
    // If the controller is gone there is no section title to ask for, and the row falls back to an
    // empty look.
    const DayRowLook look = _controller ? dayRowLook(row, _controller->getSectionTitle(row.task().target), isLast) : DayRowLook{};
    if (take(row, look))
        showLook(look);
}

void DayTaskListElement::showLook(const DayRowLook &look)
{
    fillSlot(_sectionSlot, look.section.isEmpty() ? nullptr : journalText(look.section, 14, look.closed));
    fillSlot(_descriptionSlot, journalText(look.description, 16, look.closed, 4));
    // One slot serves both states: the closing time for a closed task, the priority for an open
    // one. The mark therefore never needs its closed form here.
    fillSlot(_trailingSlot, look.closed ? journalText(look.closing, 14, false, 1, true) : priorityMark(look.priority, false));
    fillSlot(_overdueSlot, look.overdue ? overdueIndicator() : nullptr);
    // The chip takes its day from _row, which take() has already updated when this runs. The
    // rule's inset comes on top of the element's own margin, so with a padding of 16 it starts at
    // 32.
    QWidget *footer = nullptr;
    if (!look.isLast)
        footer = dayRowDivider(_padding);
    else if (look.offersAdd && _controller)
        footer = addTaskChip(*_controller, _row.deadline().date(), "AddTaskWidget");
    // fillSlot() isn't used because the alignment differs: the chip keeps its own width at the
    // left, while the rule has to fill the line.
    KitLayout::clear(_footerSlot);
    if (footer)
        _footerSlot->addWidget(footer, 0, look.isLast ? Qt::AlignLeft : Qt::Alignment());
}

// The check and priority columns have empty titles but still need their entries, so that each
// title meets its width.
QWidget *buildDayTasksTableHeader()
{
    return buildJournalTableHeader(QStringLiteral("TasksTableHeaderDayTasks"), {"", "culture", "", "performer", "task"},
                                   dayColumnWidths);
}

DayTaskTableRow::DayTaskTableRow(TaskForDayPageController &controller, const DayTask &row, QWidget *parent)
    : DayTaskRowBase(controller, row, QStringLiteral("day-task-table-"), parent)
{
    // The same 50 px as rowMinimum in dayRowHeight(); a two-line description can make the row
    // taller.
    setMinimumHeight(50);
    _cells = new QHBoxLayout(this);
    _cells->setContentsMargins(0, 0, 0, 0);
    _cells->setSpacing(0);
    auto *check = new QWidget;
    check->setFixedSize(dayColumnWidths[0], 50);
    auto *checkLayout = new QHBoxLayout(check);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    checkLayout->addWidget(dayCheckArea(_check), 0, Qt::AlignCenter);
    _cells->addWidget(check);
    _executor = new ExecutorContainer(controller, row.assigneeId(), std::nullopt, {.gap = 8, .supportLeft = 16, .supportRight = 40, .expand = true});
    _cells->addWidget(buildJournalTableCell(_executor, dayColumnWidths[3]));
    _cells->addStretch(1);
    // At this point the layout holds the check cell, the executor and the stretch. The first
    // showLook() inserts the other three around them.
    setRow(row);
}

void DayTaskTableRow::setRow(const DayTask &row)
{
    // isLast is always false here, as a table row has no footer and so never offers the chip.
    const DayRowLook look = _controller ? dayRowLook(row, _controller->getSectionTitleByTargetWithNullText(row.task().target), false)
                                        : DayRowLook{};
    if (take(row, look))
        showLook(look);
}

void DayTaskTableRow::showLook(const DayRowLook &look)
{
    _executor->setSubtitle(closingSubtitle(look));
    auto *section = new QWidget;
    auto *sectionLayout = new QHBoxLayout(section);
    sectionLayout->setContentsMargins(0, 0, 0, 0);
    sectionLayout->setSpacing(6);
    sectionLayout->addWidget(journalText(look.section, 14, look.closed), 1);
    if (look.overdue) {
        auto *dot = new QWidget;
        dot->setObjectName(QStringLiteral("unclosedDot"));
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(QStringLiteral("background: #FF5A5A; border-radius: 4px;"));
        dot->setToolTip(translate(QStringLiteral("unclosed_task")));
        sectionLayout->addWidget(dot);
    }
    // New cells are made for all three texts at each change of look, while the check and executor
    // cells stay where they are.
    const std::array<QWidget *, 3> cells{buildJournalTableCell(section, dayColumnWidths[1]),
                                         buildJournalTableCell(priorityMark(look.priority, look.closed), dayColumnWidths[2]),
                                         buildJournalTableCell(journalText(look.description, 14, look.closed, 2), dayColumnWidths[4])};
    // Their places among the cells: the section and the priority before the executor, the
    // description after it.
    constexpr std::array<int, 3> places{1, 2, 4};
    // The ascending order matters on the first call. From check, executor, stretch, inserting at 1
    // and then 2 moves the executor to 3, and only then does place 4 lie between the executor and
    // the stretch.
    for (size_t i = 0; i < cells.size(); ++i) {
        if (_texts[i]) {
            // The first delete frees the layout item that replaceWidget() returns, the second the
            // old cell itself. Leaving out the second would keep the old text alive as a child of
            // the row, outside any layout.
            delete _cells->replaceWidget(_texts[i], cells[i]);
            delete _texts[i];
        } else {
            _cells->insertWidget(places[i], cells[i]);
        }
        _texts[i] = cells[i];
    }
}
