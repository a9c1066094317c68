/*
 * Builds the task journal: title, buttons, tabs, the filtered task list or table, the month
 * calendar, the notes, and the switcher that shows one sub-page at a time. Parts derived from
 * JournalPart read the values they depend on in read(), inside an Effect, and build() makes their
 * child widgets from the controllers' current state in a cleared layout. Taps go the other way:
 * handlers call the journal controller through a QPointer, and the properties it changes lead to a
 * new build. Widgets made here are therefore snapshots, and lasting state belongs in the
 * controllers.
 */
#include "inner_page/page/tasks_for_employee/presentation/journal_widgets.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/month_list.h"
#include "common/widgets/scrollbars/horizontal_viewport_scrollbar.h"
#include "common/widgets/swipe_pager.h"
#include "common/widgets/text/middle_ellipsis_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_rules.h"
#include "inner_page/page/tasks_for_employee/date_picker/calendar_header.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_dialogs.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/task_for_day_page.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "inner_page/page/inner_page_breakpoints.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "common/utils/routes/route_names.h"
#include "platform/translations/translations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The sum of the five columns below, 1074. Both lines must change together: the cells take their
// widths from the array, while the container of the rows is fixed to this sum plus the side
// padding.
constexpr int journalTableWidth = 34 + 240 + 300 + 300 + 200;
constexpr std::array<int, 5> journalColumnWidths{34, 240, 300, 300, 200};

double journalInnerPadding(const QWidget *context)
{
    return ScreenPadding::getInnerPageScreenPadding(context);
}

// The calendar's today mark and the wording of task dates both take the day from here, so they
// agree on it even where the converter's clock differs from the computer's.
QDate journalToday()
{
    return GrowingAreaTimeConverter::now().date();
}

// A horizontal line of widgets, inset by the inner page's padding.
QHBoxLayout *journalInsetRow(QWidget *context, int spacing = 12)
{
    // The row has no parent yet; it belongs to the widget or outer layout the caller puts it in.
    // The padding is cut to a whole number, as layout margins are integers.
    auto *row = new QHBoxLayout;
    const int p = int(journalInnerPadding(context));
    row->setContentsMargins(p, 0, p, 0);
    row->setSpacing(spacing);
    return row;
}

// A grey-outlined field of one line with a turning arrow; black while its picker is open.
class journalPickerField : public TapArea {
public:
    // Text, open state and colour are fixed for the field's life. To show another choice or an
    // opened picker the part around it has to be built again, which is why the parts read the
    // picker's open state in read().
    journalPickerField(QString text, bool open, bool greyText, std::function<void()> onTap)
        : TapArea(std::move(onTap))
        , _text(std::move(text))
        , _open(open)
        , _grey(greyText)
    {
        setFixedHeight(36);
    }

    QString text() const { return _text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(_open ? KitColors::black : KitColors::border, 1));
        painter.setBrush(KitColors::white);
        // The half-pixel inset keeps the one-pixel outline, which is centred on its path, inside
        // the widget instead of having its outer half clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // The text ends 10 pixels before the arrow: in a field 220 wide it may take 12 to 188, and
        // the arrow spans 198 to 208.
        KitText::drawLine(painter, QRectF(12, 0, width() - 44, height()),
                          KitText::style(_grey ? KitColors::secondaryText : KitColors::black, 14, 300), _text,
                          Qt::AlignLeft | Qt::AlignVCenter);
        painter.setPen(QPen(KitColors::black, 1.4));
        const double x = width() - 22;
        const double y = height() / 2.0;
        // The sign turns the arrow. Closed, at height 36, the outer points lie at 16.5 and the
        // middle one at 19.5, so it points down; open, the two heights swap.
        const double d = _open ? -3 : 3;
        painter.drawPolyline(QPolygonF{QPointF(x, y - d / 2), QPointF(x + 5, y + d / 2), QPointF(x + 10, y - d / 2)});
    }

private:
    QString _text;
    bool _open;
    bool _grey;
};

// A bar of a loading placeholder.
QWidget *journalSkeletonBar(int width, int height)
{
    auto *bar = new QWidget;
    bar->setStyleSheet(QStringLiteral("background: #EFEFEF; border-radius: 8px;"));
    bar->setFixedHeight(height);
    // A width of 0 leaves the bar free to fill the line, as the task placeholders do.
    if (width > 0)
        bar->setFixedWidth(width);
    return bar;
}

} // namespace

QWidget *buildJournalPickerField(const QString &text, bool open, std::function<void()> onTap)
{
    return new journalPickerField(text, open, false, std::move(onTap));
}

// The padding is asked of the context, the widget the row is meant for, because the new box has no
// parent yet.
QWidget *buildJournalSkeletonFilters(QWidget *context)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("SkeletonFilters"));
    auto *row = journalInsetRow(context);
    box->setLayout(row);
    row->addWidget(journalSkeletonBar(140, 36));
    row->addWidget(journalSkeletonBar(140, 36));
    row->addStretch(1);
    return box;
}

// Makes one chip per section, marked from the filter as it is now; a later filter change needs a
// new strip or a separate marking pass. Each handler owns a copy of its section and of the
// callback, so neither has to outlive this call. The context serves just to find the padding.
QWidget *buildVarietyFilterChips(const TaskFilter &filter, const QList<SectionModel> &sections,
                                 std::function<void(const SectionModel &)> onToggle, QWidget *context)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("VarietyFilterChips"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without sections the strip shrinks to no height, so callers can add it without checking the
    // list first.
    scroll->setFixedHeight(sections.isEmpty() ? 0 : 40);
    auto *strip = new QWidget;
    auto *row = journalInsetRow(context, 8);
    strip->setLayout(row);
    for (const SectionModel &section : sections) {
        const bool selected = filter.isVarietySelected(section);
        auto *chip = new TapArea([onToggle, section] { onToggle(section); });
        chip->setObjectName(QStringLiteral("varietyChip"));
        chip->setProperty("selected", selected);
        // The type selector confines the border to the chip. A rule without a selector would also
        // apply to the label inside it.
        chip->setStyleSheet(QStringLiteral("TapArea { border: 1px solid %1; border-radius: 8px; }")
                                .arg(selected ? QStringLiteral("#000000") : QStringLiteral("#DCDCDC")));
        // Lets a QWidget subclass paint the border that its style sheet asks for.
        chip->setAttribute(Qt::WA_StyledBackground);
        auto *chipLayout = new QHBoxLayout(chip);
        chipLayout->setContentsMargins(12, 6, 12, 6);
        auto *label = new MiddleEllipsisText(section.displayName(), KitText::style(KitColors::black, 14, 300));
        label->setMaximumWidth(200);
        chipLayout->addWidget(label);
        row->addWidget(chip);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    // Resizing stretches the strip to the viewport, where the trailing stretch keeps a few chips
    // at the left. When the chips need more room, the strip stays wider and scrolls although both
    // bars are hidden.
    scroll->setWidgetResizable(true);
    return scroll;
}

QWidget *buildSkeletonTasks(QWidget *context)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("SkeletonTasks"));
    auto *layout = new QVBoxLayout(box);
    const int p = int(journalInnerPadding(context));
    layout->setContentsMargins(p, 12, p, 0);
    layout->setSpacing(12);
    layout->addWidget(journalSkeletonBar(0, 130));
    layout->addWidget(journalSkeletonBar(0, 130));
    layout->addStretch(1);
    return box;
}

