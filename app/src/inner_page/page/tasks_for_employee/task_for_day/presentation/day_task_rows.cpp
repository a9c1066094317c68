/*
 * Builds the rows of a day's tasks in two shapes, a stacked element and a table row, and works out
 * a row's height without creating it. Both shapes reduce a task to a DayRowLook and rebuild their
 * changing widgets only when that look differs from the last one. Taps and the check box go to the
 * controller, and the outcome comes back through setRow. The sizes in dayRowHeight repeat those
 * set in the constructors, so a change to one has to be made in the other as well.
 */
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/day_task_rows.h"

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
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/executor_container.h"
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

namespace {

// An open task gives an empty string, which must not be taken as a sign of a missing time: closed
// in the look carries that.
QString closingText(const DayTask &row)
{
    const std::optional<DateTime> closed = row.closedAt().value();
    return closed ? closed->format(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

// Medium leaves the switch and shares the final return, so a value outside the enumerators also
// reads as medium.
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

QWidget *dayCheckArea(CustomCheckBox *box)
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("TaskCheckboxNoExpanded"));
    // The area's fixed 30 px is counted in dayRowHeight and in the 36 px indent of the section
    // title.
    area->setFixedSize(30, 30);
    auto *layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box, 0, Qt::AlignCenter);
    return area;
}

// Puts `content` (or nothing) into a slot of a kept row.
void fillSlot(QBoxLayout *slot, QWidget *content)
{
    // The old content is cleared even when content is null, so passing null is how a slot is
    // emptied.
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
    mark->setPixmap(KitIcon{dayListIcons::overdue, KitColors::destructiveRed}.pixmap(QSize(14, 14), mark->devicePixelRatioF()));
    layout->addWidget(mark);
    layout->addWidget(new StyledLabel(translate(QStringLiteral("task_overdue")), KitText::style(KitColors::destructiveRed, 14, 300)));
    layout->addStretch(1);
    return box;
}

// The line sits inside a box because the inset applies to the left side only; the box's margin
// pushes the line in while its right end stays at the edge.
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

// Gives no value for an open task rather than an empty string, so the executor's cell can tell "no
// subtitle" from a blank one.
std::optional<QString> closingSubtitle(const DayRowLook &look)
{
    return look.closed ? std::optional(look.closing) : std::nullopt;
}

} // namespace

// Gathers all that a row shows into one comparable value. Anything a row displays from it must be
// a field here, or a change in it would not trigger a rebuild in take().
DayRowLook dayRowLook(const DayTask &row, QString section, bool isLast)
{
    DayRowLook look;
    look.section = std::move(section);
    look.description = row.description();
    look.priority = row.task().priority;
    look.closed = row.closedAt().value().has_value();
    look.overdue = DayTaskRules::isOverdue(row, GrowingAreaTimeConverter::now());
    look.closing = closingText(row);
    look.isLast = isLast;
    // The add chip belongs to a last row due today or later, in the growing area's time. A last
    // row from yesterday has isLast true and offersAdd false, so it gets neither a divider nor a
    // chip.
    look.offersAdd = isLast && row.deadline().date() >= dayListToday();
    return look;
}

// Follows the row's layout step by step. For a stacked row with no section, not overdue, whose
// description measures 40 px: 6 for the top margin plus 40 + 6 + 30 for the column gives 82. A
// divider makes it 89, an add chip 122.
int dayRowHeight(const DayRowLook &look, bool wide, int width, int padding)
{
    constexpr int rowMinimum = 50; // a table row, and the check cell's height
    // A table row ignores width and padding, since its description cell has a fixed column width.
    // The text is measured 20 px narrower than that column and for at most two lines.
    if (wide)
        return std::max(rowMinimum, journalTextHeight(14, look.description, dayColumnWidths[4] - 20, 2));
    // The element's column, 6 apart under a 6 px top margin: the section title, then beside
    // the 30 px check area the description, the executor's line and the overdue mark, then
    // the rule or the add chip.
    constexpr int gap = 6;
    constexpr int checkArea = 30;
    int height = gap;
    // A slot without content takes no spacing in a Qt box layout, so its gap is counted only
    // together with its text. The same holds for the overdue mark and the footer below.
    if (!look.section.isEmpty())
        height += journalTextHeight(14, look.section, 0, 1) + gap;
    // The description gets what is left beside the check area: at width 400 and padding 16 that is
    // 400 - 32 - 30 - 6 = 332 px, with up to four lines.
    int column = journalTextHeight(16, look.description, width - 2 * padding - checkArea - gap, 4);
    // The executor's line is as tall as the avatar's box once the user is looked up.
    constexpr int executorLine = 30;
    column += gap + executorLine;
    if (look.overdue)
        column += gap + journalTextHeight(14, QString(), 0, 1);
    height += std::max(checkArea, column);
    if (!look.isLast)
        height += gap + 1;
    else if (look.offersAdd)
        height += gap + 34;
    return height;
}

// Sets up what both row shapes share: the tap that opens the details, the check box and an object
// name made from the prefix and the task's identity. The callbacks read _row when they run, so
// they act on the task most recently taken. The box has no parent yet; each subclass must put
// _check into its own layout.
DayTaskRowBase::DayTaskRowBase(TaskForDayPageController &controller, const DayTask &row, const QString &namePrefix,
                               QWidget *parent)
    : TapArea([this] {
        if (_controller)
            _controller->toDetailsPage(_row);
    }, parent)
    , _controller(&controller)
    , _row(row)
    , _check(dayCheckBox(row.closedAt().value().has_value(), [this](bool value) {
        if (_controller)
            launch(_controller->onCheckboxChanged(value, _row), QStringLiteral("onCheckboxChanged"));
    }))
{
    setObjectName(namePrefix + DayTaskRules::dayTaskIdentity(row));
}

