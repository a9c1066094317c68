#pragma once

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <chrono>
#include <functional>

// Fades a widget's opacity from `from` to `to` over `duration`, then runs `done` (on the next
// turn: the animation that ends drives the effect). The effect goes after `done` unless the
// widget was given another one meanwhile, so a shown widget paints without the effect's
// off-screen pass; a widget faded out is hidden or deleted by `done` before that.
inline void fadeOpacity(QWidget *widget, qreal from, qreal to, std::chrono::milliseconds duration,
                        QEasingCurve curve = QEasingCurve::InOutQuad, std::function<void()> done = {})
{
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setDuration(int(duration.count()));
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(curve);
    const QPointer<QGraphicsOpacityEffect> ours(effect);
    QObject::connect(
        animation, &QAbstractAnimation::finished, widget,
        [target = QPointer<QWidget>(widget), ours, done = std::move(done)] {
            if (done)
                done();
            if (target && ours && target->graphicsEffect() == ours)
                target->setGraphicsEffect(nullptr);
        },
        Qt::QueuedConnection);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
