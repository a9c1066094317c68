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
// The kit's pictures closest to what the rows show: a clock for the overdue mark and a chat
// bubble for getting in touch with the executor.
inline const QString overdue = QStringLiteral(":/assets/icons/clock.svg");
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
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitIcon{_path, isHovered() ? QColor(0xFF6865FFu) : QColor(0xFF828282u)}.paint(painter, QRectF(rect()));
    }

private:
    QString _path;
};

constexpr std::array<int, 5> dayColumnWidths{34, 240, 34, 240, 532};
constexpr int dayTableWidth = 34 + 240 + 34 + 240 + 532;

int dayPadding(const QWidget *context)
{
    return int(ScreenPadding::getInnerPageScreenPadding(context));
}

QDate dayListToday()
{
    return GrowingAreaTimeConverter::now().date();
}

QString closingText(const DayTask &row)
{
    const std::optional<DateTime> closed = row.closedAt().value();
    return closed ? closed->format(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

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

QWidget *priorityMark(const DayTask &row)
{
    auto *badge = new PriorityIconBadge(row.task().priority, row.closedAt().value().has_value());
    badge->setToolTip(priorityTooltip(row.task().priority));
    return badge;
}

CustomCheckBox *dayCheckBox(TaskForDayPageController &controller, const DayTask &row)
{
    QPointer<TaskForDayPageController> owner(&controller);
    CheckBoxOptions options;
    options.value = row.closedAt().value().has_value();
    options.onChanged = [owner, row](bool value) {
        if (owner)
            launch(owner->onCheckboxChanged(value, row), QStringLiteral("onCheckboxChanged"));
    };
    auto *box = new CustomCheckBox(options);
    box->setObjectName(QStringLiteral("dayTaskCheckbox"));
    return box;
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
    const QList<SectionModel> &chosen = controller.taskFilter.selectedVarieties();
    if (chosen.isEmpty())
        return translate(QStringLiteral("all_sections"));
    QStringList names;
    for (const SectionModel &section : chosen)
        names.append(section.displayName());
    return names.join(QStringLiteral(", "));
}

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
    auto anchor = std::make_shared<QPointer<QWidget>>();
    QWidget *field = buildJournalPickerField(varietyFieldText(controller), controller.isVarietyPickerOpen.value(), [owner, anchor] {
        if (!owner || !*anchor)
            return;
        const QList<SectionModel> sections = owner->sections();
        if (sections.isEmpty())
            return;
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
                for (const SectionModel &section : owner->sections()) {
                    if (chosen.contains(section.id) != owner->taskFilter.isVarietySelected(section))
                        owner->toggleVariety(section);
                }
            },
            selectedIds, 350);
        if (!menu)
            owner->isVarietyPickerOpen = false;
    });
    *anchor = field;
    field->setObjectName(QStringLiteral("VarietySelectionDropdownField"));
    field->setFixedWidth(200);
    field->setToolTip(varietyFieldText(controller));
    return field;
}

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
    if (!JournalHooks::currentIsEmployee())
        row->addWidget(executorSelection(controller));
    row->addStretch(1);
    return box;
}

QWidget *emptyDay(TaskForDayPageController &controller, const QDate &day, double height)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("dayTasksEmpty"));
    box->setMinimumHeight(int(height));
    auto *layout = new QVBoxLayout(box);
    layout->addStretch(1);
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
    setObjectName(QStringLiteral("dayCell-") + day.toString(Qt::ISODate));
    // The number box is 30 px; the cell is wider so that the weekday above it fits.
    setFixedSize(40, 56);
    if (withTooltip && marks.overdue)
        setToolTip(translate(QStringLiteral("has_unclosed_tasks")));
}

void DayCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool weekend = _day.dayOfWeek() >= 6;
    KitText::drawLine(painter, QRectF(-6, 0, width() + 12, 20),
                      KitText::style(weekend ? KitColors::secondaryText : KitColors::black, 14, 300),
                      LocalizedMonthName::getLocalizedWeekdayShortForm(_day.dayOfWeek()), Qt::AlignCenter);
    const DayTaskRules::CellColours colours = DayTaskRules::cellColours(_marks.selected, _marks.today, _marks.overdue, weekend);
    const QRectF box((width() - 30) / 2.0, 24, 30, 30);
    if (colours.background) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*colours.background);
        painter.drawRoundedRect(box, 6, 6);
    }
    KitText::drawLine(painter, box, KitText::style(colours.number, 16, 400), QString::number(_day.day()), Qt::AlignCenter);
}

