/*
 * Lays out the journal tab: a title area for a wide or a narrow window, two header rows, and a
 * stacked body that switches between a placeholder and the page view. The constructor builds the
 * fixed parts and starts an effect on the growing area's loading flag. A change of that flag
 * schedules `showBody()`, which makes the page view once loading has ended and from then on only
 * switches between the two layers.
 */
#include "inner_page/page/tasks_for_employee/presentation/tasks_layout.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/kit_colors.h"
#include "inner_page/page/inner_page_breakpoints.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_page_view.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_page_view_header.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_title.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"

#include <QApplication>
#include <QStackedLayout>
#include <QVBoxLayout>

JournalTabLayout::JournalTabLayout(bool wide, QWidget *parent)
    : QWidget(parent)
    , _wide(wide)
    , _showBody(this, [this] { showBody(); })
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    setPalette(palette);
    ControllerRegistry &registry = ControllerRegistry::instance();
    // Both controllers have to be registered before this widget is made, since the title and the
    // header rows take them by reference. Later uses go through guarded pointers and check them.
    _inner = registry.find<InnerGrowingAreaPageController>();
    _journal = registry.find<JournalPageController>();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (wide) {
        // The spacing is taken from the width at construction and is not updated on a resize.
        layout->addSpacing(int(InnerPageWebBreakpoints::desktopPageTopSpacing(CustomSizeSelection::getWidth(this))));
        layout->addWidget(buildTaskTitle(*_journal, *_inner));
    } else {
        QList<QWidget *> actions;
        if (JournalPageController::mayChangeTasks()) {
            QPointer<JournalPageController> owner = _journal;
            auto *add = new JournalButton(JournalButton::Kind::lightGray, JournalButton::Icon::plus, QString(), [owner] {
                // The button may be tapped after the controller has gone, so the guarded pointer
                // is checked at the tap.
                if (owner)
                    launch(owner->toAddTaskPage(), QStringLiteral("toAddTaskPage"));
            });
            add->setObjectName(QStringLiteral("TaskPageAppBarAction"));
            actions.append(add);
        }
        auto *bar = new CustomAppBarWithTitle(new OfflineTitle, true, {}, actions);
        layout->addWidget(bar);
        layout->addSpacing(12);
        layout->addWidget(buildTaskTitleMobile(*_inner));
    }
    layout->addSpacing(24);
    layout->addWidget(new JournalPageViewHeader(*_journal));
    layout->addWidget(new AdditionalListHeader(*_journal));
    _body = new QStackedLayout;
    // The placeholder goes in first and so has index 0; the page view, added later, gets index 1.
    // `showBody()` relies on this order.
    _body->addWidget(buildSkeletonTasks(this));
    layout->addLayout(_body, 1);
    // Reading the flag is what ties the effect to it; the value itself is dropped, because
    // `showBody()` reads it again when the scheduled call runs.
    _effect = std::make_unique<Effect>(this, [this] {
        if (_inner)
            (void)_inner->isIndicatorsLoading.value();
        _showBody.schedule();
    });
}

void JournalTabLayout::showBody()
{
    const bool loading = !_inner || _inner->isIndicatorsLoading.value();
    // The view is made once. A later reload covers it with the placeholder and then shows the same
    // view again, so what its widgets hold is kept.
    if (!loading && !_pageView && _journal && _inner) {
        _pageView = new JournalPageView(*_journal, *_inner, _wide);
        _body->addWidget(_pageView);
    }
    // A missing `_inner` counts as loading, so the placeholder stays in front.
    _body->setCurrentIndex(loading || !_pageView ? 0 : 1);
}

void JournalTabLayout::mousePressEvent(QMouseEvent *event)
{
    // A tap no control takes ends text editing.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
