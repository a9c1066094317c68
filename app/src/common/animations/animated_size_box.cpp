/*
 * Turns a sudden change of the child's preferred size into a gradual one of the box. A layout
 * request seen by the event filter leads to _follow(), which starts the animation; each step
 * stores _size and tells the parent layout, and the resize that follows centres the child again.
 */
#include "common/animations/animated_size_box.h"

#include <QEvent>
#include <QVariantAnimation>

AnimatedSizeBox::AnimatedSizeBox(QWidget *child, std::chrono::milliseconds duration, QWidget *parent)
    : QWidget(parent)
    , _child(child)
    , _animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _animation->setDuration(int(duration.count()));
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _size = value.toSize();
        updateGeometry();
    });
    if (child) {
        child->setParent(this);
        child->installEventFilter(this);
        // The first size is taken as it is, without animation.
        _size = _childSize();
    }
}

QSize AnimatedSizeBox::_childSize() const
{
    // The height is asked for at the limited width: a hint 300 wide with a maximum of 200 uses the
    // height for 200.
    const QSize hint = _child->sizeHint().expandedTo(_child->minimumSize()).boundedTo(_child->maximumSize());
    return {hint.width(), _child->hasHeightForWidth() ? _child->heightForWidth(hint.width()) : hint.height()};
}

bool AnimatedSizeBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _child && event->type() == QEvent::LayoutRequest)
        _follow();
    return QWidget::eventFilter(watched, event);
}

void AnimatedSizeBox::resizeEvent(QResizeEvent *)
{
    _placeChild();
}

void AnimatedSizeBox::_follow()
{
    // The child's own layout has been invalidated, so its preferred size is already the new one.
    const QSize target = _childSize();
    _placeChild();
    // While running, the animation's end counts, not the present size: a second request for 200 on
    // the way from 100 does not restart it.
    const QSize heading = _animation->state() == QAbstractAnimation::Running ? _animation->endValue().toSize() : _size;
    if (target == heading)
        return;
    _animation->stop();
    // Starts from the size reached so far, so a change midway causes no jump.
    _animation->setStartValue(_size);
    _animation->setEndValue(target);
    _animation->start();
}

void AnimatedSizeBox::_placeChild()
{
    if (!_child)
        return;
    QRect box(QPoint(), _childSize());
    box.moveCenter(rect().center());
    _child->setGeometry(box);
}
