/*
 * Builds the scrolling page of one day's tasks, filters above rows, and a three-page pager that
 * sets the neighbouring days beside the selected one. The controller's observable values drive it:
 * read() touches the values a part depends on, and build() then works from their current state.
 * The filters are described by a text key, while the rows keep their widgets and are fed either a
 * whole new list or just the changed entries. User actions go back to the controller through
 * callbacks that hold it weakly. A swipe changes the selected day there, and that change in turn
 * makes the pager build itself anew around the new day.
 */
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/task_for_day_content.h"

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
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/day_task_rows.h"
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

// --- filter controls ---

QString varietyFieldText(const TaskForDayPageController &controller)
{
    // An empty selection means that no section filter applies, so it reads as all sections and not
    // as an empty field. Two chosen sections shown as North and South give "North, South".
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
    // The click callback belongs to a widget that may outlive the controller, so it captures a
    // QPointer and checks it, not the reference.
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
    // The callback needs the field as the menu's anchor, but the field does not exist until the
    // callback has been passed to its builder. Both share this holder, which is filled afterwards;
    // the QPointer inside becomes null if the field is destroyed.
    auto anchor = std::make_shared<QPointer<QWidget>>();
    QWidget *field = buildJournalPickerField(varietyFieldText(controller), controller.isVarietyPickerOpen.value(), [owner, anchor] {
        if (!owner || !*anchor)
            return;
        // The menu's index callbacks capture this copy, so an index stays valid and keeps its
        // meaning even if the controller's sections change while the menu is open. With no
        // sections the method returns before the open flag is set, so the flag cannot stay on
        // without a menu.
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
                // The menu reports the full set of chosen ids, while the controller offers a
                // toggle for one section. Only sections whose state differs are toggled: with A
                // and B selected and B and C chosen, A and C are toggled and B is left alone.
                // Toggling B too would undo a choice that had not changed.
                for (const SectionModel &section : owner->sections()) {
                    if (chosen.contains(section.id) != owner->taskFilter.isVarietySelected(section))
                        owner->toggleVariety(section);
                }
            },
            selectedIds, 350);
        // Without a menu there is nothing to run the close callback, so the flag raised above has
        // to be taken back here.
        if (!menu)
            owner->isVarietyPickerOpen = false;
    });
    *anchor = field;
    field->setObjectName(QStringLiteral("VarietySelectionDropdownField"));
    field->setFixedWidth(200);
    // The field has a fixed width of 200 px and a long list of names may not fit, so the tooltip
    // carries the whole text.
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
    // The section field is added in the wide row alone, because the narrow layout offers sections
    // as chips. An employee's wide row therefore holds the label and the section field, without
    // the executor field.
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
    // Active filters are tested first, so a past day emptied by a filter names the filter as the
    // cause. For today or a later day, a non-employee without filters gets no text at all, just
    // the add chip placed below; an employee gets a text and no chip.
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
    // The chip does not depend on the filters: a manager whose filters hide the tasks of today
    // sees both the filter text and the chip. Past days offer no way to add a task.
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

// One row of the day as the rows are kept: the day task and whether it ends the list.
struct DayRowItem {
    DayTask row;
    bool isLast = false;
    QString identity; // the row's key, as the controller made it for the day
};

