/*
 * Lays out and paints a row made of an avatar and a name. The avatar is a child widget, while this
 * widget paints the name and the underline itself. The size hint, the name's box and the shortened
 * name all rest on the same gap and padding, so a change to one has to suit the others.
 */
#include "common/widgets/avatars/avatar_with_name.h"

#include "common/widgets/avatars/avatar_image.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

// `_options` is declared first and so filled first; the style and the avatar read the member, not
// the parameter it was moved from.
AvatarWithName::AvatarWithName(Options options, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
    , _style(_options.textStyle.value_or(KitText::style(KitColors::black, 14, 300)))
    , _avatar(new AvatarImage(_options.avatar, this))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize AvatarWithName::sizeHint() const
{
    const QSize avatar = _avatar->sizeHint();
    const qreal text = KitText::width(_style, _options.avatar.name);
    const qreal height = std::max<qreal>(avatar.height(), KitText::lineHeight(_style)) + 2 * verticalPadding();
    // Rounding up keeps a fractional text width from losing its last part and cutting the name.
    return QSize(avatar.width() + gap + int(std::ceil(text)), int(std::ceil(height)));
}

QSize AvatarWithName::minimumSizeHint() const
{
    // The name may shrink away completely; the avatar may not.
    return QSize(_avatar->sizeHint().width(), sizeHint().height());
}

QRectF AvatarWithName::nameBox() const
{
    const qreal left = _avatar->width() + gap;
    // The width stops at 0 when the row is narrower than the avatar and the gap.
    return QRectF(left, verticalPadding(), std::max<qreal>(0, width() - left), height() - 2 * verticalPadding());
}

QString AvatarWithName::shownName() const
{
    return KitText::metrics(_style).elidedText(_options.avatar.name, Qt::ElideRight, nameBox().width());
}

void AvatarWithName::resizeEvent(QResizeEvent *)
{
    _avatar->move(0, (height() - _avatar->height()) / 2);
}

void AvatarWithName::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KitText::drawLine(painter, nameBox(), _style, _options.avatar.name, Qt::AlignLeft | Qt::AlignVCenter);
    if (!_options.underlined)
        return;
    // Dashes of 5 every 8 along the full width, on the row's last pixel line.
    const qreal y = height() - 1;
    QPen pen(_options.underlineColor, 1);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!_options.dashed) {
        // With a height of 32, y is 31 and the line runs at 31.5, so a pen of width 1 covers
        // exactly the last pixel row.
        painter.drawLine(QPointF(0, y + 0.5), QPointF(width(), y + 0.5));
        return;
    }
    // `min` trims the last dash: a width of 20 gives 0–5, 8–13 and 16–20.
    for (int x = 0; x < width(); x += 8)
        painter.drawLine(QPointF(x, y + 0.5), QPointF(std::min(x + 5, width()), y + 0.5));
}