namespace {

QWidget *journalSkeletonFilters(QWidget *context)
{
    return buildJournalSkeletonFilters(context);
}

// An empty choice of executors means no restriction, so the field then names all performers;
// otherwise it joins the chosen names with commas.
QString journalExecutorFieldText(const JournalPageController &journal)
{
    const QList<Me> &chosen = journal.taskFilter.selectedExecutors();
    if (chosen.isEmpty())
        return translate(QStringLiteral("all_performers"));
    QStringList names;
    for (const Me &me : chosen)
        names.append(me.name.value_or(QString()));
    return names.join(QStringLiteral(", "));
}

// The variety chips: one outlined chip per section, black while selected.
QWidget *journalVarietyFilterChips(JournalPageController &journal, InnerGrowingAreaPageController &inner, QWidget *context)
{
    QPointer<JournalPageController> owner(&journal);
    return buildVarietyFilterChips(journal.taskFilter, inner.sections.value(), [owner](const SectionModel &section) {
        if (owner)
            owner->toggleVariety(section);
    }, context);
}

// The filter row: "Filters", the stage field, the executor field (not for an employee) and,
// on wide windows, the task search.
QWidget *journalStepAndExecutorRow(JournalPageController &journal, InnerGrowingAreaPageController &inner, bool wide, QWidget *context)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("StepAndExecutorRow"));
    auto *row = journalInsetRow(context);
    box->setLayout(row);
    QPointer<JournalPageController> owner(&journal);
    const std::optional<SectionStageSelection> stage = journal.selectedStage.value();
    // A stage counts as chosen only with a non-empty label. Otherwise the field shows a general
    // wording, singular for no section or one and plural from two on, and is grey on narrow
    // windows, where no "Filters" label stands before it.
    const bool hasTitle = stage && !stage->label().isEmpty();
    const QString fallback =
        translate(inner.sections.value().size() < 2 ? QStringLiteral("current_stage") : QStringLiteral("current_stages"));
    // The box can be captured as a bare pointer: the field becomes its child, so the handler does
    // not outlive it.
    auto *stageField = new journalPickerField(hasTitle ? stage->label() : fallback, journal.isStepPickerOpen.value(), !wide && !hasTitle,
                                       [owner, box] {
                                           if (owner)
                                               JournalDialogs::openStagePicker(*owner, box);
                                       });
    stageField->setObjectName(QStringLiteral("stageField"));
    const bool employee = JournalHooks::currentIsEmployee();
    if (wide) {
        row->addWidget(new StyledLabel(translate(QStringLiteral("filters")), KitText::style(KitColors::black, 14, 400)));
        stageField->setFixedWidth(220);
    }
    // On wide windows the fields keep their fixed 220 pixels; on narrow ones an equal stretch
    // divides the row between the stage and executor fields, or gives it whole to the stage field
    // for an employee.
    row->addWidget(stageField, wide ? 0 : 1);
    if (!employee) {
        auto *executorField = new journalPickerField(journalExecutorFieldText(journal), journal.executorPicker.isExecutorPickerOpen.value(), false, [owner] {
            if (owner)
                owner->executorPicking();
        });
        executorField->setObjectName(QStringLiteral("executorField"));
        if (wide)
            executorField->setFixedWidth(220);
        row->addWidget(executorField, wide ? 0 : 1);
    }
    if (wide) {
        // The field is new after a rebuild, so its text comes back from the controller and the
        // cursor goes to the end, where typing can go on.
        auto *search = new QLineEdit(journal.taskSearchText.value());
        search->setObjectName(QStringLiteral("taskSearch"));
        search->setPlaceholderText(translate(QStringLiteral("find_task")));
        search->setMaximumWidth(210);
        search->setFixedHeight(36);
        search->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #DCDCDC; border-radius: 8px; padding: 0 10px; }"));
        search->setCursorPosition(int(search->text().size()));
        // textEdited reports the user's typing but not text set by code, so filling the field does
        // not write back to the controller.
        QObject::connect(search, &QLineEdit::textEdited, search, [owner](const QString &text) {
            if (owner)
                owner->taskSearchText = text;
        });
        row->addWidget(search);
        row->addStretch(1);
    }
    return box;
}

// The dates of a task: "Specify dates" without a schedule (a bordered button in the table),
// else the dates text; a tap opens the schedule editor.
QWidget *journalDueDates(JournalPageController &journal, const Task &task, bool table)
{
    QPointer<JournalPageController> owner(&journal);
    // The handler holds a copy of the task, since the list it came from may have been replaced by
    // the time of the tap.
    auto *area = new TapArea([owner, task] {
        if (owner)
            launch(owner->toCalendarDatePickerPage(task), QStringLiteral("toCalendarDatePickerPage"));
    });
    area->setObjectName(QStringLiteral("journalDueDates"));
    auto *layout = new QHBoxLayout(area);
    // In the table this area is added without a cell around it, so it brings the cell's own left
    // margin of 10 to line up with the column header.
    layout->setContentsMargins(table ? 10 : 0, 0, 10, 0);
    const bool closed = JournalRules::isTaskClosed(task);
    if (task.schedule.isEmpty()) {
        auto *label = new StyledLabel(translate(QStringLiteral("specify_dates")),
                                      KitText::style(table ? KitColors::black : KitColors::secondaryText, 14, 300));
        if (table) {
            label->setStyleSheet(QStringLiteral("border: 1px solid #DCDCDC; border-radius: 8px; padding: 4px 10px;"));
            label->setFixedHeight(30);
        }
        layout->addWidget(label);
    } else {
        layout->addWidget(journalText(JournalRules::formattedScheduledDates(task.schedule, journalToday()), 14, closed, 1,
                                      !table));
    }
    layout->addStretch(1);
    return area;
}

// Fills at least the given height and centres its content between two stretches. The message
// appears only when additional filters are set; without them the add button stands alone, and a
// user who may not change tasks sees empty space.
QWidget *journalEmptyTasks(JournalPageController &journal, double height)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("journalEmptyTasks"));
    box->setMinimumHeight(int(height));
    auto *layout = new QVBoxLayout(box);
    layout->addStretch(1);
    if (journal.hasAdditionalTaskFilters()) {
        auto *text = new StyledLabel(translate(QStringLiteral("no_task_for_this_filters")),
                                     KitText::style(KitColors::secondaryText, 14, 300));
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
    }
    if (JournalPageController::mayChangeTasks()) {
        QPointer<JournalPageController> owner(&journal);
        auto *add = new JournalButton(JournalButton::Kind::lightGray, JournalButton::Icon::plus, translate(QStringLiteral("add_task")),
                                      [owner] {
                                          if (owner)
                                              launch(owner->toAddTaskPage(), QStringLiteral("toAddTaskPage"));
                                      });
        add->setObjectName(QStringLiteral("AddTaskWidget"));
        layout->addWidget(add, 0, Qt::AlignCenter);
    }
    layout->addStretch(1);
    return box;
}