// The filters above the rows: the wide filter row, or the narrow section chips (a placeholder
// while loading) and, for everybody but an employee, the filter row.
class DayTaskFilters : public JournalPart {
public:
    DayTaskFilters(TaskForDayPageController &controller, bool wide)
        : _controller(&controller)
        , _wide(wide)
    {
        // Started from this constructor, once _controller and _wide are set, because a virtual
        // call made from a base constructor would not reach the overrides of this class.
        start();
    }

protected:
    // The values are thrown away on purpose, since reading them is what ties this part to their
    // changes. The selections in taskFilter are used by build() without being read here
    // themselves; filterVersion is read for them.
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
        // Equal keys have to mean equal filters, so whatever build() newly shows belongs in here
        // too. Unset flags add an empty string and so keep the position of the entries after them.
        // A section with id 7 named North adds "7=North+" when selected and "7=North-" when not.
        if (!_controller)
            return {};
        const TaskForDayPageController &controller = *_controller;
        QStringList key{controller.isTasksLoading.value() ? QStringLiteral("loading") : QString(),
                        controller.executorPicker.isExecutorPickerOpen.value() ? QStringLiteral("executors open") : QString(),
                        controller.isVarietyPickerOpen.value() ? QStringLiteral("sections open") : QString(),
                        JournalHooks::currentIsEmployee() ? QStringLiteral("employee") : QString(),
                        JournalRules::executorFieldText(controller.taskFilter.selectedExecutors()), varietyFieldText(controller)};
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
        // The wide row is built the same way while tasks load; just the narrow chips have a
        // loading placeholder.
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
    // Without a day the part follows the controller's selected date; with one it stays on that
    // day, as the pager's neighbour pages do. The page must already exist, because the row window,
    // the padding and the table's scroll strip all take it during construction.
    DayTaskRows(TaskForDayPageController &controller, std::optional<QDate> day, bool wide, QScrollArea *page,
                QVBoxLayout *pageColumn)
        : JournalPart(nullptr, Rebuild::inPlace)
        , _controller(&controller)
        , _day(day)
        , _wide(wide)
        , _page(page)
    {
        setObjectName(QStringLiteral("dayTaskRows"));
        // Everything that belongs to the rows sits in this one widget, so showPlaceholder() can
        // hide it as a whole while the row widgets stay alive for the next list.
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
            _table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            _table->setWidgetResizable(true);
            _tableBody = new QWidget;
            auto *tableLayout = new QVBoxLayout(_tableBody);
            tableLayout->setContentsMargins(p, 0, p, 0);
            tableLayout->setSpacing(0);
            tableLayout->addWidget(buildDayTasksTableHeader());
            tableLayout->addWidget(rowsHost);
            tableLayout->addStretch(1);
            // The side padding lies inside the scrolled body, so it is added twice to leave the
            // rows their full dayTableWidth: a padding of 20 makes the body at least dayTableWidth
            // + 40 wide. A narrower view scrolls sideways and does not squeeze the columns.
            _tableBody->setMinimumWidth(dayTableWidth + 2 * p);
            // The table scrolls sideways only, so it is as tall as its rows; the height
            // follows them when the rows' host grows or shrinks.
            _tableBody->installEventFilter(this);
            _table->setWidget(_tableBody);
            holderLayout->addWidget(_table);
            new TableScrollStrip(_table, page, pageColumn, p);
        } else {
            // The alignment keeps the host at its own height at the top, so that a taller holder
            // does not stretch it.
            holderLayout->addWidget(rowsHost, 0, Qt::AlignTop);
        }
        QPointer<TaskForDayPageController> owner(&controller);
        // Narrow elements stand 12 px apart; table rows touch.
        _rows = std::make_unique<WindowedRows<DayRowItem>>(rowsHost, page, wide ? 50 : 90, WindowedRows<DayRowItem>::Hooks{
            .keyOf = [](const DayRowItem &item) { return item.identity; },
            .make = [this, owner](const DayRowItem &item, QWidget *host) -> QWidget * {
                // Rows take the controller by reference, so none can be made once it is gone.
                if (!owner)
                    return nullptr;
                if (_wide)
                    return new DayTaskTableRow(*owner, item.row, host);
                return new DayTaskListElement(*owner, item.row, item.isLast, dayPadding(_page), host);
            },
            .update = [this](QWidget *row, const DayRowItem &item) {
                // The casts are unchecked. They hold because _wide is set once in the constructor
                // and the make hook picks the row class by the same flag; a way to switch it later
                // would also have to drop the rows already made.
                if (_wide)
                    static_cast<DayTaskTableRow *>(row)->setRow(item.row);
                else
                    static_cast<DayTaskListElement *>(row)->setRow(item.row, item.isLast);
            },
            .heightOf = [this](const DayRowItem &item, int width) { return guessHeight(item, width); },
        }, 0, wide ? 0 : 12);
        // A row is a dozen widgets and more: one beyond either edge of the view is made ahead.
        _rows->setOverscan(1);
        // Has to stay last: build() uses _rows, _holder and the table, which must all be set up by
        // then.
        start();
    }

