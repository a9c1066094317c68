/*
 * Builds the task sub-page: one vertical scroll with the generate button, the variety chips, the
 * filter row and the task rows. Four parts refresh on their own: `read()` touches the values a
 * part depends on, and `build()` makes its widgets from the controllers' current state. The search
 * field lies outside these parts and writes its text straight to the journal controller. On a
 * resize the page asks the parts to build again only when a width limit is crossed, and the rows
 * share the scroll and its column with the strip that carries the sideways scrollbar.
 */
#include "inner_page/page/tasks_for_employee/presentation/tasks_page_content.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_rules.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_dialogs.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_task_list.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_task_rows.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_variety_chips.h"
#include "inner_page/page/tasks_for_employee/presentation/table_scroll_strip.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The generate button, on narrow windows and wide ones up to 768 (wider ones have it in the
// title line).
class GenerateTasksButtonRow : public JournalPart {
public:
    GenerateTasksButtonRow(JournalPageController &journal, InnerGrowingAreaPageController &inner)
        : _journal(&journal)
        , _inner(&inner)
    {
        // Started here and not in the base constructor, where the overrides of this class cannot
        // be reached and its pointers are not yet set.
        start();
    }

protected:
    void read() override
    {
        // `build()` asks the controller whether tasks can be generated from the sections, so the
        // button has to be looked at again when they change.
        if (_inner)
            (void)_inner->sections.value();
    }

    void build(QVBoxLayout *layout) override
    {
        if (!_journal || !_inner)
            return;
        const bool wide = CustomSizeSelection::isMoreThen550(this);
        // Hidden when it has no button, so that it leaves no gap in the page's column.
        setVisible(_journal->canGenerateTasksFromSections() && JournalPageController::mayChangeTasks()
                   && (!wide || journalIsCompact(this)));
        // `isHidden()` tells what `setVisible` has just set. `isVisible()` would also be false
        // while a parent is not shown yet, and the button would then be left out of the first
        // build.
        if (isHidden())
            return;
        QPointer<JournalPageController> owner = _journal;
        auto *generate = new JournalButton(JournalButton::Kind::purpleFilled, JournalButton::Icon::spark,
                                           translate(QStringLiteral("add_tasks_from_techmap")), [owner] {
                                               // Checked at the tap, so a second tap while tasks
                                               // are being generated does nothing.
                                               if (owner && !owner->isGeneratingTasks.value())
                                                   owner->generateTasksFromTechmapDialog();
                                           });
        generate->setObjectName(QStringLiteral("AddTaskDoneWidget"));
        auto *row = journalInsetRow(this);
        row->addWidget(generate);
        row->addStretch(1);
        layout->addLayout(row);
    }

private:
    QPointer<JournalPageController> _journal;
    QPointer<InnerGrowingAreaPageController> _inner;
};

// The fields of the filter row: "Filters" (wide), the stage field and the executor field
// (not for an employee).
class TaskFilterFields : public JournalPart {
public:
    TaskFilterFields(JournalPageController &journal, InnerGrowingAreaPageController &inner)
        : _journal(&journal)
        , _inner(&inner)
    {
        start();
    }

protected:
    // These reads have to cover what `shownKey()` and `build()` show. The selected executors are
    // taken from `taskFilter` without a `value()` of their own, so `filterRevision` is read
    // alongside.
    void read() override
    {
        if (!_journal || !_inner)
            return;
        (void)_journal->selectedStage.value();
        (void)_journal->filterRevision.value();
        (void)_journal->isStepPickerOpen.value();
        (void)_journal->executorPicker.isExecutorPickerOpen.value();
        (void)_inner->sections.value();
    }

