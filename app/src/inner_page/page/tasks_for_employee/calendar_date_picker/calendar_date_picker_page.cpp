/*
 * Builds the schedule date picker in two shapes over one controller: a full page for narrow
 * windows and a side sheet for wide ones, both around the same content widget. Taps on days, the
 * executor box and the buttons go to the controller; view effects read its properties and redraw
 * the calendar and the box. Callbacks hold the controller through a QPointer and test it, as
 * widgets may outlive it. The sheet also registers its controller on opening and removes it on
 * closing.
 */
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page.h"

#include "common/widgets/layout_clear.h"
#include "common/pop_ups/shows/layer_closer.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/leave_unopened.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/avatars/avatar_image.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/fill_background.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/selection_field_icons.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page_controller.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/month_calendar.h"
#include "inner_page/page/tasks_for_employee/date_picker/calendar_header.h"
#include "common/widgets/staff/select_executor_dialog_body.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"
#include "inner_page/page/tasks_for_employee/presentation/task_dialogs.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/state/view_effect.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The picker's page and its content fill white, their parts stacked edge to edge.
QVBoxLayout *datePickerColumn(QWidget *page)
{
    fillBackground(page, KitColors::white);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// An empty name is treated like a missing one, so the e-mail is shown in both cases.
QString shownName(const Me &user)
{
    return user.name && !user.name->isEmpty() ? *user.name : user.email;
}

QString initialOf(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // A character outside the basic plane takes two UTF-16 units, and cutting between them would
    // leave half a character. " anna" gives "A", a leading emoji keeps both its units, and a blank
    // name has already given "?".
    const qsizetype length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length).toUpper();
}

// Supplies the calendar with callbacks instead of data, so each call reads the controller's
// present schedule. Once the controller is gone, days have no marker and taps do nothing.
MonthCalendar::Source calendarSource(QPointer<CalendarDatePickerPageController> owner)
{
    MonthCalendar::Source source;
    source.markerFor = [owner](const QDate &day) -> std::optional<MonthCalendar::Marker> {
        if (!owner)
            return std::nullopt;
        const QList<TaskDeadline> due = owner->scheduleOn(day);
        if (due.isEmpty())
            return std::nullopt;
        // A day shows one marker, so when several deadlines fall on it the first one returned by
        // scheduleOn decides the colour, person and tooltip.
        const TaskDeadline &entry = due.first();
        const bool closed = entry.closedAt.has_value();
        // Compares moments, not calendar days: with a deadline at 09:00 and the time now 10:00,
        // today's entry already counts as past. An entry without a deadline does not.
        const bool beforeNow = entry.deadline && *entry.deadline < GrowingAreaTimeConverter::now();
        const std::optional<Me> user = owner->userById(entry.assigneeId);
        MonthCalendar::Marker marker;
        marker.stateColour = MonthCalendarRules::stateColour(closed, beforeNow);
        marker.showsDot = MonthCalendarRules::showsDot(closed, beforeNow);
        // The placeholder is for an assignee who may still be resolved by the running start. After
        // the start an unknown assignee gets no skeleton, just an empty initial and tooltip.
        marker.skeleton = !owner->isInitialized.value() && entry.assigneeId && !entry.assigneeId->isEmpty() && !user;
        const QString name = user ? shownName(*user) : QString();
        marker.initial = user ? initialOf(name) : QString();
        // Falls back to the assignee id while the user is unknown, so the marker still has a key
        // to take its colour from; with neither the key is empty.
        marker.colourKey = user && !user->id.isEmpty() ? user->id : entry.assigneeId.value_or(QString());
        marker.tooltip = name;
        return marker;
    };
    // The date is asked for on each call, so the highlighted day moves on at midnight when the
    // calendar next repaints.
    source.isToday = [](const QDate &day) { return day == GrowingAreaTimeConverter::now().date(); };
    source.onTap = [owner](const QDate &day) {
        if (owner)
            owner->toggleDate(day);
    };
    return source;
}

