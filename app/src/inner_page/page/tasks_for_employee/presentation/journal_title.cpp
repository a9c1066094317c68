/*
 * Builds the journal's title line for wide and for narrow windows, and the row of action buttons
 * in the wide one. buildTaskTitle reads the width once and sizes the growing-area picker from it,
 * while the buttons row watches its window and schedules a new build when the width changes. The
 * narrow title takes its text from the state of the growing-area controller through an effect. The
 * button callbacks hold the journal controller in a QPointer and do nothing once it is gone.
 */
#include "inner_page/page/tasks_for_employee/presentation/journal_title.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/inner_page_breakpoints.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QWidget *buildTaskTitle(JournalPageController &journal, InnerGrowingAreaPageController &inner)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("TaskTitle"));
    auto *layout = new QHBoxLayout(line);
    const double w = CustomSizeSelection::getWidth();
    const int p = int(journalInnerPadding(line));
    layout->setContentsMargins(p, 0, p, 0);
    layout->setSpacing(0);
    layout->addWidget(new StyledLabel(translate(QStringLiteral("task_tracker")), TextStyleSelector::getHeaderInnerPageStyle()));
    layout->addSpacing(24);
    // The limit belongs to the small side: a width of 1200 gives the picker 132 and side margins
    // of 10, 1201 gives it 150 and 12.
    const bool small = w <= 1200;
    layout->addWidget(new GrowingAreaPicker(inner, small ? 132 : 150, std::nullopt, small ? QMargins(10, 8, 10, 8) : QMargins(12, 8, 12, 8)));
    layout->addStretch(1);
    // The stretch before it can shrink to nothing, so this keeps 12 px between the picker and the
    // buttons in a tight window.
    layout->addSpacing(12);
    layout->addWidget(new JournalAppBarWebButtonsRow(journal, InnerPageWebBreakpoints::isCompactSidebar(w)));
    return line;
}

QWidget *buildTaskTitleMobile(InnerGrowingAreaPageController &inner)
{
    // The lambda holds inner by plain reference, so the controller has to outlive the label. While
    // the loading flag is set the placeholder is shown even if an area is already there. As a
    // member, _effect is destroyed before the QLabel part its lambda writes to.
    class Title : public QLabel {
    public:
        explicit Title(InnerGrowingAreaPageController &inner)
            : _effect(this, [this, &inner] {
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
    layout->setSpacing(12);
    layout->addWidget(new Title(inner), 1);
    // A long area name wraps over several lines, and the top alignment keeps the button beside the
    // first of them.
    layout->addWidget(new GrowingAreaSwitcherButton(inner, box), 0, Qt::AlignTop);
    return box;
}

// --- buttons row ---

JournalAppBarWebButtonsRow::JournalAppBarWebButtonsRow(JournalPageController &journal, bool compact, QWidget *parent)
    : JournalPart(parent)
    , _journal(&journal)
    , _compact(compact)
{
    setObjectName(QStringLiteral("JournalAppBarWebButtonsRow"));
    // Called last and from this constructor, where the members are set and the overrides of read
    // and build are in force; a virtual call made in the base constructor would not reach them.
    start();
}

void JournalAppBarWebButtonsRow::read()
{
    if (!_journal)
        return;
    (void)_journal->isGeneratingTasks.value();
    (void)_journal->isRefreshingTasks.value();
    (void)_journal->canGenerateTasksFromSections();
}

bool JournalAppBarWebButtonsRow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the width decides which buttons and texts fit, so a change of height alone builds
    // nothing. Comparing with the present window also ignores events from a former one that still
    // has the filter.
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
    // This runs on every build, and window() may differ from the last time: a row without a parent
    // is its own window until it is placed in another.
    window()->removeEventFilter(this);
    window()->installEventFilter(this);
    const double w = CustomSizeSelection::getWidth(this);
    _lastWidth = window()->width();
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPointer<JournalPageController> owner = _journal;
    const bool mayChange = JournalPageController::mayChangeTasks();
    if (mayChange && _journal->canGenerateTasksFromSections() && !journalIsCompact(this)) {
        auto *generate = new JournalButton(JournalButton::Kind::purpleFilled, JournalButton::Icon::spark,
                                           translate(QStringLiteral("add_tasks_from_techmap")), [owner] {
                                               // Checked at the tap and not only when built, so a
                                               // second tap during a running generation starts
                                               // nothing.
                                               if (owner && !owner->isGeneratingTasks.value())
                                                   owner->generateTasksFromTechmapDialog();
                                           });
        generate->setObjectName(QStringLiteral("journalGenerateButton"));
        row->addWidget(generate);
        row->addSpacing(12);
    }
    if (mayChange) {
        // The texts go one after the other as the window narrows: at 1241 both add and refresh
        // have theirs, at 1240 refresh loses its text, and at 1080 add does too.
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
                                          if (owner && !owner->isRefreshingTasks.value())
                                              launch(owner->refreshTasksPreservingFilters(), QStringLiteral("refreshTasksPreservingFilters"));
                                      });
    refresh->setObjectName(QStringLiteral("journalRefreshButton"));
    row->addWidget(refresh);
    layout->addLayout(row);
}