    // The fields' texts and open flags at the width: a section chip toggled changes none of
    // them, so the fields stand.
    QString shownKey() const override
    {
        if (!_journal || !_inner)
            return {};
        const JournalPageController &journal = *_journal;
        // Whatever `build()` shows has to be part of this key, or a change of it could leave old
        // fields standing. The tilde marks the placeholder: a stage labelled "X" gives "X" and a
        // placeholder "X" gives "~X", which matters because a narrow field is also built
        // differently when no stage is chosen.
        return QStringList{CustomSizeSelection::isMoreThen550(this) ? QStringLiteral("wide") : QStringLiteral("narrow"),
                           hasStageTitle() ? stageText() : u'~' + stageText(), journal.isStepPickerOpen.value() ? QStringLiteral("stages open") : QString(),
                           JournalHooks::currentIsEmployee() ? QStringLiteral("employee") : QString(),
                           JournalRules::executorFieldText(journal.taskFilter.selectedExecutors()),
                           journal.executorPicker.isExecutorPickerOpen.value() ? QStringLiteral("executors open") : QString()}
            .join(u'\n');
    }

    void build(QVBoxLayout *layout) override
    {
        if (!_journal || !_inner)
            return;
        JournalPageController &journal = *_journal;
        const bool wide = CustomSizeSelection::isMoreThen550(this);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        QPointer<JournalPageController> owner = _journal;
        // The callback may use `this` because the field is placed in this part's layout and so is
        // its child; the controller is not, hence the guarded pointer.
        auto *stageField = new JournalPickerField(stageText(), journal.isStepPickerOpen.value(), !wide && !hasStageTitle(),
                                                  [owner, this] {
                                                      if (owner)
                                                          JournalDialogs::openStagePicker(*owner, this);
                                                  });
        stageField->setObjectName(QStringLiteral("stageField"));
        if (wide) {
            row->addWidget(new StyledLabel(translate(QStringLiteral("filters")), KitText::style(KitColors::black, 14, 400)));
            stageField->setFixedWidth(220);
        }
        // Wide fields keep their 220 and take no spare room. Narrow ones have equal stretch, so
        // two of them split the row, and an employee's single stage field fills it.
        row->addWidget(stageField, wide ? 0 : 1);
        if (!JournalHooks::currentIsEmployee()) {
            auto *executorField = new JournalPickerField(JournalRules::executorFieldText(journal.taskFilter.selectedExecutors()),
                                                         journal.executorPicker.isExecutorPickerOpen.value(), false, [owner] {
                                                             if (owner)
                                                                 owner->executorPicking();
                                                         });
            executorField->setObjectName(QStringLiteral("executorField"));
            if (wide)
                executorField->setFixedWidth(220);
            row->addWidget(executorField, wide ? 0 : 1);
        }
        layout->addLayout(row);
    }

private:
    bool hasStageTitle() const
    {
        // Reads `_journal` unchecked: callers test the pointer first. A stage with an empty label
        // counts as none chosen, so the field falls back to the placeholder.
        const std::optional<SectionStageSelection> stage = _journal->selectedStage.value();
        return stage && !stage->label().isEmpty();
    }

    // The chosen stage's label, or the placeholder for one or several sections.
    QString stageText() const
    {
        if (hasStageTitle())
            return _journal->selectedStage.value()->label();
        // No section or one gives the singular text, two or more the plural.
        return translate(_inner->sections.value().size() < 2 ? QStringLiteral("current_stage") : QStringLiteral("current_stages"));
    }

    QPointer<JournalPageController> _journal;
    QPointer<InnerGrowingAreaPageController> _inner;
};

// The rows of the filtered tasks: the placeholder while they load, the empty state, the
// wide table with its sideways strip over the page, or the narrow list. The rows are painted
// (`JournalTaskList`), so a key in the search, a filter and clearing it make no widget; the
// frame of the rows is made once per width.
class TaskRows : public JournalPart {
public:
    // Building in place keeps the widgets of the last build, so `build()` has to take away its own
    // placeholder and `makeForm()` the old frame.
    TaskRows(JournalPageController &journal, QScrollArea *page, QVBoxLayout *pageColumn)
        : JournalPart(nullptr, Rebuild::inPlace)
        , _journal(&journal)
        , _page(page)
        , _pageColumn(pageColumn)
    {
        setObjectName(QStringLiteral("TaskRows"));
        start();
    }

protected:
    void read() override
    {
        if (!_journal)
            return;
        (void)_journal->isTasksLoading.value();
        (void)_journal->filteredTasks.value();
        // The empty state says whether filters hide the tasks.
        (void)_journal->hasAdditionalTaskFilters();
    }