// One task of the narrow layout: section title, description of up to four lines, then dates and
// priority. The section line is left out when the target yields no title. The last task carries
// the add button in place of its divider, provided the user may change tasks.
QWidget *journalTaskListElement(JournalPageController &journal, const Task &task, bool isLast, QWidget *context)
{
    QPointer<JournalPageController> owner(&journal);
    auto *row = new TapArea([owner, task] {
        if (owner)
            owner->toDetailsPage(task);
    });
    row->setObjectName(QStringLiteral("task-list-") + task.id);
    auto *layout = new QVBoxLayout(row);
    const int p = int(journalInnerPadding(context));
    layout->setContentsMargins(p, 10, p, 0);
    layout->setSpacing(6);
    const bool closed = JournalRules::isTaskClosed(task);
    const QString section = journal.getSectionTitleByTarget(task.target);
    if (!section.isEmpty())
        layout->addWidget(journalText(section, 12, closed, 1, true));
    layout->addWidget(journalText(task.description, 16, closed, 4));
    auto *dates = new QHBoxLayout;
    dates->addWidget(journalDueDates(journal, task, false), 1);
    dates->addWidget(new PriorityIconBadge(task.priority, closed));
    layout->addLayout(dates);
    if (isLast && JournalPageController::mayChangeTasks()) {
        auto *add = new JournalButton(JournalButton::Kind::lightGray, JournalButton::Icon::plus, translate(QStringLiteral("add_task")),
                                      [owner] {
                                          if (owner)
                                              launch(owner->toAddTaskPage(), QStringLiteral("toAddTaskPage"));
                                      });
        add->setObjectName(QStringLiteral("AddTaskWidget"));
        layout->addWidget(add, 0, Qt::AlignLeft);
    } else {
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: #EFEFEF;"));
        layout->addWidget(divider);
    }
    return row;
}

QWidget *journalTableCell(QWidget *content, int width)
{
    return buildJournalTableCell(content, width);
}

} // namespace

// Header and body cells both come from here, so their text starts at the same offset. The margins
// are part of the width: a column of 240 leaves 220 for the content.
QWidget *buildJournalTableCell(QWidget *content, int width)
{
    auto *cell = new QWidget;
    cell->setFixedWidth(width);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(content);
    return cell;
}

namespace {

QWidget *journalTasksTableHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("TasksTableHeader"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // These keys run parallel to journalColumnWidths and to the order of cells in
    // journalTaskTableRow; a column added or moved in one place has to follow in the others. The
    // empty key, over the priority badges, is not sent to translation.
    const std::array<const char *, 5> keys{"", "culture", "stage", "task", "dates"};
    for (size_t i = 0; i < keys.size(); ++i) {
        auto *text = new StyledLabel(*keys[i] ? translate(QString::fromLatin1(keys[i])) : QString(),
                                     KitText::style(KitColors::secondaryText, 14, 300));
        text->setStyleSheet(QStringLiteral("border-bottom: 1px solid #DCDCDC; padding: 6px 0;"));
        layout->addWidget(journalTableCell(text, journalColumnWidths[i]));
    }
    layout->addStretch(1);
    return header;
}

QWidget *journalTaskTableRow(JournalPageController &journal, const Task &task)
{
    QPointer<JournalPageController> owner(&journal);
    auto *row = new TapArea([owner, task] {
        if (owner)
            owner->toDetailsPage(task);
    });
    row->setObjectName(QStringLiteral("task-table-") + task.id);
    row->setMinimumHeight(50);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const bool closed = JournalRules::isTaskClosed(task);
    layout->addWidget(journalTableCell(new PriorityIconBadge(task.priority, closed), journalColumnWidths[0]));
    layout->addWidget(journalTableCell(journalText(journal.getSectionTitleByTargetWithNullText(task.target), 14, closed), journalColumnWidths[1]));
    layout->addWidget(journalTableCell(journalText(journal.getStageTitleByTarget(task.target), 14, closed), journalColumnWidths[2]));
    layout->addWidget(journalTableCell(journalText(task.description, 14, closed, 2), journalColumnWidths[3]));
    // The dates widget gets the full column width directly, as it has its own inner margins and
    // needs no cell.
    auto *dates = journalDueDates(journal, task, true);
    dates->setFixedWidth(journalColumnWidths[4]);
    layout->addWidget(dates);
    layout->addStretch(1);
    return row;
}

// A label that can be struck through and is limited to a number of lines. With one line it does
// not wrap and may be squeezed to nothing; with more it wraps and is cut off at a maximum height.
class journalStruckLabel : public QLabel {
public:
    journalStruckLabel(const QString &text, const TextStyle &style, bool struck, int maxLines)
        : QLabel(text)
    {
        QFont font = style.font();
        font.setStrikeOut(struck);
        setFont(font);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, style.color);
        setPalette(palette);
        setWordWrap(maxLines > 1);
        setTextInteractionFlags(Qt::NoTextInteraction);
        // Lets a press pass through the text to the tap area beneath; otherwise the label would be
        // what the mouse hits.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // With a line spacing of 20, four lines give a limit of 82 pixels. Shorter text still
        // takes less, as this is a maximum and not a fixed height.
        if (maxLines > 1)
            setMaximumHeight(int(QFontMetricsF(font).lineSpacing() * maxLines + 2));
        _singleLine = maxLines <= 1;
    }

    // One line gives way in a narrow cell instead of widening it.
    QSize minimumSizeHint() const override
    {
        const QSize hint = QLabel::minimumSizeHint();
        return _singleLine ? QSize(0, hint.height()) : hint;
    }

private:
    bool _singleLine = true;
};