// The executor for new days: a placeholder until the start has resolved it, then the
// avatar and name; a tap opens the staff dialog.
class ExecutorBox : public TapArea {
public:
    explicit ExecutorBox(QPointer<CalendarDatePickerPageController> owner)
        : TapArea([owner] {
            if (owner)
                owner->showMembersDialog();
        })
        , _owner(owner)
    {
        setObjectName(QStringLiteral("SelectedExecutorBox"));
        setCursor(Qt::PointingHandCursor);
        _layout = new QHBoxLayout(this);
        _layout->setContentsMargins(10, 6, 10, 6);
        _layout->setSpacing(8);
        setStyleSheet(QStringLiteral("#SelectedExecutorBox { border: 1px solid #DCDCDC; border-radius: 8px; }"));
        // A plain QWidget subclass does not paint its style sheet border without this attribute.
        setAttribute(Qt::WA_StyledBackground);
        // Runs render again when a property it read changes, which is how the box moves from
        // skeleton to person and follows a new choice.
        new ViewEffect(this, [this] { render(); });
    }

private:
    void render()
    {
        if (!_owner)
            return;
        // Both properties are read before the branch below, so the effect depends on the executor
        // even while the skeleton is shown.
        const bool ready = _owner->isInitialized.value();
        const std::optional<Me> executor = _owner->selectedExecutor.value();
        // Every render builds its widgets anew, so the old ones have to leave the row first or
        // they would pile up.
        KitLayout::clear(_layout);
        if (!ready) {
            auto *circle = new QWidget;
            circle->setObjectName(QStringLiteral("SelectedExecutorSkeleton"));
            circle->setFixedSize(20, 20);
            circle->setStyleSheet(QStringLiteral("background: #E8E8E8; border-radius: 10px;"));
            auto *bar = new QWidget;
            bar->setFixedSize(72, 12);
            bar->setStyleSheet(QStringLiteral("background: #E8E8E8; border-radius: 4px;"));
            _layout->addWidget(circle);
            _layout->addWidget(bar);
            _layout->addStretch(1);
            return;
        }
        // With the start finished and no executor, the box still shows an avatar and an empty
        // label, so it can be tapped to choose someone.
        const QString name = executor ? shownName(*executor) : QString();
        _layout->addWidget(new AvatarImage({.imageUrl = executor ? executor->avatarUrl : std::nullopt,
                                            .name = name,
                                            .size = 20,
                                            .colorKey = executor ? std::optional(executor->id) : std::nullopt,
                                            .isSquare = false,
                                            .cornerRadius = 10}));
        auto *label = new StyledLabel(name, KitText::style(KitColors::black, 14, 500));
        label->setObjectName(QStringLiteral("SelectedExecutorName"));
        label->setToolTip(name);
        _layout->addWidget(label, 1);
        _layout->addWidget(new CupertinoSelectionFieldIconUpDown(false, 14), 0, Qt::AlignVCenter);
    }

    QPointer<CalendarDatePickerPageController> _owner;
    QHBoxLayout *_layout;
};

} // namespace

namespace CalendarDatePickerViews {

// Connects the shared executor dialog to this controller. A tap on a member calls selectExecutor,
// while chooseExecutor waits for the confirm button; cancel just closes the layer.
OverlayEntry *showSelectExecutorDialog(CalendarDatePickerPageController &controller)
{
    QPointer<CalendarDatePickerPageController> owner(&controller);
    return TaskDialogs::showExecutorDialog(QStringLiteral("SelectExecutorDialog"), [owner](const LayerCloser &close) {
        TaskDialogs::ExecutorDialogParts parts;
        // Points at a member of the controller, not a copy, so it is valid no longer than the
        // controller itself.
        parts.search = owner ? &owner->executorPicker.executorSearchController : nullptr;
        parts.actions.onMemberTap = [owner](const Me &user) {
            if (owner)
                owner->selectExecutor(user);
        };
        parts.actions.onCancel = close;
        parts.actions.onConfirm = [owner] {
            if (owner)
                owner->chooseExecutor();
        };
        // Evaluated on demand, so the list and the tick come from the controller's current values;
        // no state is given once the controller is gone.
        parts.state = [owner]() -> std::optional<SelectExecutorDialogBody::State> {
            if (!owner)
                return std::nullopt;
            SelectExecutorDialogBody::State state = TaskDialogs::executorListOf(owner->executorPicker);
            state.isSelected = TaskDialogs::ticksOne(owner->selectedExecutor.value());
            return state;
        };
        return parts;
    });
}

} // namespace CalendarDatePickerViews