private:
    // A row's height before it is made, kept while what decides it stays: measuring the texts of
    // every row again on each change would cost a farm's day a frame.
    struct Guess {
        // A new hash entry starts with a width no real row has and with no target, so the first
        // request for a row does not match and is measured.
        int width = -1;
        QString description;
        bool closed = false;
        bool isLast = false;
        std::optional<TaskTarget> target;
        int height = 0;
    };
    int guessHeight(const DayRowItem &item, int width)
    {
        if (!_controller)
            return 1;
        // The reference points into the hash and is written through further down. Nothing may be
        // inserted into _guesses in between, because QHash can move its entries when it grows.
        Guess &known = _guesses[item.identity];
        const bool closed = item.row.closedAt().value().has_value();
        const TaskTarget &target = item.row.task().target;
        // These five values decide whether the stored height still counts. A row measured at width
        // 360 while open is measured again once its task is closed or the width becomes 400,
        // whereas a change to some other part of the task returns the stored number.
        if (known.width == width && known.description == item.row.description() && known.closed == closed
            && known.isLast == item.isLast && known.target == target)
            return known.height;
        // Titles are looked up after a miss only, so a row with a known height costs a few
        // comparisons.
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
        // Left alike in the day views: the signals each reads so that it redraws; the rest differ.
        (void)_controller->isTasksLoading.value();
        (void)_controller->filterVersion.value();
        (void)_controller->filteredTasks.value();
        (void)_controller->executorPicker.executorSearchText.value();
        // A page with a fixed day does not read the selected date, so choosing another day gives
        // it no reason to redraw.
        if (!_day)
            (void)_controller->selectedDate.value();
    }

    // Runs again over the same widgets (Rebuild::inPlace), so it has to work out the difference
    // from what is already shown instead of simply adding to the layout.
    void build(QVBoxLayout *layout) override
    {
        if (!_controller)
            return;
        TaskForDayPageController &controller = *_controller;
        const QDate day = _day.value_or(controller.selectedDate.value());
        // Another day starts at its top; the same day keeps where the person was.
        if (_shownDay && *_shownDay != day && _page)
            _page->verticalScrollBar()->setValue(0);
        _shownDay = day;
        const bool loading = controller.isTasksLoading.value();
        // While loading, the controller is not asked for rows and an empty list is used, so rows
        // from before the load are not carried on.
        const TaskForDayPageController::DayRows list = loading ? TaskForDayPageController::DayRows{} : controller.dayRows(day);
        showPlaceholder(layout, loading, list.rows.isEmpty(), day);
        const bool employee = JournalHooks::currentIsEmployee();
        // Only the narrow list for a non-employee marks its last row: of five rows index 4 is
        // marked, while in the table or for an employee none is.
        const auto itemAt = [&](qsizetype i) {
            return DayRowItem{list.rows.at(i), !_wide && !employee && i == list.rows.size() - 1, list.identities.at(i)};
        };
        // Feeding just the changes is correct only on top of the same list and the same role,
        // since the role decides isLast. _shownMade starts at 0 and a list numbered 0 is excluded,
        // so the first build goes through apply().
        if (list.made != 0 && list.made == _shownMade && employee == _shownEmployee) {
            // The list shown, some of its rows changed in place (a tick): only those are fed.
            std::vector<std::pair<int, DayRowItem>> changed;
            // Changes already fed are skipped by their serial. If 7 was the last one shown and the
            // list carries changes 6, 8 and 9, the rows of 8 and 9 are replaced.
            for (const auto &[serial, index] : list.changes)
                if (serial > _shownSerial)
                    changed.emplace_back(int(index), itemAt(index));
            _rows->replace(std::move(changed));
        } else {
            std::vector<DayRowItem> items;
            items.reserve(size_t(list.rows.size()));
            for (qsizetype i = 0; i < list.rows.size(); ++i)
                items.push_back(itemAt(i));
            _rows->apply(std::move(items));
        }
        // Recorded after the rows have been fed. The next build compares against these three
        // values to choose between replace() and apply(), so a new path through this method must
        // keep them up to date.
        _shownMade = list.made;
        _shownSerial = controller.rowsSerial();
        _shownEmployee = employee;
        fitTable();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends LayoutRequest to a widget when its layout needs doing again, for instance after
        // a row was added or grew taller. The event is just observed here and then handed to the
        // base class, not swallowed.
        if (watched == _tableBody && event->type() == QEvent::LayoutRequest)
            fitTable();
        return JournalPart::eventFilter(watched, event);
    }

