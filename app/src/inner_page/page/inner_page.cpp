/*
 * Hosts one of two frames for the inner page and swaps them when the window crosses the wide
 * limit. The constructor and each resize go through chooseFrame(), which does nothing while the
 * kind of frame stays the same. The destructor clears what the page left in the controllers, which
 * are held through guarded pointers for that reason.
 */
#include "inner_page/page/inner_page.h"

#include "common/utils/custom_size_selection.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/inner_page_layout.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/web/inner_page_web.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_layer.h"

#include <QResizeEvent>
#include <QVBoxLayout>

InnerPage::InnerPage(InnerPageController &controller, InnerGrowingAreaPageController &growingArea, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _controllerGuard(&controller)
    , _growingArea(&growingArea)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    chooseFrame();
}

InnerPage::~InnerPage()
{
    // Leaving the page: the tasks' requests and caches go, and so do the snack bars.
    if (_controllerGuard)
        _controllerGuard->clearTaskRelatedCaches();
    // A controller that is closed but not yet deleted is left alone too.
    if (_growingArea && !_growingArea->isClosed()) {
        if (_growingArea->isErrorSnackBarVisible.value()) {
            _growingArea->dismissErrorSnackBar();
            if (Navigator *navigator = Navigator::instance())
                navigator->overlay().closeAllSnackBars();
        }
        if (!_wide)
            _growingArea->setIsPageVisible(false);
    }
}

void InnerPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    chooseFrame();
}

void InnerPage::chooseFrame()
{
    // A new frame needs a live growing area controller, so without one the current frame stays.
    if (!_growingArea)
        return;
    const bool wide = CustomSizeSelection::isMoreThen550(this);
    if (_frame && wide == _wide)
        return;
    _wide = wide;
    // Deletion waits for the event loop, so code of the old frame still on the stack can finish.
    // _frame is pointed at the new one at once.
    if (_frame)
        _frame->deleteLater();
    if (wide)
        _frame = new InnerPageWeb(_controller, *_growingArea, this);
    else
        _frame = new InnerPageLayout(_controller, *_growingArea, this);
    layout()->addWidget(_frame);
}