// Stacks the header, month calendar and executor panel. The wide form adds its own title bar with
// a done button, because a side sheet has no app bar; on the narrow form CalendarDatePickerPage
// supplies one.
CalendarDatePickerPageContent::CalendarDatePickerPageContent(CalendarDatePickerPageController &controller, bool wide,
                                                             QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
{
    setObjectName(wide ? QStringLiteral("CalendarDatePickerPageContentLarge") : QStringLiteral("CalendarDatePickerPageContentMobile"));
    QVBoxLayout *layout = datePickerColumn(this);
    QPointer<CalendarDatePickerPageController> owner(&controller);
    if (wide) {
        auto *bar = new QWidget;
        bar->setObjectName(QStringLiteral("DatePickerInnerAppBar"));
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(24, 16, 16, 12);
        row->addWidget(new StyledLabel(translate(QStringLiteral("due_dates")), KitText::style(KitColors::black, 20, 500)));
        row->addStretch(1);
        auto *done = new JournalButton(JournalButton::Kind::purpleFilled, JournalButton::Icon::none, translate(QStringLiteral("done")), [owner] {
            // The wide form confirms through confirmDatesWeb, the narrow page through
            // confirmDates, so a change to confirming has to consider both.
            if (owner)
                launch(owner->confirmDatesWeb(), QStringLiteral("date picker done"));
        });
        done->setObjectName(QStringLiteral("DatePickerDone"));
        row->addWidget(done);
        layout->addWidget(bar);
    }
    layout->addWidget(new CalendarHeader());
    _calendar = new MonthCalendar(GrowingAreaTimeConverter::now().date(), calendarSource(owner));
    layout->addWidget(_calendar, 1);
    // The calendar gets its markers through callbacks while painting, so this effect has to name
    // what they depend on. The discarded reads subscribe it to those properties; if a marker comes
    // to use another property, it must be read here too, or the days stay stale until something
    // else repaints them.
    new ViewEffect(_calendar, [owner, calendar = _calendar] {
        if (!owner)
            return;
        (void)owner->task.value();
        (void)owner->isInitialized.value();
        (void)owner->executorPicker.company.value();
        (void)owner->selectedExecutor.value();
        // The calendar is a scroll area, which paints its days on the viewport; updating the outer
        // widget would not repaint them.
        calendar->viewport()->update();
    });

    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #DCDCDC;"));
    layout->addWidget(divider);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("ExecutorPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(wide ? 24 : 16, 12, wide ? 24 : 16, 16);
    column->setSpacing(8);
    auto *executorRow = new QHBoxLayout;
    executorRow->setSpacing(10);
    executorRow->addWidget(new StyledLabel(translate(QStringLiteral("performer")), KitText::style(KitColors::secondaryText, 14, 400)));
    executorRow->addWidget(new ExecutorBox(owner), 1);
    column->addLayout(executorRow);
    auto *hint = new StyledLabel(translate(QStringLiteral("select_days_to_operate")), KitText::style(KitColors::secondaryText, 13, 400));
    hint->setWordWrap(true);
    column->addWidget(hint);
    layout->addWidget(panel);
}

CalendarDatePickerPage::CalendarDatePickerPage(CalendarDatePickerPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CalendarDatePickerPage"));
    // Without a task there is nothing to edit, so the page asks to be left and returns before
    // building its layout; it stays an empty widget until then.
    if (!controller.hasTask()) {
        leaveUnopened(this, RouteName::calendarDatePickerPage);
        return;
    }
    QVBoxLayout *layout = datePickerColumn(this);
    QPointer<CalendarDatePickerPageController> owner(&controller);
    auto *title = new OfflineAppBarTitle(translate(QStringLiteral("select_dates")), KitText::style(KitColors::black, 16, 400));
    // The first callback is the way back and the second the confirmation. Both start coroutines
    // that outlast the tap, hence launch, whose text labels the work.
    layout->addWidget(new CustomAppBarWithTitleCalendar(
        [owner] {
            if (owner)
                launch(owner->closeCalendar(), QStringLiteral("date picker back"));
        },
        [owner] {
            if (owner)
                launch(owner->confirmDates(), QStringLiteral("date picker confirm"));
        },
        title));
    layout->addWidget(new CalendarDatePickerPageContent(controller, false), 1);
}

// Opens the wide picker and returns at once, while the sheet stays open in a launched coroutine.
// The returned controller belongs to the registry, so a caller that keeps the pointer must expect
// it to go when the sheet closes.
CalendarDatePickerPageController *showCalendarSheet(const TaskCreate &task, bool fillAvailableSpace)
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    // An earlier picker's controller is removed first, so that the new one takes its place in the
    // registry with the new task.
    if (registry.isRegistered<CalendarDatePickerPageController>())
        registry.remove<CalendarDatePickerPageController>({}, Removal::Forced);
    CalendarDatePickerPageController *controller = registry.put(std::make_unique<CalendarDatePickerPageController>(task, true));
    QPointer<CalendarDatePickerPageController> owner(controller);
    SideSheetOptions options;
    options.direction = SideSheetDirection::left;
    options.fillAvailableSpace = fillAvailableSpace;
    // A tap outside the sheet goes through closeCalendar, the same route as the narrow page's back
    // button, so the controller takes part in the closing.
    options.onOverlayTap = [owner] {
        if (owner)
            launch(owner->closeCalendar(), QStringLiteral("date picker overlay tap"));
    };
    launch(showCustomSideSheetWithControllerDeleteEvent(
               new CalendarDatePickerPageContent(*controller, true),
               [owner] {
                   ControllerRegistry &controllers = ControllerRegistry::instance();
                   // The registered controller must still be this sheet's own. If sheet A is
                   // closing after sheet B has opened, the registry already holds B's controller;
                   // without the comparison A's late clean-up would remove it from under B.
                   if (owner && controllers.isRegistered<CalendarDatePickerPageController>()
                       && controllers.find<CalendarDatePickerPageController>() == owner.data())
                       controllers.remove<CalendarDatePickerPageController>({}, Removal::Forced);
               },
               TaskSheets::calendarId, options),
           QStringLiteral("date picker sheet"));
    return controller;
}
