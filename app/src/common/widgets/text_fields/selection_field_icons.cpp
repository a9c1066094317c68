#include "common/widgets/text_fields/selection_field_icons.h"

#include "common/widgets/kit_colors.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

SelectionFieldIcon::SelectionFieldIcon(bool isOpen, qreal size, int openTurns, QWidget *parent)
    : QWidget(parent)
    , _size(size)
    , _openTurns(openTurns)
    , _isOpen(isOpen)
    , _turn(new QVariantAnimation(this))
{
    const qreal start = isOpen ? openTurns * 90.0 : 0.0;
    _turn->setDuration(300);
    _turn->setEasingCurve(QEasingCurve::InOutCubic);
    _turn->setStartValue(start);
    _turn->setEndValue(start);
    connect(_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

qreal SelectionFieldIcon::angle() const
{
    return _turn->state() == QAbstractAnimation::Running ? _turn->currentValue().toReal() : _turn->endValue().toReal();
}

void SelectionFieldIcon::setOpen(bool isOpen)
{
    if (_isOpen == isOpen)
        return;
    _isOpen = isOpen;
    // The turn starts from the event loop. Views set the icon from their render, which runs
    // inside Qt's binding evaluation, and the animation's state is a bindable property of its
    // own: read and written there, under the render's binding, it corrupts the observers of
    // the flag that started the render (the next change of that flag ends the process).
    QMetaObject::invokeMethod(this, [this] { _startTurn(); }, Qt::QueuedConnection);
}

void SelectionFieldIcon::_startTurn()
{
    const qreal end = _isOpen ? _openTurns * 90.0 : 0.0;
    if (_turn->state() != QAbstractAnimation::Running && _turn->endValue().toReal() == end)
        return;
    // A toggle during a turn starts from where the icon stands.
    const qreal from = angle();
    _turn->stop();
    _turn->setStartValue(from);
    _turn->setEndValue(end);
    _turn->start();
    update();
}

QSize SelectionFieldIcon::sizeHint() const
{
    return QSizeF(_size, _size).toSize();
}

void SelectionFieldIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(_size / 2, _size / 2);
    painter.rotate(angle());
    KitIcon{path(), color()}.paint(painter, QRectF(-_size / 2, -_size / 2, _size, _size));
}

CupertinoSelectionFieldIcon::CupertinoSelectionFieldIcon(bool isOpen, qreal size, std::optional<QColor> color,
                                                         QWidget *parent)
    : SelectionFieldIcon(isOpen, size, 1, parent)
    , _color(std::move(color))
{
}

QColor CupertinoSelectionFieldIcon::color() const
{
    return _color.value_or(isOpen() ? KitColors::purple : KitColors::secondaryText);
}

CupertinoSelectionFieldIconNoColor::CupertinoSelectionFieldIconNoColor(bool isOpen, QWidget *parent)
    : SelectionFieldIcon(isOpen, 18, 1, parent)
{
    setFixedSize(sizeHint());
}

QSize CupertinoSelectionFieldIconNoColor::sizeHint() const
{
    return QSizeF(_size + 8, _size).toSize();
}

QColor CupertinoSelectionFieldIconNoColor::color() const
{
    return KitColors::black;
}

CupertinoSelectionFieldIconUpDown::CupertinoSelectionFieldIconUpDown(bool isOpen, qreal size,
                                                                     std::optional<QColor> color, QWidget *parent)
    : SelectionFieldIcon(isOpen, size, 2, parent)
    , _color(std::move(color))
{
}

QColor CupertinoSelectionFieldIconUpDown::color() const
{
    return _color.value_or(KitColors::black);
}