// A tappable card for one note. The page's padding sits on an outer widget, because margins on the
// card itself would fall inside its border. References to a task and a section follow below a
// divider, which appears if the note has at least one of them.
QWidget *journalNoteWidget(JournalPageController &journal, const NoteModel &note, QWidget *context)
{
    QPointer<JournalPageController> owner(&journal);
    auto *card = new TapArea([owner] {
        if (owner)
            launch(owner->toNoteInnerPage(), QStringLiteral("toNoteInnerPage"));
    });
    card->setObjectName(QStringLiteral("NoteWidget"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector relies on the object name set above and keeps the border and rounding off the
    // labels inside the card.
    card->setStyleSheet(QStringLiteral("#NoteWidget { border: 1px solid #DCDCDC; border-radius: 12px; background: white; }"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->addWidget(journalText(note.authorId, 13, false, 1, true), 1);
    header->addWidget(journalText(note.updatedAt.format(QStringLiteral("dd.MM.yyyy HH:mm")), 12, false, 1, true));
    layout->addLayout(header);
    layout->addWidget(journalText(note.description, 15, false, 6));
    if (note.taskId || note.sectionId) {
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: #EFEFEF;"));
        layout->addWidget(divider);
        // The linked task's status is passed as the closed flag, so a reference to a finished task
        // is grey and struck through.
        if (note.taskId)
            layout->addWidget(journalText(translate(QStringLiteral("to_task")) + QStringLiteral(": ") + journal.getTaskTitle(note.taskId),
                                          13, journal.getTaskStatus(note.taskId)));
        if (note.sectionId)
            layout->addWidget(journalText(translate(QStringLiteral("culture")) + QStringLiteral(": ") + journal.getSectionTitle(note.sectionId),
                                          13, false));
    }
    auto *inset = new QWidget;
    auto *insetLayout = new QVBoxLayout(inset);
    const int p = int(journalInnerPadding(context));
    insetLayout->setContentsMargins(p, 0, p, 0);
    insetLayout->addWidget(card);
    return inset;
}

} // namespace

// --- JournalPart ---

JournalPart::JournalPart(QWidget *parent)
    : QWidget(parent)
    , _layout(new QVBoxLayout(this))
    , _rebuild(this, [this] { rebuild(); })
{
    // The part adds no space of its own; insets come from the rows and columns that build() makes.
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
}

// Kept out of the constructor because read() and build() are virtual: during base construction the
// derived versions are not in place yet. Derived constructors therefore call it at their end, when
// the controller pointers that read() uses are set.
void JournalPart::start()
{
    _effect = std::make_unique<Effect>(this, [this] {
        // Reading has to happen inside the effect for the values to be tied to it. A value whose
        // change should alter the widgets belongs in read(), even if build() reads it again.
        read();
        scheduleBuild();
    });
}

namespace {

// Takes every item out of the layout; widgets go on the next turn (a tap may still be on its
// way through one), nested layouts and spacers at once.
void clearLayout(QLayout *layout)
{
    // takeAt hands the item over to the caller, so it has to be deleted here. For a widget that
    // frees just the layout's wrapper, not the widget itself.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Hidden at once, since deleteLater leaves the widget alive until control returns to
            // the event loop and it would otherwise show among its successors.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout *nested = item->layout()) {
            // Widgets in a nested layout are children of the part, not of that layout, so deleting
            // the layout alone would leave them standing.
            clearLayout(nested);
        }
        // A nested layout is its own item.
        delete item;
    }
}

} // namespace

// Clearing comes first, so a build() that returns early leaves the part empty, as the calendar
// header does on other pages.
void JournalPart::rebuild()
{
    clearLayout(_layout);
    build(_layout);
}

// --- small controls ---

JournalButton::JournalButton(Kind kind, Icon icon, QString label, std::function<void()> onTap, QWidget *parent)
    : TapArea(std::move(onTap), parent)
    , _kind(kind)
    , _icon(icon)
    , _label(std::move(label))
{
    setFixedHeight(34);
    // Measured once, after icon and label are in place; the label is not changed later, so the
    // width stays right.
    setFixedWidth(sizeHint().width());
}

QSize JournalButton::sizeHint() const
{
    if (_label.isEmpty())
        return {34, 34};
    // The width is margin, icon space, text and margin: with an icon and a text of 80 pixels, 12 +
    // 24 + 80 + 12 = 128. A button without a label is a square of 34. paintEvent() repeats these
    // offsets and has to change with them.
    const double text = KitText::width(KitText::style(KitColors::black, 14, 400), _label);
    return {int(12 + (_icon == Icon::none ? 0 : 24) + text + 12), 34};
}

void JournalButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // These defaults are the look of the light grey kind; the two other kinds replace them.
    QColor background = KitColors::inactive;
    QColor foreground = KitColors::black;
    if (_kind == Kind::purpleFilled) {
        background = KitColors::purple;
        foreground = KitColors::white;
    } else if (_kind == Kind::lavender) {
        background = KitColors::lavender;
        foreground = KitColors::purple;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    // Beside a label the icon is centred at 21, so a stroke reaching 7 pixels out spans 14 to 28
    // and stays clear of the text at 36. Alone, it sits in the middle of the square.
    const QPointF centre = _label.isEmpty() ? QPointF(width() / 2.0, height() / 2.0) : QPointF(12 + 9, height() / 2.0);
    painter.setPen(QPen(foreground, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    switch (_icon) {
    case Icon::plus:
        painter.drawLine(centre + QPointF(-6, 0), centre + QPointF(6, 0));
        painter.drawLine(centre + QPointF(0, -6), centre + QPointF(0, 6));
        break;
    case Icon::refresh:
        // Qt counts arcs in sixteenths of a degree: from 60 degrees it runs through 280 and leaves
        // a gap of 80. On a radius of 6 the start lies at about (3, -5.2), where the short line of
        // the arrow head begins.
        painter.drawArc(QRectF(centre - QPointF(6, 6), QSizeF(12, 12)), 60 * 16, 280 * 16);
        painter.drawLine(centre + QPointF(3, -5.2), centre + QPointF(6.5, -6.5));
        break;
    case Icon::spark:
        painter.drawLine(centre + QPointF(0, -7), centre + QPointF(0, 7));
        painter.drawLine(centre + QPointF(-7, 0), centre + QPointF(7, 0));
        painter.drawLine(centre + QPointF(-4, -4), centre + QPointF(4, 4));
        painter.drawLine(centre + QPointF(-4, 4), centre + QPointF(4, -4));
        break;
    case Icon::none:
        break;
    }
    if (!_label.isEmpty()) {
        // The text starts after the margin, or after margin and icon space. Ending 8 pixels from
        // the edge, not 12, gives it some slack: a button of 128 offers 84 pixels for a text of
        // 80, which covers the fraction lost in sizeHint().
        const double left = _icon == Icon::none ? 12 : 36;
        KitText::drawLine(painter, QRectF(left, 0, width() - left - 8, height()), KitText::style(foreground, 14, 400), _label,
                          Qt::AlignLeft | Qt::AlignVCenter);
    }
}

PriorityIconBadge::PriorityIconBadge(TaskPriority priority, bool isClosed, QWidget *parent)
    : QWidget(parent)
    , _priority(priority)
    , _closed(isClosed)
{
    setFixedSize(18, 18);
    // A priority that is neither high nor medium counts as low, here and in paintEvent().
    const char *key = priority == TaskPriority::high     ? "high_task_priority"
                      : priority == TaskPriority::medium ? "medium_task_priority"
                                                         : "low_task_priority";
    setToolTip(translate(QString::fromLatin1(key)));
}

void PriorityIconBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitColors::inactive);
    painter.drawRoundedRect(QRectF(rect()), 3, 3);
    const int bars = _priority == TaskPriority::high ? 3 : _priority == TaskPriority::medium ? 2 : 1;
    // A closed task loses the priority's colour but keeps its number of bars, so the priority can
    // still be read.
    const QColor colour = _closed ? KitColors::secondaryText
                          : _priority == TaskPriority::high ? KitColors::errorRed
                          : _priority == TaskPriority::medium ? KitColors::warningOrange
                                                              : KitColors::purple;
    // The bars are 4, 7 and 10 high, start at x 4, 8 and 12 and stand on a common base at 14. For
    // medium priority the first two take the colour and the third stays in the border colour.
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(i < bars ? colour : KitColors::border);
        const double h = 4 + i * 3;
        painter.drawRoundedRect(QRectF(4 + i * 4, 14 - h, 2.5, h), 1, 1);
    }
}

