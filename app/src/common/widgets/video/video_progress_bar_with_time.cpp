/*
 * Draws a bar of buffered and played parts above two time labels, and turns mouse positions on it
 * into seeks. Playback state stays in the controller: refresh and paintEvent each read its value,
 * so the labels and the bar follow only when refresh is called. A press on the bar starts
 * scrubbing, moves seek while it lasts and a release ends it, with the callback told of each
 * change.
 */
#include "common/widgets/video/video_progress_bar_with_time.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int sideMargin = 20;
constexpr int bottomMargin = 40;
constexpr int barSlot = 8; // the bar grows from 6 to 8 while scrubbing; keep its slot fixed
constexpr int textGap = 4;

const QColor playedColor{0xFF323232u};
const QColor bufferedColor{0xFFF6F6F6u};
const QColor backgroundColor{0xFFDCDCDCu};

TextStyle timeStyle()
{
    return KitText::style(KitColors::secondaryText, 12, 300);
}

} // namespace

VideoProgressBarWithTime::VideoProgressBarWithTime(VideoPlayerController *controller,
                                                   std::function<void(bool)> onScrubbingChanged, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _onScrubbingChanged(std::move(onScrubbingChanged))
    , _position(new StyledLabel({}, timeStyle(), this))
    , _duration(new StyledLabel({}, timeStyle(), this))
{
    _duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The slot's full height is counted even though the bar is usually thinner, so scrubbing never
    // changes the widget's height. The text part must match the line height used in layoutTexts.
    const int height = barSlot + textGap + int(std::ceil(KitText::lineHeight(timeStyle()))) + bottomMargin;
    setFixedHeight(height);
    refresh();
}

QString VideoProgressBarWithTime::formatDuration(VideoPlayerValue::Duration duration)
{
    // Part seconds are cut off, not rounded: 59.9 seconds reads 00:59. With 3675 seconds, 61
    // minutes modulo 60 leaves 1 and the rest is 15, giving 01:15.
    const qint64 totalSeconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    const qint64 minutes = (totalSeconds / 60) % 60;
    const qint64 seconds = totalSeconds % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

void VideoProgressBarWithTime::setController(VideoPlayerController *controller)
{
    _controller = controller;
    refresh();
}

void VideoProgressBarWithTime::refresh()
{
    // The guarded pointer turns null when the controller is destroyed, so a default value is shown
    // then as well.
    const VideoPlayerValue value = _controller ? _controller->value() : VideoPlayerValue{};
    _position->setText(formatDuration(value.position));
    _duration->setText(formatDuration(value.duration));
    update();
}

QString VideoProgressBarWithTime::positionText() const
{
    return _position->text();
}

QString VideoProgressBarWithTime::durationText() const
{
    return _duration->text();
}

QRect VideoProgressBarWithTime::barRect() const
{
    const int barHeight = _isScrubbing ? 8 : 6;
    // At 6 high the bar starts at y 1, at 8 it starts at 0, so it grows evenly by a pixel above
    // and below.
    return QRect(sideMargin, (barSlot - barHeight) / 2, std::max(0, width() - 2 * sideMargin), barHeight);
}

void VideoProgressBarWithTime::layoutTexts()
{
    const int top = barSlot + textGap;
    const int lineHeight = int(std::ceil(KitText::lineHeight(timeStyle())));
    // Halving drops an odd pixel: at width 401 each label gets 180 of the 361, and one pixel stays
    // free at the right.
    const int half = std::max(0, width() - 2 * sideMargin) / 2;
    _position->setGeometry(sideMargin, top, half, lineHeight);
    _duration->setGeometry(sideMargin + half, top, half, lineHeight);
}

void VideoProgressBarWithTime::resizeEvent(QResizeEvent *)
{
    layoutTexts();
}

void VideoProgressBarWithTime::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Held as QRectF because the bottom of a QRect lies one pixel short of its real edge, which
    // would leave the fills below too low in height.
    const QRectF bar = barRect();
    QPainterPath clip;
    clip.addRoundedRect(bar, 10, 10);
    painter.setClipPath(clip);
    painter.fillRect(bar, backgroundColor);

    const VideoPlayerValue value = _controller ? _controller->value() : VideoPlayerValue{};
    const double duration = double(value.duration.count());
    // Without a duration there is nothing to divide by, so only the background is drawn.
    if (duration <= 0)
        return;
    // On a bar from 20 that is 300 wide, 30 of 120 seconds lands at 20 + 75 = 95. Times beyond the
    // duration stop at the bar's end.
    const auto xOf = [&](VideoPlayerValue::Duration at) {
        return bar.left() + bar.width() * std::clamp(double(at.count()) / duration, 0.0, 1.0);
    };
    for (const auto &[start, end] : value.buffered)
        painter.fillRect(QRectF(QPointF(xOf(start), bar.top()), QPointF(xOf(end), bar.bottom())), bufferedColor);
    // Painted last so that it covers the buffered ranges it overlaps.
    painter.fillRect(QRectF(bar.topLeft(), QPointF(xOf(value.position), bar.bottom())), playedColor);
}

void VideoProgressBarWithTime::seekToTapPosition(qreal x)
{
    if (!_controller)
        return;
    const QRect bar = barRect();
    if (bar.width() <= 0)
        return;
    // The reverse of xOf in paintEvent: x 95 gives 75 / 300 = 0.25 of the duration. A drag past
    // either end seeks to the start or the end.
    const double fraction = std::clamp((x - bar.left()) / double(bar.width()), 0.0, 1.0);
    const auto duration = _controller->value().duration;
    _controller->seekTo(VideoPlayerValue::Duration(qRound64(double(duration.count()) * fraction)));
}

void VideoProgressBarWithTime::setScrubbing(bool scrubbing)
{
    // Keeps the callback to real changes; the release after a press that never began scrubbing
    // passes through here silently.
    if (scrubbing == _isScrubbing)
        return;
    _isScrubbing = scrubbing;
    update();
    if (_onScrubbingChanged)
        _onScrubbingChanged(scrubbing);
}

void VideoProgressBarWithTime::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Presses below y 12, on the times or the bottom margin, are accepted but start nothing.
    if (event->button() != Qt::LeftButton || event->position().y() > barSlot + textGap)
        return;
    // Set before seeking, so the callback hears of scrubbing before the first seekTo.
    setScrubbing(true);
    seekToTapPosition(event->position().x());
}

void VideoProgressBarWithTime::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (_isScrubbing)
        seekToTapPosition(event->position().x());
}

void VideoProgressBarWithTime::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    setScrubbing(false);
}
