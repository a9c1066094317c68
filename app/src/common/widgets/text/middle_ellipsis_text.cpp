/*
 * Shortens a one-line text by trying ever shorter pairs of head and tail until one fits the width.
 * shownTextFor() trims the text, takes the side allowance off the width and hands the fitting test
 * to the truncation. The widget remembers the answer per width, so a new text or style must clear
 * it. Blank text or a width of 0 skips the truncation when painting.
 */
#include "common/widgets/text/middle_ellipsis_text.h"

#include "common/widgets/kit_text.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

const QString dots = QStringLiteral("...");
// Taken off the offered width and added in the size hint, so that a widget as wide as its hint
// shows the whole text.
constexpr qreal sideAllowance = 6;

} // namespace

MiddleEllipsisText::MiddleEllipsisText(const QString &text, const TextStyle &style, Qt::Alignment textAlign,
                                       QWidget *parent)
    : QWidget(parent)
    , _text(text)
    , _style(style)
    , _align(textAlign)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MiddleEllipsisText::setTextStyle(const TextStyle &style)
{
    _style = style;
    _shown.clear();
    updateGeometry();
    update();
}

void MiddleEllipsisText::setText(const QString &text)
{
    _text = text;
    _shown.clear();
    updateGeometry();
    update();
}

bool MiddleEllipsisText::_fits(const QString &text, const TextStyle &style, qreal width)
{
    // A text with a line break never fits, so the cut goes on until the break is gone: "ab\ncd"
    // becomes "ab...cd" when that is narrow enough.
    if (text.contains(QLatin1Char('\n')))
        return false;
    return KitText::width(style, text) <= width;
}

QString MiddleEllipsisText::_truncateMiddle(const QString &text, const Fits &fits)
{
    if (fits(text))
        return text;
    if (!fits(dots))
        return dots;
    const qsizetype length = text.size();
    // "abcdefgh" starts as 4 and 4, then tries "abc...efgh", "abc...fgh", "ab...fgh" and so on.
    // One character stays on each side; after that only the dots are left.
    qsizetype head = (length + 1) / 2;
    qsizetype tail = length - head;
    while (head > 1 || tail > 1) {
        if (head >= tail && head > 1)
            --head;
        else if (tail > 1)
            --tail;
        else
            --head;
        const QString candidate = text.left(head) + dots + text.right(tail);
        if (fits(candidate))
            return candidate;
    }
    return dots;
}

bool MiddleEllipsisText::usesEndEllipsis(const QString &text, std::optional<qreal> offeredWidth)
{
    return text.trimmed().isEmpty() || !offeredWidth || *offeredWidth <= 0;
}

QString MiddleEllipsisText::shownTextFor(const QString &text, const TextStyle &style, std::optional<qreal> offeredWidth)
{
    const QString trimmed = text.trimmed();
    if (usesEndEllipsis(text, offeredWidth))
        return trimmed;
    const qreal usable = std::max(0.0, *offeredWidth - sideAllowance);
    return _truncateMiddle(trimmed, [&](const QString &candidate) { return _fits(candidate, style, usable); });
}

QString MiddleEllipsisText::shownText() const
{
    return _shown.at(width(), [this](int asked) { return shownTextFor(_text, _style, asked); });
}

QSize MiddleEllipsisText::sizeHint() const
{
    // A text 80.4 px wide gives 86.4, rounded to 86, and 87 with the extra pixel; less the
    // allowance that leaves 81, enough for the whole text.
    return QSizeF(KitText::width(_style, _text.trimmed()) + sideAllowance, KitText::lineHeight(_style)).toSize() +
           QSize(1, 0);
}

QSize MiddleEllipsisText::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void MiddleEllipsisText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    const Qt::Alignment align = (_align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    if (usesEndEllipsis(_text, width())) {
        KitText::drawLine(painter, rect(), _style, _text.trimmed(), align);
        return;
    }
    painter.setFont(_style.font());
    painter.setPen(_style.color);
    painter.drawText(QRectF(rect()), int(align | Qt::TextSingleLine), shownText());
}