namespace {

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
        const DayCell::Marks marks{.selected = day == controller.selectedDate.value(), .today = day == today,
                                   .overdue = controller.isDayOverdue(day)};
        if (!wide && i > 0)
            layout->addStretch(1);
        layout->addWidget(new DayCell(day, marks, wide, [owner, day, weeks] {
            if (owner)
                owner->updateSelectedDate(day, weeks);
        }));
    }
    return row;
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
    if (!_controller)
        return;
    (void)_controller->filterVersion.value();
    (void)_controller->weekStart.value();
    (void)_controller->selectedDate.value();
}

void WeeklyScroller::build(QVBoxLayout *layout)
{
    if (!_controller)
        return;
    auto *pager = new SwipePager;
    pager->setObjectName(QStringLiteral("weekPager"));
    pager->setFixedHeight(64);
    const QDate start = _controller->weekStart.value();
    for (int page = -1; page <= 1; ++page) {
        QWidget *cells = dayCells(*_controller, start.addDays(7 * page), 7, 1, false, 0);
        cells->layout()->setContentsMargins(12, 4, 12, 4);
        pager->addPage(cells);
    }
    pager->jumpTo(1);
    QPointer<TaskForDayPageController> owner = _controller;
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
    _scrolledWatch = controller.isBodyScrolled.addNotifier([this] {
        if (_controller)
            showScrolled(_controller->isBodyScrolled.value(), true);
    });
    start();
}

