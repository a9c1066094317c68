/*
 * Pulses an icon by letting one endless animation drive both its painting and its preferred size.
 * growth() eases the raw value for both, but the layout follows it in whole pixels and the
 * painting in fractions.
 */
#include "common/animations/generating_loader_icon.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"

#include <QPainter>
#include <QVariantAnimation>

GeneratingLoaderIcon::GeneratingLoaderIcon(QWidget *parent)
    : QWidget(parent)
    , _sizeAnimation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Forwards then in reverse, 900 ms each way, forever.
    _sizeAnimation->setDuration(1800);
    _sizeAnimation->setKeyValueAt(0, 0.0);
    _sizeAnimation->setKeyValueAt(0.5, 6.0);
    _sizeAnimation->setKeyValueAt(1, 0.0);
    // Stays linear because growth() applies the easing; a curve here would be added to it.
    _sizeAnimation->setEasingCurve(QEasingCurve::Linear);
    _sizeAnimation->setLoopCount(-1);
    connect(_sizeAnimation, &QVariantAnimation::valueChanged, this, [this] {
        // Layout is redone only when the rounded growth changes, while the repaint below runs on
        // every step.
        if (const int whole = qRound(growth()); whole != _shownGrowth) {
            _shownGrowth = whole;
            updateGeometry();
        }
        update();
    });
    _sizeAnimation->start();
}

qreal GeneratingLoaderIcon::growth() const
{
    // Each half eases in and out.
    const qreal linear = _sizeAnimation->currentValue().toReal() / 6.0;
    // A raw 1.5 is a quarter of the way, eased to 0.125, so the growth is 0.75; a raw 3 stays 3.
    return 6.0 * QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(linear);
}

QSize GeneratingLoaderIcon::sizeHint() const
{
    return {43 + _shownGrowth, 57 + _shownGrowth};
}

void GeneratingLoaderIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal v = growth();
    const QSizeF box(43 + v, 57 + v);
    // Uses the unrounded growth, so the icon grows smoothly between the layout's pixel steps.
    const QRectF target(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2), box);
    KitIcon{KitIcons::generating, KitColors::purple}.paint(painter, target);
}
