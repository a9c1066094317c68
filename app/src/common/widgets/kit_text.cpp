/*
 * Measures and paints single lines of text. Both sides take their font from the same TextStyle, so
 * a measured width holds for the painted line. Drawing with elision cuts the text first and then
 * goes through the plain drawing function.
 */
#include "common/widgets/kit_text.h"

#include <QFontMetricsF>
#include <QPainter>

namespace KitText {

TextStyle style(const QColor &color, double size, int weight, std::optional<double> lineHeight)
{
    return TextStyle::of(color, size, weight, lineHeight);
}

QFontMetricsF metrics(const TextStyle &style)
{
    return QFontMetricsF(style.font());
}

qreal lineHeight(const TextStyle &style)
{
    // The style's line height is a factor, not pixels: 1.5 at size 20 gives 30.
    if (style.lineHeight)
        return *style.lineHeight * style.fontSize;
    return metrics(style).height();
}

qreal width(const TextStyle &style, const QString &text)
{
    return metrics(style).horizontalAdvance(text);
}

void drawLine(QPainter &painter, const QRectF &box, const TextStyle &style, const QString &text,
              Qt::Alignment alignment)
{
    drawFittingLine(painter, box, style, elidedLine(style, text, box.width()), alignment);
}

QString elidedLine(const TextStyle &style, const QString &text, qreal width)
{
    return metrics(style).elidedText(text, Qt::ElideRight, width);
}

void drawFittingLine(QPainter &painter, const QRectF &box, const TextStyle &style, const QString &text,
                     Qt::Alignment alignment)
{
    // Saved and restored so that the caller's own font and pen survive the call.
    painter.save();
    painter.setFont(style.font());
    painter.setPen(style.color);
    painter.drawText(box, int(alignment | Qt::TextSingleLine), text);
    painter.restore();
}

} // namespace KitText
