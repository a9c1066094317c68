/*
 * Assembles a step page from smaller frames: an app bar, a scroll area with the content and an
 * optional bottom button go into one column, which a PageWrapper then shows plain or inside a
 * card. The parts react to the window's width on their own, so this class has no presentation
 * logic beyond the bottom box's side margins. The same onBack goes to the app bar's arrow and to
 * the card's back button, so both act alike.
 */
#include "common/widgets/page_frames/flow_page_frame.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/page_frames/window_size_watcher.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

FlowPageFrame *FlowPageFrame::fill(QWidget *page, QWidget *content, QWidget *bottom, FlowPageFrameOptions options)
{
    auto *frame = new FlowPageFrame(content, bottom, std::move(options));
    // The page must not have a layout yet, since a widget can hold one layout at a time.
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    return frame;
}

FlowPageFrame::FlowPageFrame(QWidget *content, QWidget *bottom, FlowPageFrameOptions options, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    AppBarFrame::Look look{.background = QColor(0xFFFDFDFDu), .onBack = options.onBack, .title = options.appBarTitle,
                           .centerTitle = true};
    layout->addWidget(new InnerAppBarWrapper(new AppBarFrame(look)));
    _scroll = new QScrollArea;
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    _scroll->setWidget(content);
    // Must follow setWidget, which turns the content's background filling on; otherwise the
    // content would cover the page colour or the card's white.
    content->setAutoFillBackground(false);
    layout->addWidget(_scroll, 1);
    if (bottom) {
        if (options.dividerAboveBottom)
            layout->addWidget(new CustomDividerBottomButton);
        auto *box = new QWidget;
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setSpacing(0);
        boxLayout->addWidget(new BottomContainer(bottom));
        // Passed to the watcher as its callback and also run once directly, so the margins are set
        // from the start.
        const auto follow = [box, boxLayout] {
            const int side = int(ScreenPadding::getCenteredPagePadding(*box));
            boxLayout->setContentsMargins(side, 0, side, 0);
        };
        new WindowSizeWatcher(box, follow);
        follow();
        layout->addWidget(box);
    }
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PageWrapper(column, PageWrapperOptions{.showBackButton = true,
                                                                .onBack = options.onBack,
                                                                .maxWidth = options.cardWidth,
                                                                .height = options.cardHeight}));
}

void FlowPageFrame::mousePressEvent(QMouseEvent *event)
{
    // Presses reach this handler when no child widget accepted them, so clicking into a field does
    // not clear its focus here.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

void FlowPageFrame::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), KitColors::page);
}
