/*
 * Sizes a box to one line of text, paints the text and its border, and runs an action on a
 * completed tap. The paddings and text style feed both sizeHint() and paintEvent(), so the two
 * must change together.
 */
#include "common/widgets/additional_containers/gray_bordered_text_container.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"

#include <QMouseEvent>
#include <QPainter>

GrayBorderedTextContainer::GrayBorderedTextContainer(Options options, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void GrayBorderedTextContainer::setText(const QString &text)
{
    _options.text = text;
    // The size policy is fixed, so without this the layout would keep the width of the old text.
    updateGeometry();
    update();
}

QSize GrayBorderedTextContainer::sizeHint() const
{
    const qreal textWidth = KitText::width(_options.textStyle, _options.text);
    const qreal textHeight = KitText::lineHeight(_options.textStyle);
    // The last 2 is one border pixel on each side: text 50.3 wide with the default padding gives
    // 51 + 32 + 2 = 85.
    return QSizeF(std::ceil(textWidth) + 2 * _options.horizontalPadding + 2,
                  std::ceil(textHeight) + 2 * _options.verticalPadding + 2)
        .toSize();
}

void GrayBorderedTextContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitColors::border, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1 px pen on whole pixels, which keeps the straight edges
    // sharp under antialiasing.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QRectF inner = QRectF(rect()).adjusted(1 + _options.horizontalPadding, 1 + _options.verticalPadding,
                                                 -1 - _options.horizontalPadding, -1 - _options.verticalPadding);
    KitText::drawLine(painter, inner, _options.textStyle, _options.text, Qt::AlignCenter);
}

void GrayBorderedTextContainer::mousePressEvent(QMouseEvent *event)
{
    _tap.press(event);
}

void GrayBorderedTextContainer::mouseReleaseEvent(QMouseEvent *event)
{
    if (_tap.release(event, rect()) && _options.onTap) {
        const auto onTap = _options.onTap; // the action may delete this box
        onTap();
    }
}