// Closed text is both grey and struck through, while the grey flag changes the colour alone. A
// closed text is therefore grey whatever that flag says.
QWidget *journalText(const QString &text, double size, bool closed, int maxLines, bool grey)
{
    const QColor colour = closed || grey ? KitColors::secondaryText : KitColors::black;
    return new journalStruckLabel(text, KitText::style(colour, size, 300), closed, maxLines);
}

// --- title ---

QWidget *buildTaskTitle(JournalPageController &journal, InnerGrowingAreaPageController &inner)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("TaskTitle"));
    auto *layout = new QHBoxLayout(line);
    // The width is read once, when the title is made. The picker's size follows from it and stays
    // as it is until the title is built anew.
    const double w = CustomSizeSelection::getWidth();
    const int p = int(journalInnerPadding(line));
    layout->setContentsMargins(p, 0, p, 0);
    layout->setSpacing(0);
    layout->addWidget(new StyledLabel(translate(QStringLiteral("task_tracker")), TextStyleSelector::getHeaderInnerPageStyle()));
    layout->addSpacing(24);
    // The limit belongs to the small form: at exactly 1200 the picker gets 132 pixels and the
    // tighter margins, from above 1200 on 150.
    const bool small = w <= 1200;
    layout->addWidget(new GrowingAreaPicker(inner, small ? 132 : 150, std::nullopt, small ? QMargins(10, 8, 10, 8) : QMargins(12, 8, 12, 8)));
    layout->addStretch(1);
    layout->addSpacing(12);
    layout->addWidget(new JournalAppBarWebButtonsRow(journal, InnerPageWebBreakpoints::isCompactSidebar(w)));
    return line;
}

QWidget *buildTaskTitleMobile(InnerGrowingAreaPageController &inner)
{
    // A label that owns its effect, so the updates end together with it. The controller is
    // captured by reference and must outlive the label.
    class Title : public QLabel {
    public:
        explicit Title(InnerGrowingAreaPageController &inner)
            : _effect(this, [this, &inner] {
                // While indicators load, the short circuit skips the growing area; once loading
                // ends the effect runs again and reads it. Until both are ready the general title
                // with a dot stands in for the area's name.
                const bool placeholder = inner.isIndicatorsLoading.value() || !inner.currentGrowingAreaModel.value();
                setText(placeholder ? translate(QStringLiteral("task_tracker")) + u'.' : inner.currentGrowingAreaNameOrEmpty());
            })
        {
            setObjectName(QStringLiteral("TaskTitleMobile"));
            setFont(TextStyleSelector::getHCommonStyle2().font());
            setWordWrap(true);
        }

    private:
        Effect _effect;
    };
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    const int p = int(journalInnerPadding(box));
    layout->setContentsMargins(p, 0, p, 0);
    layout->addWidget(new Title(inner), 1);
    return box;
}

// --- buttons row ---

JournalAppBarWebButtonsRow::JournalAppBarWebButtonsRow(JournalPageController &journal, bool compact, QWidget *parent)
    : JournalPart(parent)
    , _journal(&journal)
    , _compact(compact)
{
    setObjectName(QStringLiteral("JournalAppBarWebButtonsRow"));
    start();
}

// canGenerateTasksFromSections() is called for the values it reads on the way; its result is used
// in build().
void JournalAppBarWebButtonsRow::read()
{
    if (!_journal)
        return;
    (void)_journal->isGeneratingTasks.value();
    (void)_journal->isRefreshingTasks.value();
    (void)_journal->canGenerateTasksFromSections();
}

// Follows the width of the whole window, as the row's own size says little about the room there
// is. Changes of height alone do not rebuild, and the comparison with window() ignores a window
// the row has since left. The event is passed on, not consumed.
bool JournalAppBarWebButtonsRow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == window()) {
        const int w = window()->width();
        if (w != _lastWidth)
            scheduleBuild();
    }
    return JournalPart::eventFilter(watched, event);
}

void JournalAppBarWebButtonsRow::build(QVBoxLayout *layout)
{
    if (!_journal)
        return;
    // Done on each build, since the row may be constructed before it has its place in a window.
    // Removing first leaves a single registration however often the row is built.
    window()->removeEventFilter(this);
    window()->installEventFilter(this);
    const double w = CustomSizeSelection::getWidth(this);
    _lastWidth = window()->width();
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPointer<JournalPageController> owner = _journal;
    const bool mayChange = JournalPageController::mayChangeTasks();
    // The buttons give way in steps as the width shrinks: up to 1240 the refresh button loses its
    // label, up to 1080 the add button does, and up to 768 the generate button goes. At 1100 there
    // are generate and add with text and refresh as an icon.
    if (mayChange && _journal->canGenerateTasksFromSections() && w > 768) {
        auto *generate = new JournalButton(JournalButton::Kind::purpleFilled, JournalButton::Icon::spark,
                                           translate(QStringLiteral("add_tasks_from_techmap")), [owner] {
                                               // Checked at the moment of the tap, so a second tap
                                               // during a running generation does nothing.
                                               if (owner && !owner->isGeneratingTasks.value())
                                                   owner->generateTasksFromTechmapDialog();
                                           });
        generate->setObjectName(QStringLiteral("journalGenerateButton"));
        row->addWidget(generate);
        row->addSpacing(12);
    }
    if (mayChange) {
        auto *add = new JournalButton(JournalButton::Kind::lavender, JournalButton::Icon::plus,
                                      w <= 1080 ? QString() : translate(QStringLiteral("add_task")), [owner] {
                                          if (owner)
                                              launch(owner->toAddTaskPage(), QStringLiteral("toAddTaskPage"));
                                      });
        add->setObjectName(QStringLiteral("journalAddButton"));
        row->addWidget(add);
    }
    row->addSpacing(12);
    auto *refresh = new JournalButton(JournalButton::Kind::lightGray, JournalButton::Icon::refresh,
                                      w <= 1240 ? QString() : translate(QStringLiteral("update")), [owner] {
                                          // As with generation, a tap during a running refresh is
                                          // ignored.
                                          if (owner && !owner->isRefreshingTasks.value())
                                              launch(owner->refreshTasksPreservingFilters(), QStringLiteral("refreshTasksPreservingFilters"));
                                      });
    refresh->setObjectName(QStringLiteral("journalRefreshButton"));
    row->addWidget(refresh);
    layout->addLayout(row);
}

