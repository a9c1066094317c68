/*
 * Paints the controls over a guide video and turns mouse input into calls on them. The same
 * rectangles serve painting and hit testing, so what is drawn and what reacts stay together. A
 * press remembers the part under it, moves matter only for the progress bar, and the release
 * carries out the remembered part's action. Changes in the player, in controlsVisible and in
 * isInitialized trigger a repaint.
 */
#include "wizard/video_guide/video_guide_controls_view.h"

#include "common/widgets/kit_colors.h"
#include "wizard/video_guide/guide_video_player.h"
#include "wizard/video_guide/video_guide_controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Minutes and seconds of at least two digits: 75,000 ms gives "01:15" and an hour "60:00", as
// there is no hours field. Negative times read as "00:00".
QString clockText(std::chrono::milliseconds time)
{
    const auto seconds = std::max<long long>(0, time.count() / 1000);
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void drawTriangle(QPainter &painter, const QRectF &box, bool pointsRight)
{
    QPainterPath path;
    if (pointsRight) {
        path.moveTo(box.left(), box.top());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.left(), box.bottom());
    } else {
        path.moveTo(box.right(), box.top());
        path.lineTo(box.left(), box.center().y());
        path.lineTo(box.right(), box.bottom());
    }
    path.closeSubpath();
    painter.fillPath(path, Qt::white);
}

} // namespace

VideoGuideControlsView::VideoGuideControlsView(VideoGuideControls &controls, GuideVideoPlayer &player,
                                               std::function<void()> onCorner, bool cornerExits, QWidget *parent)
    : QWidget(parent)
    , _controls(controls)
    , _player(player)
    , _onCorner(std::move(onCorner))
    , _cornerExits(cornerExits)
{
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&player, &GuideVideoPlayer::changed, this, qOverload<>(&QWidget::update));
    // Both notifiers are kept as members, since a QPropertyNotifier ends its subscription when it
    // is destroyed.
    _visibility = _controls.controlsVisible.addNotifier([this] { update(); });
    _initialized = _controls.isInitialized.addNotifier([this] { update(); });
}

// Until the video has loaded nothing is drawn and no part can be hit, even though controlsVisible
// starts out true.
bool VideoGuideControlsView::showsControls() const
{
    return _controls.controlsVisible.value() && _controls.isInitialized.value();
}

QRectF VideoGuideControlsView::buttonRect(int index) const
{
    const double size = index == 1 ? 56 : 44;
    // Index 0, 1, 2 puts the centres 76 left of the middle, on it and 76 right of it. With sizes
    // 44, 56 and 44 a gap of 26 remains between neighbours.
    const QPointF centre = rect().center() + QPointF((index - 1) * 76.0, 0);
    return {centre.x() - size / 2, centre.y() - size / 2, size, size};
}

QRectF VideoGuideControlsView::cornerRect() const
{
    return _cornerExits ? QRectF(width() - 16 - 36, 40, 36, 36) : QRectF(width() - 12 - 36, 12, 36, 36);
}

QRectF VideoGuideControlsView::progressRect() const
{
    return {16, height() - 34.0, width() - 32.0, 24};
}

// With hidden controls each position is Part::none, so a click where a button would be only brings
// the controls back. In a small view the rectangles may overlap; the first match wins, buttons
// before the bar.
VideoGuideControlsView::Part VideoGuideControlsView::partAt(const QPointF &position) const
{
    if (!showsControls())
        return Part::none;
    if (buttonRect(0).contains(position))
        return Part::seekBack;
    if (buttonRect(1).contains(position))
        return Part::playPause;
    if (buttonRect(2).contains(position))
        return Part::seekForward;
    if (cornerRect().contains(position))
        return Part::corner;
    if (progressRect().contains(position))
        return Part::progress;
    return Part::none;
}

