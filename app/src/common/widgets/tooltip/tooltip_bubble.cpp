/*
 * Measures, paints and places tooltip bubbles, and keeps at most one open per ShownTooltip. Both
 * ways of showing wrap their geometry in a placement function and pass it to showPlaced(), which
 * moves the present bubble or opens a new overlay entry. The entry calls that stored function
 * whenever it needs its rectangle.
 */
#include "common/widgets/tooltip/tooltip_bubble.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr qreal padding = 8;
// The space a bubble keeps from the window's edges.
constexpr int edgeMargin = 8;

int clampedOrLow(int value, int low, int high)
{
    // An area too small for the bubble keeps it at the low edge.
    return high < low ? low : std::clamp(value, low, high);
}

} // namespace

// Draws with the painter's current pen and brush. The pointer fills the top 13 px with its tip at
// (0, 0), so a size of 200 x 63 leaves a box 50 high.
void paintGuideBubble(QPainter &painter, QSizeF size, qreal radius)
{
    QPainterPath pointer;
    pointer.moveTo(0, 13);
    pointer.lineTo(0, 0);
    pointer.lineTo(24, 13);
    pointer.closeSubpath();
    painter.drawPath(pointer);
    QPainterPath box;
    box.addRoundedRect(QRectF(0, 13, size.width(), size.height() - 13), radius, radius);
    // Squares the top left corner under the pointer; simplified() merges the two shapes so that no
    // inner outline is drawn.
    box.addRect(QRectF(0, 13, radius, radius));
    painter.drawPath(box.simplified());
}

QRect tooltipRectBeside(const QRect &child, QSize bubble, const QRect &area, qreal gap, bool preferBelow)
{
    const int offset = qRound(gap);
    const int below = child.y() + child.height() + offset;
    const int above = child.y() - offset - bubble.height();
    const bool fitsBelow = below + bubble.height() <= area.y() + area.height() - edgeMargin;
    const bool fitsAbove = above >= area.y() + edgeMargin;
    // The other side is used only if the preferred one lacks room and it has enough; if neither
    // fits, the preferred side stays and is clamped. Child at y = 560, 30 high, gap 4, bubble 40,
    // area 600: below would end at 634, past 592, so it goes above at 516.
    const bool placeBelow = preferBelow ? fitsBelow || !fitsAbove : !fitsAbove && fitsBelow;
    const int top = clampedOrLow(placeBelow ? below : above, area.y() + edgeMargin,
                                 area.y() + area.height() - edgeMargin - bubble.height());
    const int left = clampedOrLow(child.x() + (child.width() - bubble.width()) / 2, area.x() + edgeMargin,
                                  area.x() + area.width() - edgeMargin - bubble.width());
    return QRect(QPoint(left, top), bubble);
}

TooltipBubble::TooltipBubble(const QString &message, const TextStyle &style, QWidget *parent)
    : QWidget(parent)
    , _message(message)
    , _style(style)
{
    setObjectName(QStringLiteral("tooltipBubble"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The size of the text alone, wrapped at maxWidth less the padding; the height of 100000 is there
// so as not to limit it.
QSizeF TooltipBubble::measure(const QString &message, const TextStyle &style)
{
    const QFontMetricsF metrics(style.font());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, maxWidth - 2 * padding, 100000),
                                               int(Qt::AlignLeft | Qt::TextWordWrap), message);
    return bounds.size();
}

QSize TooltipBubble::sizeHint() const
{
    const QSizeF text = measure(_message, _style);
    // toSize() rounds to nearest and may lose a fraction the text needs: 66.4 becomes 66, and the
    // extra pixel makes it 67.
    return QSizeF(std::min(maxWidth, text.width() + 2 * padding), text.height() + 2 * padding).toSize() + QSize(1, 1);
}

void TooltipBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(shape, KitColors::inactive);
    painter.setPen(QPen(KitColors::border, 1));
    painter.drawPath(shape);
    painter.setFont(_style.font());
    painter.setPen(_style.color);
    painter.drawText(QRectF(rect()).adjusted(padding, padding, -padding, -padding),
                     int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), _message);
}

ShownTooltip::~ShownTooltip()
{
    // The entry's placement captures this object, so the entry is closed before the object goes.
    hide();
}

void ShownTooltip::show(const QString &message, const TextStyle &style, QPoint topLeft)
{
    showPlaced(message, style, [topLeft](const QRect &area, QSize bubble) {
        // The corner is taken as given, so the caller keeps it inside the window; only the size is
        // limited.
        return QRect(topLeft, bubble.boundedTo(area.size()));
    });
}

void ShownTooltip::showBeside(const QString &message, const TextStyle &style, const QRect &child, qreal gap,
                              bool preferBelow)
{
    showPlaced(message, style, [child, gap, preferBelow](const QRect &area, QSize bubble) {
        return tooltipRectBeside(child, bubble.boundedTo(area.size()), area, gap, preferBelow);
    });
}

void ShownTooltip::showBeside(const QString &message, const TextStyle &style, const QWidget &child, qreal gap,
                              bool preferBelow)
{
    const QWidget *window = child.window();
    showBeside(message, style, QRect(child.mapTo(window, QPoint(0, 0)), child.size()), gap, preferBelow);
}

void ShownTooltip::showPlaced(const QString &message, const TextStyle &style, Placement place)
{
    _place = std::move(place);
    if (_entry) {
        // The same message keeps its bubble and only moves it, which avoids reopening at every
        // pointer move. The style is not compared.
        if (auto *bubble = this->bubble(); bubble && bubble->message() == message) {
            QWidget *frame = bubble->parentWidget();
            if (frame && frame->parentWidget())
                frame->setGeometry(_place(frame->parentWidget()->rect(), bubble->sizeHint()));
            return;
        }
        hide();
    }
    Navigator *navigator = Navigator::instance();
    // With no navigator nothing opens, and isShown() stays false.
    if (!navigator)
        return;
    OverlayOptions options{.kind = OverlayKind::Entry, .modal = false};
    // Reads _place when called, so a later layout uses the newest placement.
    options.placement = [this](const QRect &area, const QWidget &content) { return _place(area, content.sizeHint()); };
    _entry = navigator->overlay().show([&] { return new TooltipBubble(message, style); }, std::move(options));
    // The frame around the bubble must let the mouse through as well, or it could take the hover
    // from the child and so hide the tooltip.
    if (_entry && _entry->content() && _entry->content()->parentWidget())
        _entry->content()->parentWidget()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShownTooltip::hide()
{
    if (_entry)
        _entry->close();
    _entry = nullptr;
}

bool ShownTooltip::isShown() const
{
    // The entry may have been closed from elsewhere, so holding one is not enough.
    return _entry && !_entry->isClosed();
}

TooltipBubble *ShownTooltip::bubble() const
{
    return _entry ? qobject_cast<TooltipBubble *>(_entry->content()) : nullptr;
}
