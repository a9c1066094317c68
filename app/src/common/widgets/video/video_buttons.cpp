#include "common/widgets/video/video_buttons.h"

#include "common/widgets/kit_text.h"

#include <QEvent>
#include <QPainter>

PlayPauseButton::PlayPauseButton(bool isPlaying, std::function<void()> onTap, QColor backgroundColor, QWidget *parent)
    : IconBoxButton(std::move(onTap), KitIcon{KitIcons::play, Qt::white},
                    {.size = 50, .fill = backgroundColor, .radius = 25, .innerSpace = 13.5, .iconSize = 23}, parent)
    , _isPlaying(isPlaying)
{
    setPlaying(isPlaying);
}

void PlayPauseButton::setPlaying(bool isPlaying)
{
    _isPlaying = isPlaying;
    setIcon(KitIcon{isPlaying ? KitIcons::pause : KitIcons::play, Qt::white});
}

void PlayPauseButton::paintContent(QPainter &painter, const QRectF &contentRect)
{
    // The triangle's weight sits left of its box: one pixel to the right looks centred.
    if (_isPlaying) {
        IconBoxButton::paintContent(painter, contentRect);
        return;
    }
    painter.save();
    painter.translate(1, 0);
    IconBoxButton::paintContent(painter, contentRect);
    painter.restore();
}

SeekButton::SeekButton(std::function<void()> onTap, bool isForward, QColor color, QWidget *parent)
    : IconBoxButton(std::move(onTap), KitIcon{isForward ? KitIcons::arrowClockwise : KitIcons::arrowCounterclockwise, color},
                    {.size = 40, .fill = Qt::transparent, .radius = 20, .innerSpace = 6, .iconSize = 28}, parent)
    , _isForward(isForward)
    , _color(color)
{
}

IconBoxButton::Look SeekButton::look() const
{
    Look look = IconBoxButton::look();
    look.background = isHighlighted() ? videoButtonShade : QColor(Qt::transparent);
    return look;
}

void SeekButton::paintContent(QPainter &painter, const QRectF &contentRect)
{
    IconBoxButton::paintContent(painter, contentRect);
    // The ten seconds, inside the circular arrow.
    KitText::drawLine(painter, iconRect().adjusted(0, 2, 0, 0), KitText::style(_color, 9, 500), QStringLiteral("10"));
}

CloseButtonOverlay::CloseButtonOverlay(std::function<void()> onPressed, QWidget *parent)
    : IconBoxButton(std::move(onPressed), KitIcon{KitIcons::close, Qt::white},
                    {.size = 48, .fill = Qt::transparent, .radius = 24, .innerSpace = 16, .iconSize = 16}, parent)
{
    if (parent)
        parent->installEventFilter(this);
    place();
}

bool CloseButtonOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return IconBoxButton::eventFilter(watched, event);
}

void CloseButtonOverlay::place()
{
    if (parentWidget())
        move(parentWidget()->width() - 16 - width(), 40);
}

FullScreenButtonOverlay::FullScreenButtonOverlay(std::function<void()> onTap, QColor iconColor, QWidget *parent)
    : IconBoxButton(std::move(onTap), KitIcon{KitIcons::fullscreen, iconColor},
                    {.size = 28, .fill = Qt::transparent, .radius = 4, .innerSpace = 0, .iconSize = 28}, parent)
{
    if (parent)
        parent->installEventFilter(this);
    place();
}

bool FullScreenButtonOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return IconBoxButton::eventFilter(watched, event);
}

void FullScreenButtonOverlay::place()
{
    if (parentWidget())
        move(parentWidget()->width() - 12 - width(), parentWidget()->height() - 12 - height());
}