void VideoGuideControlsView::paintEvent(QPaintEvent *)
{
    if (!showsControls())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor disc(0, 0, 0, 110);
    for (int i = 0; i < 3; ++i) {
        const QRectF box = buttonRect(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(box);
        // Slightly more is cut off on the left than on the right, which moves the play triangle a
        // little to the right in its disc.
        const QRectF inner = box.adjusted(box.width() * 0.32, box.height() * 0.3, -box.width() * 0.3, -box.height() * 0.3);
        if (i == 1) {
            if (_player.isPlaying()) {
                const double bar = inner.width() / 3;
                painter.fillRect(QRectF(inner.left(), inner.top(), bar, inner.height()), Qt::white);
                painter.fillRect(QRectF(inner.right() - bar, inner.top(), bar, inner.height()), Qt::white);
            } else {
                drawTriangle(painter, inner, true);
            }
        } else {
            painter.setPen(Qt::white);
            painter.drawText(box, Qt::AlignCenter, QStringLiteral("10"));
            // A small arrow at the outer edge of the disc, pointing left for back seek and right
            // for forward seek.
            drawTriangle(painter, QRectF(i == 0 ? box.left() + 4 : box.right() - 10, box.center().y() - 4, 6, 8), i == 2);
        }
    }
    const QRectF corner = cornerRect();
    painter.setPen(QPen(Qt::white, 2.5));
    painter.setBrush(Qt::NoBrush);
    const QRectF c = corner.adjusted(9, 9, -9, -9);
    const double l = c.width() / 3;
    // Draws an angle at p; the signs of dx and dy choose the directions of its two arms, each a
    // third of the icon long.
    const auto cornerLines = [&](QPointF p, double dx, double dy) {
        painter.drawLine(p, p + QPointF(dx * l, 0));
        painter.drawLine(p, p + QPointF(0, dy * l));
    };
    // For exit the two angles sit near the middle with their arms outwards; for full page they sit
    // in the outer corners with their arms inwards.
    if (_cornerExits) {
        cornerLines(c.center() + QPointF(-3, -3), -1, -1);
        cornerLines(c.center() + QPointF(3, 3), 1, 1);
    } else {
        cornerLines(c.topLeft(), 1, 1);
        cornerLines(c.bottomRight(), -1, -1);
    }
    const QRectF bar = progressRect();
    // At least 1, so an unknown duration of 0 does not divide by zero.
    const double duration = double(std::max<long long>(1, _player.duration().count()));
    const double share = std::clamp(double(_player.position().count()) / duration, 0.0, 1.0);
    // The 48 left free at each end holds the time texts, which are 46 wide. seekToBar uses the
    // same 48 and 96, and the two must change together or the filled part no longer ends under the
    // pointer.
    const QRectF track(bar.left() + 48, bar.center().y() - 2, bar.width() - 96, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.drawRoundedRect(track, 2, 2);
    painter.setBrush(KitColors::purple);
    painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * share, track.height()), 2, 2);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(bar.left(), bar.top(), 46, bar.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     clockText(_player.position()));
    painter.drawText(QRectF(bar.right() - 46, bar.top(), 46, bar.height()), Qt::AlignRight | Qt::AlignVCenter,
                     clockText(_player.duration()));
}

void VideoGuideControlsView::seekToBar(double x)
{
    const QRectF bar = progressRect();
    const QRectF track(bar.left() + 48, bar.top(), bar.width() - 96, bar.height());
    // In a view 460 wide the track runs from 64 for 332, so x = 230 gives 0.5, or 30 s of a 60 s
    // video. Positions over the time texts or beyond the view clamp to the start or end.
    const double share = std::clamp((x - track.left()) / std::max(1.0, track.width()), 0.0, 1.0);
    _player.seekTo(std::chrono::milliseconds(qint64(share * double(_player.duration().count()))));
}

void VideoGuideControlsView::mousePressEvent(QMouseEvent *event)
{
    _pressed = partAt(event->position());
    if (_pressed == Part::progress) {
        // Comes before the seek so that the hide timer is already stopped while the bar is held.
        _controls.onScrubbingChanged(true);
        seekToBar(event->position().x());
    }
    event->accept();
}

void VideoGuideControlsView::mouseMoveEvent(QMouseEvent *event)
{
    if (_pressed == Part::progress)
        seekToBar(event->position().x());
}

void VideoGuideControlsView::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before the action runs, so the press is used once. The action belongs to the part
    // pressed, wherever the pointer has moved since.
    const Part pressed = std::exchange(_pressed, Part::none);
    switch (pressed) {
    case Part::progress: _controls.onScrubbingChanged(false); break;
    case Part::seekBack: _controls.seekBy(-VideoGuideControls::seekStep); break;
    case Part::seekForward: _controls.seekBy(VideoGuideControls::seekStep); break;
    case Part::playPause: _controls.togglePlayPause(); break;
    case Part::corner:
        if (_onCorner)
            _onCorner();
        break;
    case Part::none:
        // A press on the bare picture that is released outside the view changes nothing.
        if (rect().contains(event->position().toPoint()))
            _controls.toggleControlsVisibility();
        break;
    }
    update();
}