    void build(QVBoxLayout *layout) override
    {
        if (!_journal)
            return;
        JournalPageController &journal = *_journal;
        const bool wide = CustomSizeSelection::isMoreThen550(this);
        // The frame is made on the first build and again when the 550 limit is crossed; other
        // builds only swap the placeholder and the tasks.
        if (!_list || wide != _wide)
            makeForm(layout, wide);
        // Hidden at once because `deleteLater` acts only later, and until then the old placeholder
        // would still take up room beside the new content.
        if (_placeholder) {
            _placeholder->hide();
            _placeholder->deleteLater();
            _placeholder = nullptr;
        }
        const bool loading = journal.isTasksLoading.value();
        // While loading, the list is emptied too, so tasks of the previous filter do not linger in
        // it behind the placeholder.
        const QList<Task> shown = loading ? QList<Task>() : journal.filteredTasks.value();
        // At most one placeholder is made, and none when there are tasks. The empty state's size
        // follows the window: 450 for a wide window 900 high, 320 for a narrow one 800 high.
        if (loading)
            _placeholder = buildSkeletonTasks(this);
        else if (shown.isEmpty())
            _placeholder = JournalTaskRows::emptyTasks(journal, (wide ? 0.5 : 0.4) * window()->height());
        if (_placeholder)
            layout->insertWidget(0, _placeholder);
        // Either the placeholder or the frame is on show, not both. Hiding the frame hides the
        // table in it, which also makes the strip over the page disappear.
        _holder->setVisible(!_placeholder);
        _list->setTasks(shown);
        // The table has no vertical bar, as the page does that scrolling, so it has to be as high
        // as its header and rows together. The height is taken after `setTasks`, since the size
        // hint depends on the rows. A narrow form has no table and skips this.
        if (_table)
            _table->setFixedHeight(_rowsBody->sizeHint().height());
    }

private:
    // The rows' frame of one width: the table under its header in a sideways scroll with the
    // strip over the page, or the list's column.
    void makeForm(QVBoxLayout *layout, bool wide)
    {
        // The strip is a child of the page's scroll, not of the holder, so deleting the holder
        // would leave it behind.
        if (_strip)
            _strip->deleteLater();
        if (_holder) {
            _holder->hide();
            _holder->deleteLater();
        }
        _wide = wide;
        // The old table goes with the old holder. Clearing the pointer also marks the narrow form,
        // which returns before making a table; `_rowsBody` is used only while `_table` is set.
        _table = nullptr;
        // The old strip may have left the margin at 154. The new one starts as not overflowing and
        // writes the margin only on a change, so it has to find 130 here.
        QMargins margins = _pageColumn->contentsMargins();
        margins.setBottom(TableScrollStrip::bottomSpace);
        _pageColumn->setContentsMargins(margins);
        _holder = new QWidget;
        auto *holderLayout = new QVBoxLayout(_holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->setSpacing(0);
        layout->addWidget(_holder);
        const int p = int(journalInnerPadding(this));
        _list = new JournalTaskList(*_journal, wide, p);
        if (!wide) {
            holderLayout->addWidget(_list);
            return;
        }
        _table = new QScrollArea;
        _table->setObjectName(QStringLiteral("tasksTable"));
        _table->setFrameShape(QFrame::NoFrame);
        _table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _table->setWidgetResizable(true);
        _rowsBody = new QWidget;
        auto *tableLayout = new QVBoxLayout(_rowsBody);
        tableLayout->setContentsMargins(p, 0, p, 0);
        tableLayout->setSpacing(0);
        tableLayout->addWidget(JournalTaskRows::tableHeader());
        tableLayout->addWidget(_list);
        tableLayout->addStretch(1);
        // The fixed width is what makes the table scroll sideways: a resizable scroll area would
        // otherwise squeeze the body into the viewport. With a padding of 16 the body is
        // `tableWidth` plus 32.
        _rowsBody->setFixedWidth(JournalTaskRows::tableWidth + 2 * p);
        _table->setWidget(_rowsBody);
        holderLayout->addWidget(_table);
        // Made last, because the strip watches the table's widget for size changes and that widget
        // has to be set by then.
        _strip = new TableScrollStrip(_table, _page, _pageColumn, p);
    }

    QPointer<JournalPageController> _journal;
    QPointer<QScrollArea> _page;
    // A plain pointer to the layout of the page that holds this part; both `makeForm()` and the
    // strip change its bottom margin.
    QVBoxLayout *_pageColumn;
    bool _wide = false;
    QPointer<QWidget> _holder;
    QPointer<JournalTaskList> _list;
    QScrollArea *_table = nullptr;
    QWidget *_rowsBody = nullptr;
    QPointer<QWidget> _placeholder;
    QPointer<TableScrollStrip> _strip;
};

} // namespace

