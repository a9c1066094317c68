/*
 * Paints an update button and runs its callback on a completed left click. `setLoading` swaps the
 * icon for the spinner and blocks clicks; hover and press flags only affect the highlight and the
 * click test. The size hint, the icon's box and the label's box share the same paddings and have
 * to change together.
 */
#include "common/widgets/buttons/indicators_update_button.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "platform/translations/translations.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal buttonHeight = 36;
constexpr qreal iconSize = 18;
constexpr qreal horizontalPadding = 16;
constexpr qreal gap = 8;

TextStyle labelStyle()
{
    return KitText::style(KitColors::black, 14, 400);
}

} // namespace

IndicatorsUpdateButton::IndicatorsUpdateButton(std::function<void()> onPressed, bool isLoading, bool iconOnly,
                                               QWidget *parent)
    : QWidget(parent)
    , _onPressed(std::move(onPressed))
    , _loading(isLoading)
    , _iconOnly(iconOnly)
    , _spinner(new CupertinoLoader(iconSize / 2 - 1, this))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Going through the setter gives the spinner and the cursor their starting state too.
    setLoading(isLoading);
}

void IndicatorsUpdateButton::setLoading(bool loading)
{
    _loading = loading;
    // Drops a press under way, so releasing the button after loading begins does not run the
    // callback.
    _pressed = false;
    _spinner->setVisible(loading);
    const QRectF icon = iconRect();
    _spinner->setGeometry(QRect(icon.topLeft().toPoint(), QSize(int(iconSize), int(iconSize))));
    setCursor(loading ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

QSize IndicatorsUpdateButton::sizeHint() const
{
    if (_iconOnly)
        return {int(buttonHeight), int(buttonHeight)};
    const qreal label = KitText::width(labelStyle(), translate(QStringLiteral("update")));
    // The fixed part is 32 + 18 + 8 = 58; a label 50.3 wide gives 109 after rounding up.
    return {int(std::ceil(horizontalPadding * 2 + iconSize + gap + label)), int(buttonHeight)};
}

QRectF IndicatorsUpdateButton::iconRect() const
{
    // In the 36-wide square the icon starts at 9, and its top is also 9.
    const qreal left = _iconOnly ? (width() - iconSize) / 2 : horizontalPadding;
    return {left, (buttonHeight - iconSize) / 2, iconSize, iconSize};
}

void IndicatorsUpdateButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A loading button stays plain even under the pointer.
    const bool highlighted = !_loading && (_pressed || _hovered);
    KitPaint::flatFill(painter, highlighted ? KitColors::inactiveHover : KitColors::inactive);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    // While loading, the spinner child stands in the icon's place.
    if (!_loading)
        KitIcon{KitIcons::arrowClockwise, KitColors::black}.paint(painter, iconRect());
    if (!_iconOnly) {
        // The label starts at 16 + 18 + 8 = 42, and the width taken off leaves 16 free on the
        // right.
        const QRectF label(horizontalPadding + iconSize + gap, 0, width() - horizontalPadding * 2 - iconSize - gap, buttonHeight);
        KitText::drawLine(painter, label, labelStyle(), translate(QStringLiteral("update")), Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void IndicatorsUpdateButton::mousePressEvent(QMouseEvent *event)
{
    // Ignored while loading, so a click begun then does not count even if loading ends before the
    // release.
    if (event->button() == Qt::LeftButton && !_loading) {
        _pressed = true;
        update();
    }
}

void IndicatorsUpdateButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Worked out before the flag is cleared; a release outside the button cancels the click.
    const bool tapped = _pressed && rect().contains(event->position().toPoint());
    _pressed = false;
    update();
    // The callback comes last, when the button's state is settled, so it can call `setLoading`
    // itself.
    if (tapped && !_loading && _onPressed)
        _onPressed();
}

void IndicatorsUpdateButton::enterEvent(QEnterEvent *)
{
    // Recorded during loading as well, so the highlight returns at once if the pointer is still
    // there when loading ends.
    _hovered = true;
    update();
}

void IndicatorsUpdateButton::leaveEvent(QEvent *)
{
    _hovered = false;
    update();
}