private:
    // The skeleton while loading or the empty state, kept while what it shows stays (a tick on
    // another day leaves this day's empty state as it was).
    void showPlaceholder(QVBoxLayout *layout, bool loading, bool empty, const QDate &day)
    {
        // The empty state is sized from the window, so this height is part of its key and a
        // resized window gets a new one at the next build.
        const int screenHeight = window() ? window()->height() : 800;
        // An empty key stands for no placeholder. For the empty state the key holds everything
        // emptyDay() decides by; whether the day is past is listed apart from the date because the
        // same date becomes a past day at midnight, which changes the text and removes the add
        // chip.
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
        if (_placeholder && key == _placeholderKey)
            return;
        // Hidden at once so that it is not seen beside its replacement, but deleted later, because
        // this build may have been set off by a click inside the placeholder itself.
        if (_placeholder) {
            _placeholder->hide();
            _placeholder->deleteLater();
            _placeholder = nullptr;
        }
        _placeholderKey = key;
        // Loading wins over empty, since the list is empty during a load as well. In a window 900
        // px high the empty state is at least 450 px tall in the wide layout and 360 in the narrow
        // one.
        if (loading)
            _placeholder = daySkeleton(_page);
        else if (empty)
            _placeholder = emptyDay(*_controller, day, screenHeight * (_wide ? 0.5 : 0.4));
        if (_placeholder)
            layout->insertWidget(0, _placeholder);
        // Placeholder and rows exclude each other: the rows show exactly when there is no
        // placeholder.
        _holder->setVisible(!_placeholder);
    }

    void fitTable()
    {
        // The narrow list has no table, and its height is left to the layout. In the wide one the
        // body's size hint covers the header and the rows together.
        if (_table)
            _table->setFixedHeight(_tableBody->sizeHint().height());
    }

    QPointer<TaskForDayPageController> _controller;
    std::optional<QDate> _day;
    bool _wide;
    QPointer<QScrollArea> _page;
    QWidget *_holder = nullptr;
    QScrollArea *_table = nullptr;
    QWidget *_tableBody = nullptr;
    QPointer<QWidget> _placeholder;
    QString _placeholderKey; // what the placeholder shows
    std::optional<QDate> _shownDay;
    // The day's list shown (its `made`), the last change of it fed, and the role it was shown for.
    quint64 _shownMade = 0;
    quint64 _shownSerial = 0;
    bool _shownEmployee = false;
    // The hooks given to it capture this, so it is owned here and must not outlive the part.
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

TaskForDayContent::TaskForDayContent(TaskForDayPageController &controller, std::optional<QDate> day, bool wide, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TaskForDayContent"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Created before its content because DayTaskRows takes the scroll area in its constructor,
    // although the column is not set into it until the end.
    _scroll = new DayScroll;
    _scroll->setObjectName(QStringLiteral("dayTasksScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    // Sideways scrolling belongs to the table's own scroll area inside the page, which leaves this
    // one to move vertically.
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget;
    auto *body = new QVBoxLayout(column);
    body->setContentsMargins(0, 8, 0, TableScrollStrip::bottomSpace);
    body->setSpacing(12);
    body->addWidget(new DayTaskFilters(controller, wide));
    body->addWidget(new DayTaskRows(controller, day, wide, _scroll, body));
    body->addStretch(1);
    _scroll->setWidget(column);
    // The flag is written only when the view leaves or reaches the top: going from 0 to 5 sets it,
    // from 5 to 80 writes nothing, and from 80 back to 0 clears it.
    if (wide) {
        QPointer<TaskForDayPageController> owner(&controller);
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
    fill();
    // The neighbours follow the selected day however it was chosen; one turn later, so a
    // swipe ends before its pager goes.
    QPointer<CircularPageView> guard(this);
    // The queued call is addressed to the application object, not to this view, so it can still
    // run after the view has been destroyed; the guard is checked inside it for that reason.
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
    // Offsets -1, 0 and 1 become page indexes 0, 1 and 2. With 10 May selected the outer pages are
    // fixed to 9 and 11 May, while the middle one gets no date and follows the selection.
    for (int offset = -1; offset <= 1; ++offset)
        pager->addPage(new TaskForDayContent(*_controller, offset == 0 ? std::nullopt : std::optional(day.addDays(offset)), false));
    // The jump to the middle comes before the connection below, so it cannot be taken for a swipe
    // that changes the day.
    pager->jumpTo(1);
    // The distance from the middle page is the number of days to move: index 2 gives one day
    // forward, index 0 one day back, and index 1 changes nothing. The new date fires the notifier
    // set in the constructor, which queues the next fill().
    connect(pager, &SwipePager::pageChanged, this, [this](int index) {
        if (_controller && index != 1)
            _controller->updateSelectedDate(_controller->selectedDate.value().addDays(index - 1));
    });
    // replaceWidget() returns the old layout item, which the caller then owns, hence the delete.
    // That does not delete the old pager itself, so it is hidden and released separately.
    if (_pager) {
        delete layout()->replaceWidget(_pager, pager);
        _pager->hide();
        _pager->deleteLater();
    } else {
        layout()->addWidget(pager);
    }
    _pager = pager;
}
