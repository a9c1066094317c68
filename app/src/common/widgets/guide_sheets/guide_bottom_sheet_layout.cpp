/*
 * Shows one header and one video preview in either a wide column or a scrolling narrow panel. The
 * constructor builds both containers, and present moves the two shared widgets into the one that
 * fits and hides the other. The size check runs at construction, on each show and whenever the
 * watched window is resized. That window is looked up on show, because the widget may by then sit
 * in a different one.
 */
#include "common/widgets/guide_sheets/guide_bottom_sheet_layout.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/containers/filled_panel.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/video/video_player_guides.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {


} // namespace

GuideBottomSheetLayout::GuideBottomSheetLayout(QString videoUrl, QString fallbackVideoUrl, QString previewAsset,
                                               QWidget *header, QWidget *dragHandle, QWidget *parent)
    : QWidget(parent)
    , _header(header)
    , _dragHandle(dragHandle)
    , _video(new VideoPlayerGuides(std::move(videoUrl), std::move(fallbackVideoUrl), std::move(previewAsset)))
    , _outer(new QVBoxLayout(this))
    , _wideColumn(new QWidget)
    // The narrow presentation's light panel with rounded top corners.
    , _narrowPanel(new FilledPanel(KitColors::page, 10, FilledPanel::Corners::top))
    , _scroll(new QScrollArea)
    , _scrollContent(new QWidget)
{
    _outer->setContentsMargins(0, 0, 0, 0);
    _outer->setSpacing(0);
    if (_dragHandle)
        _outer->addWidget(_dragHandle);
    _outer->addWidget(_wideColumn);
    // The stretch gives the narrow panel the height left under the drag handle.
    _outer->addWidget(_narrowPanel, 1);

    auto *wide = new QVBoxLayout(_wideColumn);
    wide->setContentsMargins(0, 0, 0, 0);
    wide->setSpacing(0);

    auto *panel = new QVBoxLayout(_narrowPanel);
    panel->setContentsMargins(0, 24, 0, 0);
    panel->setSpacing(0);
    panel->addWidget(_scroll);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An unfilled viewport lets the panel's own colour and rounded corners show.
    _scroll->viewport()->setAutoFillBackground(false);
    _scroll->setWidget(_scrollContent);
    _scrollContent->setAutoFillBackground(false); // the panel shows through (setWidget turned it on)
    auto *content = new QVBoxLayout(_scrollContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);

    // This must come after both inner layouts are set, because present fetches them from their
    // containers.
    present(CustomSizeSelection::isMoreThen550(this));
}

void GuideBottomSheetLayout::present(bool wide)
{
    // Resizes that stay in the same form cost no rebuild. _presented lets the first call through
    // even when `wide` equals the initial _wide.
    if (_presented && wide == _wide)
        return;
    _presented = true;
    _wide = wide;
    // The cast relies on the constructor giving both containers a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>((wide ? _wideColumn : _scrollContent)->layout());
    auto *other = static_cast<QVBoxLayout *>((wide ? _scrollContent : _wideColumn)->layout());
    // Take the header and the preview out of the other presentation, then drop its gaps.
    if (_header)
        other->removeWidget(_header);
    other->removeWidget(_video);
    // Deleting a layout item leaves its widget alive. In the narrow form the preview sits in a
    // nested row, which is deleted here along with the spacings and the stretch.
    while (QLayoutItem *item = other->takeAt(0))
        delete item;

    if (wide) {
        if (_header)
            column->addWidget(_header);
        column->addSpacing(24);
        column->addWidget(_video, 0, Qt::AlignLeft);
        column->addStretch(1);
    } else {
        if (_header)
            column->addWidget(_header);
        column->addSpacing(18);
        auto *videoRow = new QHBoxLayout;
        videoRow->setContentsMargins(20, 0, 20, 0);
        videoRow->addWidget(_video, 0, Qt::AlignLeft);
        videoRow->addStretch(1);
        column->addLayout(videoRow);
        column->addSpacing(32);
        column->addStretch(1);
    }
    // Moving a widget to a new parent hides it, so both are shown again. This comes after they are
    // placed, since showing a widget without a parent would open it as a window.
    if (_header)
        _header->show();
    _video->show();
    if (_dragHandle)
        _dragHandle->setVisible(!wide);
    _wideColumn->setVisible(wide);
    _narrowPanel->setVisible(!wide);
}

void GuideBottomSheetLayout::showEvent(QShowEvent *)
{
    QWidget *current = window();
    if (current != _watchedWindow) {
        // The filter is taken off the former window first, so that its resizes no longer switch
        // the form here.
        if (_watchedWindow)
            _watchedWindow->removeEventFilter(this);
        _watchedWindow = current;
        if (_watchedWindow != this)
            _watchedWindow->installEventFilter(this);
    }
    present(CustomSizeSelection::isMoreThen550(this));
}

bool GuideBottomSheetLayout::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: the base class's result is passed on, so the window still
    // handles its own resize.
    if (watched == _watchedWindow && event->type() == QEvent::Resize)
        present(CustomSizeSelection::isMoreThen550(this));
    return QWidget::eventFilter(watched, event);
}
