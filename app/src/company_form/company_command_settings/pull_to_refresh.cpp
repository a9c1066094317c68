/*
 * Turns pull gestures into a progress from 0 to 1 and draws it as a strip that grows above the
 * list, with a spinner fading in. The state object does only arithmetic and reports whether its
 * value moved; the widget animates towards whatever setProgress receives. Neither knows the other,
 * so the caller carries the progress across and brackets a refresh with startRefresh and
 * finishRefresh.
 */
#include "company_form/company_command_settings/pull_to_refresh.h"

#include "common/widgets/loaders/cupertino_loader.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

bool PullToRefreshState::apply(double progress)
{
    const double clamped = std::clamp(progress, 0.0, 1.0);
    // The comparison is with the last accepted value, so small steps of a drag still add up: after
    // 0.500, a progress of 0.506 is dropped but 0.512 is taken.
    if (std::abs(clamped - _progress) < 0.01)
        return false;
    _progress = clamped;
    return true;
}

bool PullToRefreshState::dragged(double distanceBeyondTop)
{
    if (_refreshing)
        return false;
    return apply(std::clamp(distanceBeyondTop, 0.0, fullPull) / fullPull);
}

bool PullToRefreshState::overscrolled(double overscroll)
{
    // Only a negative overscroll counts as pulling; -12 adds 12 / 24 = 0.5 to the progress.
    if (_refreshing || overscroll >= 0)
        return false;
    return apply(_progress + (-overscroll) / overscrollStep);
}

bool PullToRefreshState::ended()
{
    if (_refreshing)
        return false;
    return apply(0);
}

void PullToRefreshState::finishRefresh()
{
    _refreshing = false;
    _progress = 0;
}

MobileRefreshIndicator::MobileRefreshIndicator(QWidget *parent)
    : QWidget(parent)
    , _spinner(new CupertinoLoader(9, this))
    , _animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(0);
    auto *opacity = new QGraphicsOpacityEffect(_spinner);
    opacity->setOpacity(0);
    _spinner->setGraphicsEffect(opacity);
    _spinner->hide();
    _animation->setDuration(120);
    _animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _height = value.toDouble();
        setFixedHeight(int(std::round(_height)));
        layOutSpinner();
    });
}

double MobileRefreshIndicator::spinnerOpacity() const
{
    return std::clamp(_progress, 0.0, 1.0);
}

void MobileRefreshIndicator::setProgress(double progress)
{
    _progress = progress;
    static_cast<QGraphicsOpacityEffect *>(_spinner->graphicsEffect())->setOpacity(spinnerOpacity());
    _animation->stop();
    // Starting from the height shown now lets a new progress arrive in mid-animation without a
    // jump.
    _animation->setStartValue(_height);
    _animation->setEndValue(targetHeight());
    _animation->start();
    layOutSpinner();
}

QSize MobileRefreshIndicator::sizeHint() const
{
    return {0, int(std::round(_height))};
}

void MobileRefreshIndicator::layOutSpinner()
{
    const bool visible = _height > 0;
    _spinner->setVisible(visible);
    if (visible)
        _spinner->setGeometry(int((width() - 18) / 2), int(6 * _progress), 18, 18);
}
