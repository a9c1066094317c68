/*
 * Stacks a wizard step into one column: the app bar or a top gap, the scrolling content, an
 * optional divider and the bottom button, all set inside a PageWrapper that fills the frame. Being
 * on the root route decides both the top of the column and the wrapper's back button. The button
 * row goes through withPageSidePadding, whose margins follow the window size.
 */
#include "wizard/pages/wizard_step_frame.h"

#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/page_frames/window_size_watcher.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/kit_colors.h"
#include "platform/navigation/navigator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

WizardStepFrame::WizardStepFrame(QWidget *content, QWidget *bottomButton, WizardStepFrameOptions options,
                                 QWidget *parent)
    : QWidget(parent)
{
    // Without a navigator the step counts as not being on the root route, so it is built with the
    // app bar.
    const bool onRoot = options.rootRouteRule && Navigator::instance()
                        && Navigator::instance()->currentRoute() == RouteName::root;
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (onRoot) {
        layout->addSpacing(56);
    } else {
        layout->addWidget(new InnerAppBarWrapper(new CustomAppBar()));
    }
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // QScrollArea::setWidget turns the widget's background filling on, so this has to come after
    // it, or the content would paint over what lies behind.
    content->setAutoFillBackground(false);
    // Stretch 1 hands the spare height to the scroll area, which keeps the button at the bottom.
    layout->addWidget(scroll, 1);
    if (options.dividerAboveButton)
        layout->addWidget(new CustomDividerBottomButton);
    // The button keeps the side space of the step's fields, so their edges line up.
    layout->addWidget(withPageSidePadding(new BottomContainer(bottomButton)));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PageWrapper(column, PageWrapperOptions{.showBackButton = !onRoot,
                                                                .maxWidth = options.cardWidth,
                                                                .height = options.cardHeight}));
}

void WizardStepFrame::mousePressEvent(QMouseEvent *event)
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

void WizardStepFrame::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), KitColors::page);
}

QWidget *withPageSidePadding(QWidget *child)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setSpacing(0);
    layout->addWidget(child);
    // Holds the pointers by value because the watcher calls it after this function has returned.
    const auto follow = [box, layout] {
        const int side = int(ScreenPadding::getCenteredPagePadding(*box));
        layout->setContentsMargins(side, 0, side, 0);
    };
    new WindowSizeWatcher(box, follow);
    // Sets the margins at once, without waiting for the watcher's first call.
    follow();
    return box;
}