// --- tabs ---

JournalPageViewHeader::JournalPageViewHeader(JournalPageController &journal, QWidget *parent)
    : JournalPart(parent)
    , _journal(&journal)
{
    setObjectName(QStringLiteral("JournalPageViewHeader"));
    start();
}

void JournalPageViewHeader::read()
{
    if (_journal)
        (void)_journal->currentPage.value();
}

void JournalPageViewHeader::build(QVBoxLayout *layout)
{
    if (!_journal)
        return;
    const bool wide = CustomSizeSelection::isMoreThen550(this);
    const bool employee = JournalHooks::currentIsEmployee();
    struct Tab {
        int index;
        const char *key;
    };
    QList<Tab> tabs;
    // Narrow windows get tasks and calendar, a wide one gets all three tabs, and an employee on a
    // wide window just the tasks of the day. The indices are page numbers of the controller, not
    // positions in this row.
    if (!wide || !employee) {
        tabs.append({0, "bottom_tasks"});
        tabs.append({1, "calendar"});
    }
    if (wide)
        tabs.append({2, "tasks_for_day"});
    auto *row = journalInsetRow(this, 24);
    row->setContentsMargins(row->contentsMargins().left(), 0, row->contentsMargins().right(), 0);
    QPointer<JournalPageController> owner = _journal;
    const int current = _journal->currentPage.value();
    for (const Tab &tab : tabs) {
        const bool selected = tab.index == current;
        auto *button = new TapArea([owner, index = tab.index] {
            if (owner)
                owner->jumpToPage(index);
        });
        button->setObjectName(QStringLiteral("journalTab") + QString::number(tab.index));
        button->setProperty("selected", selected);
        auto *inner = new QVBoxLayout(button);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(6);
        auto *label = new StyledLabel(translate(QString::fromLatin1(tab.key)),
                                      KitText::style(selected ? KitColors::black : KitColors::secondaryText, 15, 400));
        inner->addWidget(label);
        // The line is there for unselected tabs too, transparent, so that selecting one does not
        // change its height.
        auto *underline = new QWidget;
        underline->setFixedHeight(2);
        underline->setStyleSheet(selected ? QStringLiteral("background: black;") : QStringLiteral("background: transparent;"));
        inner->addWidget(underline);
        row->addWidget(button);
    }
    row->addStretch(1);
    layout->addLayout(row);
    auto *base = new QWidget;
    base->setFixedHeight(1);
    base->setStyleSheet(QStringLiteral("background: #DCDCDC;"));
    layout->addWidget(base);
}

AdditionalListHeader::AdditionalListHeader(JournalPageController &journal, QWidget *parent)
    : JournalPart(parent)
    , _journal(&journal)
{
    start();
}

void AdditionalListHeader::read()
{
    if (_journal)
        (void)_journal->currentPage.value();
}

// Shows the weekday header on the calendar page only. On another page it returns early, and as
// rebuild() has already cleared the layout the header takes no space.
void AdditionalListHeader::build(QVBoxLayout *layout)
{
    if (!_journal || _journal->currentPage.value() != JournalPageController::calendarPage)
        return;
    auto *header = new CalendarHeader;
    // On wide windows this equals the 550 pixels of the calendar's column, so the weekdays stand
    // over their days. On narrow ones it takes the part's width, but at least 300, as the part may
    // not have its final size yet.
    header->setFixedWidth(CustomSizeSelection::isMoreThen550(this) ? 550 : std::max(300, width()));
    layout->addWidget(header, 0, Qt::AlignLeft);
}

// --- task list ---

TasksPageContent::TasksPageContent(JournalPageController &journal, InnerGrowingAreaPageController &inner, QWidget *parent)
    : JournalPart(parent)
    , _journal(&journal)
    , _inner(&inner)
{
    setObjectName(QStringLiteral("TasksPageContent"));
    start();
}

// Names the values that lead to a new list. The filter is used as a plain object in the builders,
// so filterRevision is read in its place to notice a change.
void TasksPageContent::read()
{
    if (!_journal || !_inner)
        return;
    (void)_journal->isTasksLoading.value();
    (void)_journal->filteredTasks.value();
    (void)_journal->isGeneratingTasks.value();
    (void)_journal->selectedStage.value();
    (void)_journal->filterRevision.value();
    (void)_journal->isStepPickerOpen.value();
    (void)_journal->executorPicker.isExecutorPickerOpen.value();
    (void)_inner->sections.value();
}

// Rebuilds just when the width crosses the limit between list and table; _wide holds the form of
// the last build. Within one form the layouts adapt by themselves and the widgets stay.
void TasksPageContent::resizeEvent(QResizeEvent *event)
{
    JournalPart::resizeEvent(event);
    if (CustomSizeSelection::isMoreThen550(this) != _wide)
        scheduleBuild();
}

void TasksPageContent::build(QVBoxLayout *layout)
{
    if (!_journal || !_inner)
        return;
    JournalPageController &journal = *_journal;
    _wide = CustomSizeSelection::isMoreThen550(this);
    const double screenWidth = CustomSizeSelection::getWidth(this);
    const bool loading = journal.isTasksLoading.value();
    // Compact means wide enough for the table, above 550, but no more than 768.
    const bool compact = _wide && screenWidth <= 768;
    const bool canGenerate = journal.canGenerateTasksFromSections() && JournalPageController::mayChangeTasks();
    QPointer<JournalPageController> owner = _journal;
    // The handler keeps its own guarded pointer, as the button may be tapped long after this
    // build, and does nothing while a generation is running.
    auto generateAction = [owner] {
        if (owner && !owner->isGeneratingTasks.value())
            owner->generateTasksFromTechmapDialog();
    };

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 130);
    column->setSpacing(12);
    // Up to 768 the buttons row in the title leaves out its generate button, so the list offers it
    // here; above that width it would stand twice.
    if (canGenerate && (!_wide || compact)) {
        auto *generate = new JournalButton(JournalButton::Kind::purpleFilled, JournalButton::Icon::spark,
                                           translate(QStringLiteral("add_tasks_from_techmap")), generateAction);
        generate->setObjectName(QStringLiteral("AddTaskDoneWidget"));
        auto *row = journalInsetRow(this);
        row->addWidget(generate);
        row->addStretch(1);
        column->addLayout(row);
    }
    column->addWidget(loading ? journalSkeletonFilters(this) : journalVarietyFilterChips(journal, *_inner, this));
    // The filter row stays in place while loading; just the chips and the tasks are replaced by
    // placeholders.
    column->addWidget(journalStepAndExecutorRow(journal, *_inner, _wide, this));
    const QList<Task> tasks = journal.filteredTasks.value();
    if (loading) {
        column->addWidget(buildSkeletonTasks(this));
    } else if (tasks.isEmpty()) {
        // The message takes a share of the window's height: of 800 pixels, 400 in the wide form
        // and 320 in the narrow one.
        column->addWidget(journalEmptyTasks(journal, (_wide ? 0.5 : 0.4) * window()->height()));
    } else if (_wide) {
        auto *table = new QScrollArea;
        table->setObjectName(QStringLiteral("tasksTable"));
        table->setFrameShape(QFrame::NoFrame);
        // The table scrolls sideways only. It gets the full height of its rows below, and the page
        // around it does the vertical scrolling.
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *rows = new QWidget;
        auto *rowsLayout = new QVBoxLayout(rows);
        const int p = int(journalInnerPadding(this));
        rowsLayout->setContentsMargins(p, 0, p, 0);
        rowsLayout->setSpacing(0);
        rowsLayout->addWidget(journalTasksTableHeader());
        for (const Task &task : tasks)
            rowsLayout->addWidget(journalTaskTableRow(journal, task));
        // The rows do not shrink with the window: with a padding of 20 they are 1114 wide, and a
        // narrower viewport scrolls them.
        rows->setFixedWidth(journalTableWidth + 2 * p);
        table->setWidget(rows);
        table->setFixedHeight(rows->sizeHint().height());
        column->addWidget(table);
        // The strip is owned by the page's scroll area, its parent, so no pointer is kept; it goes
        // when the next build removes that area.
        new TableScrollStrip(table, scroll, column, p);
    } else {
        // The index is needed to tell the last task, which carries the add button.
        for (qsizetype i = 0; i < tasks.size(); ++i)
            column->addWidget(journalTaskListElement(journal, tasks[i], i == tasks.size() - 1, this));
    }
    column->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll);
}

