/*
 * Puts the journal's sub-pages into one of two containers and keeps the shown page in step with
 * the controller's currentPage. The wide form is a stack that only follows currentPage through an
 * effect. The narrow form is a pager that also reports back: swipes call onPageChanged(), and tabs
 * can move it through the movePager callback placed on the controller. Building the view also
 * registers or removes the day list's controller in the shared registry, so that must happen
 * before the pages are made.
 */
#include "inner_page/page/tasks_for_employee/presentation/journal_page_view.h"

#include "common/utils/routes/route_names.h"
#include "common/widgets/swipe_pager.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/presentation/calendar_page_content.h"
#include "inner_page/page/tasks_for_employee/presentation/notes_page_content.h"
#include "inner_page/page/tasks_for_employee/presentation/tasks_page_content.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/task_for_day_page.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

#include <QStackedLayout>
#include <QVBoxLayout>

// `wide` is read only here: the view does not change from stack to pager later, so the other form
// needs a new view.
JournalPageView::JournalPageView(JournalPageController &journal, InnerGrowingAreaPageController &inner, bool wide, QWidget *parent)
    : QWidget(parent)
    , _journal(&journal)
{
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
        // Must follow the registration above, as the waiting day needs a controller to go to.
        journal.syncPendingTaskForDayDateIfAny();
        auto *stack = new QStackedLayout;
        stack->addWidget(new TasksPageContent(journal, inner));
        stack->addWidget(new CalendarPageContent(journal));
        stack->addWidget(new TaskForDayPageContent(*dayTasks));
        stack->addWidget(new NotesPageContent(journal, inner));
        stack->addWidget(buildHistoryPageContent());
        // Shown for an index outside 0 to 4 and when the controller is gone, so that no page with
        // stale content stays in front.
        auto *nothing = new QWidget;
        stack->addWidget(nothing);
        layout->addLayout(stack);
        _effect = std::make_unique<Effect>(this, [this, stack, nothing] {
            const int index = _journal ? _journal->currentPage.value() : -1;
            stack->setCurrentWidget(index >= 0 && index < 5 ? stack->widget(index) : nothing);
        });
        return;
    }
    // Narrow windows open the day as a page of its own, with its own controller.
    const Navigator *navigator = Navigator::instance();
    // The day's own page still uses this controller while it is the current route, so it is
    // removed only when another route, or no navigator, is there.
    if (registry.isRegistered<TaskForDayPageController>() && (!navigator || navigator->currentRoute() != RouteName::taskForDayPage))
        registry.remove<TaskForDayPageController>();
    // The pager has no day page, so a controller left on it goes back to the task list before the
    // pager reads its first index.
    if (journal.currentPage.value() == JournalPageController::dayTasksPage)
        journal.currentPage = JournalPageController::taskListPage;
    auto *pager = new SwipePager;
    pager->setObjectName(QStringLiteral("journalPager"));
    pager->addPage(new TasksPageContent(journal, inner));
    pager->addPage(new CalendarPageContent(journal));
    pager->addPage(new NotesPageContent(journal, inner));
    pager->addPage(buildHistoryPageContent());
    // Holds the first index within the four pages: the wide stack's history, 4, becomes 3, the
    // pager's last page.
    pager->jumpTo(std::clamp(journal.currentPage.value(), 0, 3));
    layout->addWidget(pager);
    QPointer<SwipePager> guard(pager);
    QPointer<JournalPageController> owner(&journal);
    // A tab moves the pager as a swipe would, with the same record of the page.
    journal.movePager = [guard, owner](int index) {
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
        // A swipe already recorded in currentPage finds the pager on that page and causes no
        // second jump; an index the pager does not have is ignored.
        if (guard && guard->currentIndex() != index && index >= 0 && index < guard->count())
            guard->jumpTo(index);
    });
}
