/*
 * Wraps a child in a layout without margins, so entering the wrapper means entering the child.
 * Hover arrives through the wrapper's own enter and leave events, moves and presses through a
 * filter on the child, and showTooltipAt() then places the text at the pointer or beside the
 * child. The overflow variant measures its message at each resize and moves the child into or out
 * of such a wrapper.
 */
#include "common/widgets/tooltip/registry_styled_tooltip.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/clamped_text.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

RegistryStyledTooltip::RegistryStyledTooltip(QWidget *child, RegistryTooltipOptions options, QWidget *parent)
    : QWidget(parent)
    , _child(child)
    , _options(std::move(options))
    , _message(_options.message.trimmed())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    setMouseTracking(true);
    // Without tracking, the child gets moves only while a button is held, and the tooltip could
    // not follow the pointer.
    child->setMouseTracking(true);
    child->installEventFilter(this);
}

// wordsPerLine must be at least 1, as it is a divisor; formatMessage() returns early below that.
// With 2, "a b c d e" becomes "a b", "c d" and "e" on three lines. Spaces are counted, not words,
// so a double space counts twice.
QString RegistryStyledTooltip::breakEvery(const QString &text, int wordsPerLine)
{
    QString out;
    out.reserve(text.size());
    int spaces = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('\n')) {
            out += c;
            spaces = 0;
        } else if (c == QLatin1Char(' ')) {
            ++spaces;
            out += spaces % wordsPerLine == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
        } else {
            out += c; // a surrogate pair is copied unit by unit, unchanged
        }
    }
    return out;
}

QString RegistryStyledTooltip::formatMessage(const QString &message, int wordsPerLine)
{
    const QString trimmed = message.trimmed();
    if (wordsPerLine < 1)
        return trimmed;
    return breakEvery(trimmed, wordsPerLine);
}

QString RegistryStyledTooltip::tooltipText() const
{
    return formatMessage(_message, _options.wordsPerLine);
}

// Works in window coordinates. The 16 added to each side of the text is the bubble's padding of 8
// at both ends.
QRect RegistryStyledTooltip::cursorTooltipRect(QPoint pointer, QSize window, QSizeF text, qreal verticalOffset)
{
    const qreal w = std::min(TooltipBubble::maxWidth, text.width() + 16);
    const qreal h = text.height() + 16;
    const qreal o = verticalOffset == 0 ? 18 : verticalOffset;
    qreal left = 8;
    // Tested first because std::clamp needs low <= high; a window too narrow leaves the bubble at
    // 8. A bubble 100 wide in a window of 800 stops at 692.
    if (window.width() - w - 8 > 8)
        left = std::clamp<qreal>(pointer.x() + 12, 8, window.width() - w - 8);
    qreal top = pointer.y() + o;
    // Flips above the pointer when the bottom margin would be crossed. With h = 30, a window 600
    // high and the pointer at y = 580, top would be 598, so it becomes 580 - 30 - 12 = 538.
    if (top + h > window.height() - 8)
        top = pointer.y() - h - 12;
    if (window.height() - h - 8 > 8)
        top = std::clamp<qreal>(top, 8, window.height() - h - 8);
    else
        top = 8;
    return QRectF(left, top, w, h).toRect();
}

void RegistryStyledTooltip::showTooltipAt(QPoint windowPosition)
{
    if (!hasTooltip())
        return;
    _pointer = windowPosition;
    const QString text = tooltipText();
    if (_options.followCursor) {
        // Only the corner of this box is used; the bubble takes its size from its own sizeHint().
        const QRect place = cursorTooltipRect(windowPosition, window()->size(), TooltipBubble::measure(text, _options.textStyle),
                                              _options.verticalOffset);
        _shown.show(text, _options.textStyle, place.topLeft());
        return;
    }
    _shown.showBeside(text, _options.textStyle, *_child, _options.verticalOffset, _options.preferBelow);
}

void RegistryStyledTooltip::hideTooltip()
{
    _shown.hide();
}

void RegistryStyledTooltip::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    showTooltipAt(mapTo(window(), event->position().toPoint()));
}

void RegistryStyledTooltip::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hideTooltip();
}

bool RegistryStyledTooltip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _child && hasTooltip()) {
        switch (event->type()) {
        case QEvent::MouseMove:
            // Runs at every move; with an unchanged text ShownTooltip only moves the bubble it
            // has.
            if (_options.followCursor)
                showTooltipAt(_child->mapTo(window(), static_cast<QMouseEvent *>(event)->position().toPoint()));
            break;
        case QEvent::MouseButtonPress: {
            // Let the press through to the child in every case.
            const auto *press = static_cast<QMouseEvent *>(event);
            // The next move over the child shows it again.
            if (_options.followCursor)
                hideTooltip();
            else if (_options.triggerMode == TooltipTrigger::Tap)
                showTooltipAt(_child->mapTo(window(), press->position().toPoint()));
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

TextStyle overflowTooltipStyle()
{
    return KitText::style(KitColors::black, 10, 300);
}

} // namespace

OverflowRegistryStyledTooltip::OverflowRegistryStyledTooltip(QWidget *child, Options options, QWidget *parent)
    : QWidget(parent)
    , _child(child)
    , _options(std::move(options))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

bool OverflowRegistryStyledTooltip::needsTooltip(const Options &options, qreal offeredWidth)
{
    const QString message = options.message.trimmed();
    if (message.isEmpty())
        return false;
    // A given maxWidth replaces the offered width: 200 with 20 reserved measures the message in
    // 180.
    const qreal available = options.maxWidth.value_or(offeredWidth);
    // Without a usable width the answer is no tooltip, so nothing is laid out in an empty or
    // infinite space.
    if (!std::isfinite(available) || available <= 0)
        return false;
    const qreal rest = available - options.reservedWidth;
    if (rest <= 0)
        return false;
    return ClampedText::layout(message, options.measureStyle, rest, options.maxLines).exceeded;
}

bool OverflowRegistryStyledTooltip::hasTooltip() const
{
    return _tooltip != nullptr;
}

void OverflowRegistryStyledTooltip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

void OverflowRegistryStyledTooltip::rebuild()
{
    const bool wanted = needsTooltip(_options, width());
    // The widget tree is touched only when the answer changes, not at every resize.
    if (wanted == hasTooltip())
        return;
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    if (wanted) {
        // The new wrapper's layout takes the child over from this one.
        _tooltip = new RegistryStyledTooltip(_child, {.message = _options.message,
                                                      .wordsPerLine = _options.wordsPerLine,
                                                      .triggerMode = _options.triggerMode,
                                                      .verticalOffset = _options.verticalOffset,
                                                      .preferBelow = _options.preferBelow,
                                                      .textStyle = overflowTooltipStyle()});
        layout->addWidget(_tooltip);
    } else {
        // The child must leave the wrapper before the delete below, which would destroy it along
        // with the wrapper.
        _child->setParent(this);
        layout->addWidget(_child);
        // Changing the parent hides a widget, so it is shown again explicitly.
        _child->show();
        _child->removeEventFilter(_tooltip);
        delete _tooltip;
        _tooltip = nullptr;
    }
}