// --- the tables' scroll strip ---

TableScrollStrip::TableScrollStrip(QScrollArea *table, QScrollArea *page, QVBoxLayout *pageColumn, int padding)
    : QWidget(page)
    , _table(table)
    , _page(page)
    , _pageColumn(pageColumn)
    , _padding(padding)
{
    setObjectName(QStringLiteral("tableScrollStrip"));
    // The table's own bar is hidden but still holds the scroll range and position, which the bar
    // drawn in the strip is given to work with.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HorizontalViewportScrollbar::Options options;
    options.height = 8;
    options.arrowWidth = 12;
    options.color = KitColors::border;
    options.step = 120;
    _bar = new HorizontalViewportScrollbar(table->horizontalScrollBar(), options, this);
    _bar->setObjectName(QStringLiteral("tableScrollbar"));
    // Three sizes matter: the page's for the strip's place, the viewport's for the visible width
    // and the inner widget's for the content width. Watching them spares the table from having to
    // know of the strip.
    page->installEventFilter(this);
    table->viewport()->installEventFilter(this);
    if (table->widget())
        table->widget()->installEventFilter(this);
    // Starts hidden; relayout() shows it if the rows do not fit.
    hide();
    relayout();
}

bool TableScrollStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void TableScrollStrip::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps a press beside the bar from travelling on to the scroll area underneath; the
    // release is handled alike.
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
    // With rows of 1114 in a viewport of 1000 the strip is needed; at equal widths it is not.
    const bool overflowing = content - viewport > 0.5;
    _bar->setWidths(viewport, content);
    // The page's bottom margin changes only when the state flips. The flag is set before the
    // margins, because a new margin can cause resize events that lead back here, and that pass
    // must find the state settled.
    if (overflowing != _overflowing) {
        _overflowing = overflowing;
        QMargins margins = _pageColumn->contentsMargins();
        margins.setBottom(overflowing ? bottomSpaceOverflowing : bottomSpace);
        _pageColumn->setContentsMargins(margins);
    }
    setVisible(overflowing);
    // The strip lies over the page's bottom edge and does not scroll with the content, so it is in
    // reach even when the table's end is far below.
    setGeometry(0, _page->height() - stripHeight, _page->width(), stripHeight);
    // The bar is 8 high with 8 pixels free below it and is inset like the rows. It uses the
    // strip's new width, so it comes after setGeometry; the lower bound of 0 covers a page
    // narrower than both paddings.
    _bar->setGeometry(_padding, stripHeight - 8 - 8, std::max(0, width() - 2 * _padding), 8);
    raise();
}

// --- calendar ---

QWidget *buildCalendarPageContent(JournalPageController &journal)
{
    QPointer<JournalPageController> owner(&journal);
    MonthList::Look look;
    look.title = [](const QDate &firstDay) { return JournalRules::monthTitle(firstDay); };
    look.titleInset = [](int column, double width, double titleWidth) { return JournalRules::monthTitleInset(column, width, titleWidth); };
    // Asked for a day at a time, from the controller's current tasks; without a controller there
    // is no dot.
    look.dot = [owner](const QDate &day) -> std::optional<QColor> { return owner ? owner->getColoredTaskByDate(day) : std::nullopt; };
    look.isToday = [](const QDate &day) { return day == journalToday(); };
    auto *list = new MonthList(journalToday(), look);
    list->setObjectName(QStringLiteral("NavigationCalendarForContent"));
    QObject::connect(list, &MonthList::dayTapped, list, [owner](const QDate &day) {
        if (owner)
            owner->toggleMarkedDate(day);
    });
    // The dots follow the task list.
    auto *watcher = new QObject(list);
    // A QPropertyNotifier ends its subscription when it is destroyed, so something has to hold it.
    // The empty handler below does so through its capture, until the watcher, a child of the list,
    // goes. The shared pointer is there because the notifier itself cannot be copied.
    auto notifier = std::make_shared<QPropertyNotifier>(journal.tasks.addNotifier([list] { list->update(); }));
    QObject::connect(watcher, &QObject::destroyed, [notifier] {});
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("CalendarPageContent"));
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (CustomSizeSelection::isMoreThen550()) {
        auto *column = new QWidget;
        // The same 550 as the weekday header in AdditionalListHeader; the two must stay equal for
        // the days to line up.
        column->setFixedWidth(550);
        column->setStyleSheet(QStringLiteral("border-right: 1px solid #DCDCDC;"));
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->addWidget(list);
        layout->addWidget(column);
        layout->addStretch(1);
    } else {
        // The weekday header stands above the pager (AdditionalListHeader).
        layout->addWidget(list, 1);
    }
    return page;
}

// --- notes ---

NotesPageContent::NotesPageContent(JournalPageController &journal, InnerGrowingAreaPageController &inner, QWidget *parent)
    : JournalPart(parent)
    , _journal(&journal)
    , _inner(&inner)
{
    setObjectName(QStringLiteral("NotesPageContent"));
    start();
}

// Unlike the task list, the notes do not depend on the loading state or on the stage.
void NotesPageContent::read()
{
    if (!_journal || !_inner)
        return;
    (void)_journal->filteredNotes.value();
    (void)_journal->filterRevision.value();
    (void)_journal->executorPicker.isExecutorPickerOpen.value();
    (void)_inner->sections.value();
}

