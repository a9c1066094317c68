/*
 * Configures the shared icon button for the video controls. The play and seek buttons adjust how
 * the base class paints: one swaps and shifts its icon, the other adds a background while
 * highlighted and a number over the arrow. The overlay buttons instead manage their position, by
 * watching the parent's resize events and moving themselves to a corner.
 */
#include "common/widgets/video/video_buttons.h"

#include "common/widgets/kit_text.h"

#include <QEvent>
#include <QPainter>

// The icon and the space on both sides fill the box, 23 + 2 × 13.5 = 50, and a radius of half the
// size makes it a circle. The base always starts with the play icon; setPlaying then puts in the
// right one.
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
    // Saving and restoring keeps the shift from affecting anything painted later with the same
    // painter.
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
    // Starts from the base look and replaces only the background, so the rest stays as the base
    // decides.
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

CornerOverlayButton::CornerOverlayButton(std::function<void()> onTap, KitIcon icon, Box box, Edge edge,
                                         QPoint distance, QWidget *parent)
    : IconBoxButton(std::move(onTap), std::move(icon), box, parent)
    , _edge(edge)
    , _distance(distance)
{
    // A child gets no event of its own when its parent is resized, so the parent's events are
    // watched.
    if (parent)
        parent->installEventFilter(this);
    place();
}

bool CornerOverlayButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // The resize is only observed and goes on to the parent as usual.
    return IconBoxButton::eventFilter(watched, event);
}

void CornerOverlayButton::place()
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    // In a parent of 800 × 450, the 48 px close button lands at x = 800 − 16 − 48 = 736, y = 40,
    // and the 28 px full-screen button at x = 760, y = 450 − 12 − 28 = 410.
    const int y = _edge == Edge::Top ? _distance.y() : parent->height() - _distance.y() - height();
    move(parent->width() - _distance.x() - width(), y);
}

CloseButtonOverlay::CloseButtonOverlay(std::function<void()> onPressed, QWidget *parent)
    : CornerOverlayButton(std::move(onPressed), KitIcon{KitIcons::close, Qt::white},
                          {.size = 48, .fill = Qt::transparent, .radius = 24, .innerSpace = 16, .iconSize = 16},
                          Edge::Top, QPoint(16, 40), parent)
{
}

FullScreenButtonOverlay::FullScreenButtonOverlay(std::function<void()> onTap, QColor iconColor, QWidget *parent)
    : CornerOverlayButton(std::move(onTap), KitIcon{KitIcons::fullscreen, iconColor},
                          {.size = 28, .fill = Qt::transparent, .radius = 4, .innerSpace = 0, .iconSize = 28},
                          Edge::Bottom, QPoint(12, 12), parent)
{
}
