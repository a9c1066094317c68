/*
 * Paints the cards and the title of the messenger chooser by hand, without child widgets. Each
 * size hint measures with the same text style the painting uses, so the two must change together.
 * A card runs its action on release, and only when the press began on it with the left button.
 */
#include "common/widgets/links/messenger_text_card.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "platform/translations/translations.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

TextStyle cardLabelStyle()
{
    return KitText::style(KitColors::black, 18, 300);
}

} // namespace

MessengerTextCard::MessengerTextCard(KitIcon icon, const QString &label, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , _icon(std::move(icon))
    , _label(label)
    , _onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MessengerTextCard::sizeHint() const
{
    // Padding, picture, gap, label, padding: a label 100 wide gives 183 x 55.
    return QSizeF(20 + 31 + 12 + KitText::width(cardLabelStyle(), _label) + 20, 12 + 31 + 12).toSize();
}

void MessengerTextCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(shape, KitColors::whiteInactive);
    const QRectF picture(20, (height() - 31) / 2.0, 31, 31);
    _icon.paint(painter, picture);
    // The label gets what is left between the gap and the right padding, and is elided there: on a
    // card 300 wide it starts at 63 and has 217.
    KitText::drawLine(painter, QRectF(picture.right() + 12, 0, width() - picture.right() - 12 - 20, height()),
                      cardLabelStyle(), _label, Qt::AlignLeft | Qt::AlignVCenter);
}

void MessengerTextCard::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    _pressed = event->button() == Qt::LeftButton;
}

void MessengerTextCard::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The press is cleared before anything runs, so one press gives at most one tap; letting go
    // outside the card cancels it.
    if (std::exchange(_pressed, false) && rect().contains(event->position().toPoint()) && _onTap) {
        // A copy is called because the action may delete this card, and the member function with
        // it, while it is still running.
        const auto onTap = _onTap;
        onTap();
    }
}

namespace {

TextStyle headerStyle(const QWidget *context)
{
    // Chosen anew for each measuring and painting, so the title follows the window's width without
    // keeping a state.
    TextStyle style = CustomSizeSelection::isMoreThen550(context) ? TextStyleSelector::heading24()
                                                                  : TextStyleSelector::heading20();
    style.color = KitColors::black;
    return style;
}

} // namespace

MessengersBottomSheetHeader::MessengersBottomSheetHeader(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MessengersBottomSheetHeader::sizeHint() const
{
    const TextStyle style = headerStyle(this);
    return QSizeF(KitText::width(style, translate(QStringLiteral("select_messenger"))), KitText::lineHeight(style))
        .toSize();
}

void MessengersBottomSheetHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitText::drawLine(painter, rect(), headerStyle(this), translate(QStringLiteral("select_messenger")));
}