// Puts chips, author field and search above the cards, inside one scroll area. The cards come from
// filteredNotes, so searching and filtering happen in the controller and this method just shows
// the outcome.
void NotesPageContent::build(QVBoxLayout *layout)
{
    if (!_journal || !_inner)
        return;
    JournalPageController &journal = *_journal;
    QPointer<JournalPageController> owner = _journal;
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 130);
    column->setSpacing(12);
    column->addWidget(journalVarietyFilterChips(journal, *_inner, this));
    auto *row = journalInsetRow(this);
    auto *author = new journalPickerField(translate(QStringLiteral("all_performers")), journal.executorPicker.isExecutorPickerOpen.value(), true, [owner] {
        if (owner)
            owner->executorPicking();
    });
    row->addWidget(author, 1);
    // The new field takes its text from the controller, so a rebuild during typing does not lose
    // it.
    auto *search = new QLineEdit(journal.notesSearchText.value());
    search->setObjectName(QStringLiteral("NoteSearchField"));
    search->setPlaceholderText(translate(QStringLiteral("search_note")));
    search->setFixedHeight(36);
    search->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #DCDCDC; border-radius: 8px; padding: 0 10px; }"
                                         "QLineEdit:focus { border-color: #6865FF; }"));
    // Typing goes into the controller's text controller, not straight into the property the field
    // is filled from.
    QObject::connect(search, &QLineEdit::textEdited, search, [owner](const QString &text) {
        if (owner)
            owner->notesSearchController.setText(text);
    });
    // The stretches of 1 and 2 give the search about twice the room of the author field.
    row->addWidget(search, 2);
    column->addLayout(row);
    const QList<NoteModel> notes = journal.filteredNotes.value();
    if (notes.isEmpty()) {
        auto *none = new StyledLabel(translate(QStringLiteral("no_notes_message")), KitText::style(KitColors::secondaryText, 14, 300));
        none->setObjectName(QStringLiteral("NoNotesWidget"));
        none->setWordWrap(true);
        none->setAlignment(Qt::AlignCenter);
        column->addSpacing(40);
        auto *inset = journalInsetRow(this);
        inset->addWidget(none);
        column->addLayout(inset);
    }
    for (const NoteModel &note : notes)
        column->addWidget(journalNoteWidget(journal, note, this));
    column->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll);
    // Typing goes on in the field after the cards were rebuilt.
    if (!journal.notesSearchText.value().isEmpty())
        search->setFocus();
}

QWidget *buildHistoryPageContent()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("HistoryPageContent"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new StyledLabel(QStringLiteral("history page content"), KitText::style(KitColors::secondaryText, 14, 300)), 0,
                      Qt::AlignTop | Qt::AlignHCenter);
    return page;
}

// --- sub-page switcher ---

JournalPageView::JournalPageView(JournalPageController &journal, InnerGrowingAreaPageController &inner, bool wide, QWidget *parent)
    : QWidget(parent)
    , _journal(&journal)
{
    // The wide and narrow forms are fixed at construction. Wide stacks five sub-pages and an empty
    // one, narrow puts four in a swipe pager without the tasks of the day. Both follow the
    // controller's currentPage through an effect, but number their pages differently after the
    // calendar.
    setObjectName(QStringLiteral("JournalPageView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (wide) {
        // The wide journal shows the tasks of one day: their controller comes with it, and
        // takes a day chosen before it existed.
        TaskForDayPageController *dayTasks = registry.isRegistered<TaskForDayPageController>()
            ? registry.find<TaskForDayPageController>()
            : registry.put(std::make_unique<TaskForDayPageController>());
        // Comes after the registration above, so that the day controller exists to receive the
        // waiting date.
        journal.syncPendingTaskForDayDateIfAny();
        auto *stack = new QStackedLayout;
        // The order of adding sets the page numbers: 0 tasks, 1 calendar, 2 tasks of the day, 3
        // notes, 4 history.
        stack->addWidget(new TasksPageContent(journal, inner));
        stack->addWidget(buildCalendarPageContent(journal));
        stack->addWidget(new TaskForDayPageContent(*dayTasks));
        stack->addWidget(new NotesPageContent(journal, inner));
        stack->addWidget(buildHistoryPageContent());
        auto *nothing = new QWidget;
        stack->addWidget(nothing);
        layout->addLayout(stack);
        _effect = std::make_unique<Effect>(this, [this, stack, nothing] {
            // A controller that is gone gives -1, and numbers outside 0 to 4 show the empty page,
            // so the stack has a valid widget to show in either case.
            const int index = _journal ? _journal->currentPage.value() : -1;
            stack->setCurrentWidget(index >= 0 && index < 5 ? stack->widget(index) : nothing);
        });
        return;
    }
    // Narrow windows open the day as a page of its own, with its own controller.
    const Navigator *navigator = Navigator::instance();
    // The day controller left from a wide layout is removed, except while the separate day page is
    // the current route, as that page still uses it.
    if (registry.isRegistered<TaskForDayPageController>() && (!navigator || navigator->currentRoute() != RouteName::taskForDayPage))
        registry.remove<TaskForDayPageController>();
    // The pager has no page for the tasks of the day, so that choice falls back to the task list.
    // This has to happen before the pager reads its starting index.
    if (journal.currentPage.value() == JournalPageController::dayTasksPage)
        journal.currentPage = JournalPageController::taskListPage;
    auto *pager = new SwipePager;
    pager->setObjectName(QStringLiteral("journalPager"));
    pager->addPage(new TasksPageContent(journal, inner));
    pager->addPage(buildCalendarPageContent(journal));
    pager->addPage(new NotesPageContent(journal, inner));
    pager->addPage(buildHistoryPageContent());
    // Keeps the start within the four pages: a stored 4 opens page 3.
    pager->jumpTo(std::clamp(journal.currentPage.value(), 0, 3));
    layout->addWidget(pager);
    QPointer<SwipePager> guard(pager);
    QPointer<JournalPageController> owner(&journal);
    // A tab moves the pager as a swipe would, with the same record of the page.
    journal.movePager = [guard, owner](int index) {
        // The controller keeps this function and may call it after the view is gone. The guards
        // make that call do nothing, and an index without a page is ignored too.
        if (!guard || !owner || index < 0 || index >= guard->count())
            return;
        guard->jumpTo(index);
        owner->onPageChanged(index);
    };
    connect(pager, &SwipePager::pageChanged, this, [this](int index) {
        if (_journal)
            _journal->onPageChanged(index);
    });
    // The pager reports the page the controller's tabs chose.
    _effect = std::make_unique<Effect>(this, [this, guard] {
        const int index = _journal ? _journal->currentPage.value() : 0;
        // When the pager already shows the page, as after a swipe, it is left alone, so the two
        // directions do not keep setting each other off.
        if (guard && guard->currentIndex() != index && index >= 0 && index < guard->count())
            guard->jumpTo(index);
    });
}