TasksPageContent::TasksPageContent(JournalPageController &journal, InnerGrowingAreaPageController &inner, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TasksPageContent"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    // Starts with the margin for a table that fits, the same value from which `TableScrollStrip`
    // counts its changes.
    column->setContentsMargins(0, 12, 0, TableScrollStrip::bottomSpace);
    column->setSpacing(12);

    auto *generate = new GenerateTasksButtonRow(journal, inner);
    column->addWidget(generate);
    auto *chips = new JournalVarietyChips(journal, inner, true);
    column->addWidget(chips);

    auto *filterRow = new QWidget;
    filterRow->setObjectName(QStringLiteral("StepAndExecutorRow"));
    _filterRow = journalInsetRow(this);
    filterRow->setLayout(_filterRow);
    auto *fields = new TaskFilterFields(journal, inner);
    // The order in this row matters: the fields get index 0, the search 1 and the trailing stretch
    // 2, and `applyWidth()` sets stretches by these numbers.
    _filterRow->addWidget(fields);
    QPointer<JournalPageController> owner(&journal);
    // Made once and kept out of `_parts`, so a refresh of the fields or the rows does not replace
    // it and typing keeps its focus and cursor.
    _search = new JournalSearchField(journal.taskSearchText, translate(QStringLiteral("find_task")), [owner](const QString &text) {
        if (owner)
            owner->taskSearchText = text;
    });
    _search->setObjectName(QStringLiteral("taskSearch"));
    _search->setMaximumWidth(210);
    _search->addAction(journalSearchIcon(), QLineEdit::TrailingPosition);
    _filterRow->addWidget(_search);
    _filterRow->addStretch(1);
    column->addWidget(filterRow);

    // The rows get the scroll to lay their strip over it, and the column to change its bottom
    // margin.
    auto *rows = new TaskRows(journal, scroll, column);
    column->addWidget(rows);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    // The generate row has to stay first, as `resizeEvent()` refreshes it through
    // `_parts.first()`.
    _parts = {generate, chips, fields, rows};
    applyWidth();
}

void TasksPageContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The stored flags tell whether a limit was crossed, so an ordinary resize builds nothing.
    // Going from 600 to 500 changes the wide flag and builds the four parts again; going from 800
    // to 700 changes only the compact flag and touches just the generate row.
    if (CustomSizeSelection::isMoreThen550(this) != _wide) {
        applyWidth();
        for (JournalPart *part : std::as_const(_parts))
            part->scheduleBuild();
    } else if (journalIsCompact(this) != _compact) {
        // The generate button moves between the title line and the content at 768.
        _compact = journalIsCompact(this);
        _parts.first()->scheduleBuild();
    }
}

// The search is a wide window's; on a narrow one the two fields share the row.
void TasksPageContent::applyWidth()
{
    // Both flags are stored together, so a jump over both limits in one resize does not leave the
    // compact flag behind.
    _wide = CustomSizeSelection::isMoreThen550(this);
    _compact = journalIsCompact(this);
    _search->setVisible(_wide);
    // On a wide window the spare room goes to the trailing stretch and keeps the fields and the
    // search at the left. On a narrow one it goes to the fields, which then fill the row.
    _filterRow->setStretch(0, _wide ? 0 : 1);
    _filterRow->setStretch(2, _wide ? 1 : 0);
}
