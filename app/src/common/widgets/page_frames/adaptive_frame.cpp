#include "common/widgets/page_frames/adaptive_frame.h"

#include "common/widgets/page_frames/window_size_watcher.h"

#include <QBoxLayout>

AdaptiveFrame::AdaptiveFrame(QWidget *parent)
    : QWidget(parent)
{
    new WindowSizeWatcher(this, [this] { refreshPresentation(); });
}

void AdaptiveFrame::refreshPresentation()
{
    const int wanted = presentationFor();
    if (wanted != _presentation) {
        _presentation = wanted;
        present(wanted);
    }
    windowResized();
}

void AdaptiveFrame::moveContent(QWidget *content, QBoxLayout *layout, int stretch, Qt::Alignment alignment)
{
    QWidget *focused = content->window()->focusWidget();
    const bool hadFocus = focused && (focused == content || content->isAncestorOf(focused));
    layout->addWidget(content, stretch, alignment);
    // The layout would show the moved widget only on the next event-loop turn; the focus
    // can go back to it only once it is visible.
    content->show();
    if (hadFocus)
        focused->setFocus(Qt::OtherFocusReason);
}