void WeeklyScrollerLarge::showScrolled(bool scrolled, bool animated)
{
    setStyleSheet(scrolled ? QStringLiteral("WeeklyScrollerLarge { border-bottom: 1px solid #DCDCDC; }") : QString());
    if (!_line)
        return;
    // A faded line takes no taps.
    _line->setAttribute(Qt::WA_TransparentForMouseEvents, scrolled);
    auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(_line->graphicsEffect());
    if (!opacity) {
        opacity = new QGraphicsOpacityEffect(_line);
        _line->setGraphicsEffect(opacity);
    }
    if (_fade)
        _fade->stop();
    const qreal target = scrolled ? 0.0 : 1.0;
    if (!animated) {
        opacity->setOpacity(target);
        return;
    }
    auto *fade = new QPropertyAnimation(opacity, "opacity", opacity);
    fade->setDuration(dateLineFadeMs);
    fade->setEndValue(target);
    _fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

int WeeklyScrollerLarge::weeksShown(const QWidget *context)
{
    const QWidget *window = context ? context->window() : nullptr;
    const int width = window ? window->width() : 0;
    return width > 1200 ? 2 : 1;
}

void WeeklyScrollerLarge::resizeEvent(QResizeEvent *event)
{
    JournalPart::resizeEvent(event);
    if (weeksShown(this) != _weeks)
        scheduleBuild();
}

void WeeklyScrollerLarge::read()
{
    if (!_controller)
        return;
    (void)_controller->filterVersion.value();
    (void)_controller->weekStart.value();
    (void)_controller->selectedDate.value();
}

void WeeklyScrollerLarge::build(QVBoxLayout *layout)
{
    if (!_controller)
        return;
    _weeks = weeksShown(this);
    QPointer<TaskForDayPageController> owner = _controller;
    const int weeks = _weeks;
    const int p = dayPadding(this);
    layout->setContentsMargins(p, 12, p, 8);
    layout->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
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
    _line = line;
    showScrolled(_controller->isBodyScrolled.value(), false);
}

// --- TaskForDayContent ---

TaskForDayContent::TaskForDayContent(TaskForDayPageController &controller, std::optional<QDate> day, bool wide, QWidget *parent)
    : JournalPart(parent)
    , _controller(&controller)
    , _day(day)
    , _wide(wide)
{
    setObjectName(QStringLiteral("TaskForDayContent"));
    start();
}

void TaskForDayContent::read()
{
    if (!_controller)
        return;
    (void)_controller->isTasksLoading.value();
    (void)_controller->filterVersion.value();
    (void)_controller->filteredTasks.value();
    (void)_controller->executorPicker.isExecutorPickerOpen.value();
    (void)_controller->isVarietyPickerOpen.value();
    (void)_controller->executorPicker.executorSearchText.value();
    if (!_day)
        (void)_controller->selectedDate.value();
}

void TaskForDayContent::build(QVBoxLayout *layout)
{
    if (!_controller)
        return;
    TaskForDayPageController &controller = *_controller;
    const QDate day = _day.value_or(controller.selectedDate.value());
    const QList<DayTask> rows = controller.getFilteredTasksForDate(day);
    const bool loading = controller.isTasksLoading.value();
    const bool employee = JournalHooks::currentIsEmployee();
    const int p = dayPadding(this);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("dayTasksScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget;
    auto *body = new QVBoxLayout(column);
    body->setContentsMargins(0, 8, 0, 130);
    body->setSpacing(12);
    QPointer<TaskForDayPageController> owner(&controller);
    if (_wide) {
        body->addWidget(filterRow(controller, true, this));
    } else {
        if (loading)
            body->addWidget(buildJournalSkeletonFilters(this));
        else
            body->addWidget(buildVarietyFilterChips(controller.taskFilter, controller.sections(), [owner](const SectionModel &section) {
                if (owner)
                    owner->toggleVariety(section);
            }, this));
        if (!employee)
            body->addWidget(filterRow(controller, false, this));
    }
    const double screenHeight = window() ? window()->height() : 800;
    if (loading) {
        body->addWidget(daySkeleton(this));
    } else if (rows.isEmpty()) {
        body->addWidget(emptyDay(controller, day, screenHeight * (_wide ? 0.5 : 0.4)));
    } else if (_wide) {
        auto *table = new QScrollArea;
        table->setObjectName(QStringLiteral("dayTasksTable"));
        table->setFrameShape(QFrame::NoFrame);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setWidgetResizable(true);
        auto *tableBody = new QWidget;
        auto *tableLayout = new QVBoxLayout(tableBody);
        tableLayout->setContentsMargins(p, 0, p, 0);
        tableLayout->setSpacing(0);
        tableLayout->addWidget(buildDayTasksTableHeader());
        for (const DayTask &row : rows)
            tableLayout->addWidget(buildDayTaskTableRow(controller, row));
        tableBody->setMinimumWidth(dayTableWidth + 2 * p);
        table->setWidget(tableBody);
        table->setFixedHeight(tableBody->sizeHint().height());
        body->addWidget(table);
        new TableScrollStrip(table, scroll, body, p);
    } else {
        for (qsizetype i = 0; i < rows.size(); ++i)
            body->addWidget(buildDayTaskListElement(controller, rows.at(i), !employee && i == rows.size() - 1, this));
    }
    body->addStretch(1);
    scroll->setWidget(column);
    if (_wide) {
        connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [owner](int value) {
            if (owner && owner->isBodyScrolled.value() != (value > 0))
                owner->isBodyScrolled = value > 0;
        });
    }
    layout->addWidget(scroll);
}

// --- CircularPageView ---

CircularPageView::CircularPageView(TaskForDayPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
{
    setObjectName(QStringLiteral("CircularPageView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fill();
    // The neighbours follow the selected day however it was chosen; one turn later, so a
    // swipe ends before its pager goes.
    QPointer<CircularPageView> guard(this);
    _dayNotifier = controller.selectedDate.addNotifier([guard] {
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
    for (int offset = -1; offset <= 1; ++offset)
        pager->addPage(new TaskForDayContent(*_controller, offset == 0 ? std::nullopt : std::optional(day.addDays(offset)), false));
    pager->jumpTo(1);
    connect(pager, &SwipePager::pageChanged, this, [this](int index) {
        if (_controller && index != 1)
            _controller->updateSelectedDate(_controller->selectedDate.value().addDays(index - 1));
    });
    if (_pager) {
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
                                     std::optional<QString> subtitle, bool expand, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _assigneeId(std::move(assigneeId))
    , _subtitle(std::move(subtitle))
    , _expand(expand)
{
    setObjectName(QStringLiteral("ExecutorContainer"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The placeholder while the user is looked up.
    layout->addWidget(new UserSkeleton);
    layout->addStretch(1);
    if (_assigneeId && !_assigneeId->isEmpty() && ControllerRegistry::instance().isRegistered<AdditionalUserDataCacheController>()) {
        const auto *cache = ControllerRegistry::instance().find<AdditionalUserDataCacheController>();
        const auto cached = cache->usersById.value().constFind(*_assigneeId);
        if (cached != cache->usersById.value().cend())
            showIdentity(*cached);
        else
            launch(load(), QStringLiteral("ExecutorContainer.load"));
    } else {
        showIdentity(std::nullopt);
    }
}

QCoro::Task<> ExecutorContainer::load()
{
    QPointer<ExecutorContainer> guard(this);
    auto *cache = ControllerRegistry::instance().find<AdditionalUserDataCacheController>();
    auto pending = cache->fetchUser(_assigneeId);
    const std::optional<AdditionalUserDataShort> user = co_await std::move(pending);
    if (guard)
        guard->showIdentity(user);
}

void ExecutorContainer::showIdentity(const std::optional<AdditionalUserDataShort> &user)
{
    QLayout *old = layout();
    KitLayout::clear(old);
    auto *layout = static_cast<QHBoxLayout *>(old);
    _name = user && user->name && !user->name->isEmpty() ? *user->name : QStringLiteral("—");
    // For an employee the name is no control: a tap on it is a tap on the row.
    const bool mayContact = !JournalHooks::currentIsEmployee();
    QWidget *identity = mayContact ? new TapArea([this] { openContact(); }) : new QWidget;
    identity->setObjectName(QStringLiteral("executorIdentity"));
    auto *identityLayout = new QHBoxLayout(identity);
    identityLayout->setContentsMargins(0, 0, 0, 0);
    identityLayout->setSpacing(_expand ? 8 : 4);
    AvatarImage::Options avatar;
    avatar.imageUrl = user ? user->avatarUrl : std::nullopt;
    avatar.name = _name;
    avatar.size = 18;
    avatar.colorKey = user ? user->id : _assigneeId.value_or(QString());
    identityLayout->addWidget(new AvatarImage(avatar));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(journalText(_name, 14, false, 2));
    if (_subtitle)
        texts->addWidget(journalText(*_subtitle, 12, false, 1, true));
    identityLayout->addLayout(texts, 1);
    layout->addWidget(identity, _expand ? 1 : 0);
    _support = nullptr;
    if (mayContact && _assigneeId && !_assigneeId->isEmpty()) {
        auto *icon = new HoverableTrailingIcon(dayListIcons::contact, [this] { openContact(); });
        icon->setObjectName(QStringLiteral("contactSupportIcon"));
        icon->setToolTip(translate(QStringLiteral("contact_employee")));
        layout->addSpacing(_expand ? 16 : 4);
        layout->addWidget(icon);
        if (_expand)
            layout->addSpacing(12);
        _support = icon;
    }
    if (!_expand)
        layout->addStretch(1);
}

void ExecutorContainer::openContact()
{
    // An employee is not offered contacting the executor, by the icon or by the name.
    if (!_controller || !_assigneeId || _assigneeId->isEmpty() || JournalHooks::currentIsEmployee())
        return;
    showContactEmployeeDialog(_controller->contactCompanyId(), *_assigneeId, _name);
}

// --- rows ---

QWidget *buildDayTaskListElement(TaskForDayPageController &controller, const DayTask &row, bool isLast, QWidget *context)
{
    QPointer<TaskForDayPageController> owner(&controller);
    auto *element = new TapArea([owner, row] {
        if (owner)
            owner->toDetailsPage(row);
    });
    element->setObjectName(QStringLiteral("day-task-list-") + DayTaskRules::dayTaskIdentity(row));
    const bool closed = row.closedAt().value().has_value();
    const bool overdue = DayTaskRules::isOverdue(row, GrowingAreaTimeConverter::now());
    auto *layout = new QVBoxLayout(element);
    const int p = dayPadding(context);
    layout->setContentsMargins(p, 6, p, 0);
    layout->setSpacing(6);
    const QString section = controller.getSectionTitle(row.task().target);
    if (!section.isEmpty()) {
        QWidget *title = journalText(section, 14, closed);
        title->setContentsMargins(36, 0, 0, 0);
        layout->addWidget(title);
    }
    auto *line = new QHBoxLayout;
    line->setSpacing(18);
    line->addWidget(dayCheckBox(controller, row), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(journalText(row.description(), 16, closed, 4));
    auto *executorLine = new QHBoxLayout;
    executorLine->addWidget(new ExecutorContainer(controller, row.assigneeId(), std::nullopt, false), 1);
    if (closed)
        executorLine->addWidget(journalText(closingText(row), 14, false, 1, true));
    else
        executorLine->addWidget(priorityMark(row));
    column->addLayout(executorLine);
    if (overdue)
        column->addWidget(overdueIndicator());
    line->addLayout(column, 1);
    layout->addLayout(line);
    if (!isLast)
        layout->addWidget(dayRowDivider(p));
    else if (row.deadline().date() >= dayListToday())
        layout->addWidget(addTaskChip(controller, row.deadline().date(), "AddTaskWidget"), 0, Qt::AlignLeft);
    return element;
}

QWidget *buildDayTasksTableHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("TasksTableHeaderDayTasks"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const std::array<const char *, 5> keys{"", "culture", "", "performer", "task"};
    for (size_t i = 0; i < keys.size(); ++i) {
        auto *text = new StyledLabel(*keys[i] ? translate(QString::fromLatin1(keys[i])) : QString(),
                                     KitText::style(KitColors::secondaryText, 14, 300));
        text->setMinimumHeight(20);
        text->setStyleSheet(QStringLiteral("border-bottom: 1px solid #DCDCDC; padding: 6px 0;"));
        layout->addWidget(buildJournalTableCell(text, dayColumnWidths[i]));
    }
    layout->addStretch(1);
    return header;
}

QWidget *buildDayTaskTableRow(TaskForDayPageController &controller, const DayTask &row)
{
    QPointer<TaskForDayPageController> owner(&controller);
    auto *line = new TapArea([owner, row] {
        if (owner)
            owner->toDetailsPage(row);
    });
    line->setObjectName(QStringLiteral("day-task-table-") + DayTaskRules::dayTaskIdentity(row));
    line->setMinimumHeight(50);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const bool closed = row.closedAt().value().has_value();
    auto *check = new QWidget;
    check->setFixedSize(dayColumnWidths[0], 50);
    auto *checkLayout = new QHBoxLayout(check);
    checkLayout->setContentsMargins(8, 0, 0, 0);
    checkLayout->addWidget(dayCheckBox(controller, row));
    layout->addWidget(check);
    auto *section = new QWidget;
    auto *sectionLayout = new QHBoxLayout(section);
    sectionLayout->setContentsMargins(0, 0, 0, 0);
    sectionLayout->setSpacing(6);
    sectionLayout->addWidget(journalText(controller.getSectionTitleByTargetWithNullText(row.task().target), 14, closed), 1);
    if (DayTaskRules::isOverdue(row, GrowingAreaTimeConverter::now())) {
        auto *dot = new QWidget;
        dot->setObjectName(QStringLiteral("unclosedDot"));
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(QStringLiteral("background: #FF5A5A; border-radius: 4px;"));
        dot->setToolTip(translate(QStringLiteral("unclosed_task")));
        sectionLayout->addWidget(dot);
    }
    layout->addWidget(buildJournalTableCell(section, dayColumnWidths[1]));
    layout->addWidget(buildJournalTableCell(priorityMark(row), dayColumnWidths[2]));
    const std::optional<QString> subtitle = closed ? std::optional(closingText(row)) : std::nullopt;
    layout->addWidget(buildJournalTableCell(new ExecutorContainer(controller, row.assigneeId(), subtitle, true), dayColumnWidths[3]));
    layout->addWidget(buildJournalTableCell(journalText(row.description(), 14, closed, 2), dayColumnWidths[4]));
    layout->addStretch(1);
    return line;
}
