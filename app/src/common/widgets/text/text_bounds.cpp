#include "common/widgets/text/text_bounds.h"

#include <QFontMetricsF>
#include <QTextOption>
#include <QtMath>

#include <limits>

namespace {

// What the painter's text formatting lays a text out in when it does not wrap.
constexpr qreal unwrappedLineWidth = 0x01000000;

} // namespace

TextBounds::TextBounds(const QString &text, const QFont &font)
    : _font(font)
    , _layout(std::make_unique<QTextLayout>(text, font))
{
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    _layout->setTextOption(option);
}

bool TextBounds::serves(const QString &text, int flags)
{
    constexpr int unserved = Qt::AlignJustify | Qt::TextWrapAnywhere | Qt::TextJustificationForced
                             | Qt::TextForceRightToLeft | Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextDontClip
                             | Qt::TextSingleLine;
    if (flags & unserved)
        return false;
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'&' || c == QChar(ushort(0x9c)))
            return false;
    }
    return true;
}

TextBounds::Lines TextBounds::layOut(qreal lineWidth) const
{
    // The lines as the painter's text formatting stacks them: each one put on a whole pixel,
    // the font's leading between them.
    Lines lines;
    const qreal leading = QFontMetricsF(_font).leading();
    lines.height = -leading;
    _layout->beginLayout();
    for (QTextLine line = _layout->createLine(); line.isValid(); line = _layout->createLine()) {
        line.setLineWidth(lineWidth);
        lines.height = qCeil(lines.height + leading);
        line.setPosition(QPointF(0, lines.height));
        lines.height += line.ascent() + line.descent();
        lines.width = qMax(lines.width, line.naturalTextWidth());
    }
    _layout->endLayout();
    return lines;
}

const TextBounds::Lines &TextBounds::oneLine() const
{
    if (!_oneLine) {
        _oneLine = layOut(unwrappedLineWidth);
        // A line breaks only where the next word with the space before it and the overhang of
        // its last glyph no longer fits; two line heights more than the text's width leave room
        // for both. Trailing spaces are left to the layout itself.
        const QString &text = _layout->text();
        const bool trailingSpace = !text.isEmpty() && text.back().isSpace();
        _oneLineFrom = trailingSpace ? std::numeric_limits<qreal>::max()
                                     : _oneLine->width + 2 * QFontMetricsF(_font).height();
    }
    return *_oneLine;
}

QRect TextBounds::boundingRect(int width, int height, int flags) const
{
    Lines lines;
    if (_layout->text().isEmpty()) {
        lines.height = QFontMetricsF(_font).height();
    } else if (!(flags & Qt::TextWordWrap)) {
        lines = oneLine();
    } else {
        const qreal lineWidth = qMax<qreal>(0, width);
        lines = oneLine();
        if (lineWidth < _oneLineFrom)
            lines = layOut(lineWidth);
    }
    qreal x = 0;
    qreal y = 0;
    if (flags & Qt::AlignRight)
        x = width - lines.width;
    else if (flags & Qt::AlignHCenter)
        x = (width - lines.width) / 2;
    if (flags & Qt::AlignBottom)
        y = height - lines.height;
    else if (flags & Qt::AlignVCenter)
        y = (height - lines.height) / 2;
    return QRectF(x, y, lines.width, lines.height).toAlignedRect();
}