// Stores the new task and tells the caller whether the visible parts need rebuilding. The task is
// replaced even when the look is the same, because the callbacks hand it to the controller and
// details that are not displayed may have changed.
bool DayTaskRowBase::take(const DayTask &row, const DayRowLook &look)
{
    _row = row;
    // Done before the comparison, so the box is brought back to the list's state even if nothing
    // else in the row differs.
    _check->setValue(look.closed);
    if (look == _look)
        return false;
    _look = look;
    return true;
}

// Lays out the fixed skeleton once, with empty slots for the parts that vary, and lets setRow fill
// them. The check box and the executor's container stay in place for the row's whole life.
DayTaskListElement::DayTaskListElement(TaskForDayPageController &controller, const DayTask &row, bool isLast, int padding,
                                       QWidget *parent)
    : DayTaskRowBase(controller, row, QStringLiteral("day-task-list-"), parent)
    , _padding(padding)
{
    auto *layout = new QVBoxLayout(this);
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
    // Comes last because filling the look writes into every slot created above.
    setRow(row, isLast);
}

// The section title comes from the controller, so once that is gone a default look is used
// instead.
void DayTaskListElement::setRow(const DayTask &row, bool isLast)
{
    const DayRowLook look = _controller ? dayRowLook(row, _controller->getSectionTitle(row.task().target), isLast) : DayRowLook{};
    if (take(row, look))
        showLook(look);
}

// Refills every slot from the look, clearing those that no longer apply. It reads the deadline
// from _row for the add chip, so take() has to run first.
void DayTaskListElement::showLook(const DayRowLook &look)
{
    fillSlot(_sectionSlot, look.section.isEmpty() ? nullptr : journalText(look.section, 14, look.closed));
    fillSlot(_descriptionSlot, journalText(look.description, 16, look.closed, 4));
    // The place beside the executor holds one of two things: the closing time of a closed task or
    // the priority badge of an open one. That is why the badge is always asked for in its open
    // form here.
    fillSlot(_trailingSlot, look.closed ? journalText(look.closing, 14, false, 1, true) : priorityMark(look.priority, false));
    fillSlot(_overdueSlot, look.overdue ? overdueIndicator() : nullptr);
    QWidget *footer = nullptr;
    if (!look.isLast)
        footer = dayRowDivider(_padding);
    else if (look.offersAdd && _controller)
        footer = addTaskChip(*_controller, _row.deadline().date(), "AddTaskWidget");
    KitLayout::clear(_footerSlot);
    // Left alignment keeps the chip at its natural width, while the divider gets no alignment and
    // so stretches across the row.
    if (footer)
        _footerSlot->addWidget(footer, 0, look.isLast ? Qt::AlignLeft : Qt::Alignment());
}

// The titles pair by position with dayColumnWidths: check box, section, priority, executor,
// description. The two empty ones stand over the check box and the priority badge.
QWidget *buildDayTasksTableHeader()
{
    return buildJournalTableHeader(QStringLiteral("TasksTableHeaderDayTasks"), {"", "culture", "", "performer", "task"},
                                   dayColumnWidths);
}

// Creates only the cells that persist, the check box and the executor; showLook adds the other
// three. The executor's cell is kept between updates and just has its subtitle changed.
DayTaskTableRow::DayTaskTableRow(TaskForDayPageController &controller, const DayTask &row, QWidget *parent)
    : DayTaskRowBase(controller, row, QStringLiteral("day-task-table-"), parent)
{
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
    // Takes up the spare width so the cells stay packed to the left. It must remain the last item,
    // behind the description that is inserted later.
    _cells->addStretch(1);
    setRow(row);
}

// Passes false for isLast, so a table row's look never offers the add chip.
void DayTaskTableRow::setRow(const DayTask &row)
{
    const DayRowLook look = _controller ? dayRowLook(row, _controller->getSectionTitleByTargetWithNullText(row.task().target), false)
                                        : DayRowLook{};
    if (take(row, look))
        showLook(look);
}

// Builds the section, priority and description cells anew and swaps them in for the previous ones.
// An overdue task is marked by a dot after the section title instead of the stacked row's text.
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
    const std::array<QWidget *, 3> cells{buildJournalTableCell(section, dayColumnWidths[1]),
                                         buildJournalTableCell(priorityMark(look.priority, look.closed), dayColumnWidths[2]),
                                         buildJournalTableCell(journalText(look.description, 14, look.closed, 2), dayColumnWidths[4])};
    // Their places among the cells: the section and the priority before the executor, the
    // description after it.
    constexpr std::array<int, 3> places{1, 2, 4};
    // On the first pass the layout holds check box, executor, stretch. Inserting at 1 and 2 moves
    // the executor to 3, and inserting at 4 lands between it and the stretch. The places are final
    // positions, so the insertions must run in ascending order.
    for (size_t i = 0; i < cells.size(); ++i) {
        if (_texts[i]) {
            // replaceWidget hands back the old layout item, which the caller has to delete. The
            // old widget is not deleted with it and would stay visible as a child of the row,
            // hence the second delete.
            delete _cells->replaceWidget(_texts[i], cells[i]);
            delete _texts[i];
        } else {
            _cells->insertWidget(places[i], cells[i]);
        }
        _texts[i] = cells[i];
    }
}
