/*
 * Implements a flat button base that keeps the caller's action, label, flags and margins, and
 * draws itself from the Look a subclass returns. Flag and margin changes go through refresh(),
 * which drops a press the button can no longer take, chooses between dots and content, lays both
 * out again and repaints. A left press inside buttonRect() arms _pressed, and a release inside
 * then runs the action. Concrete subclasses must call refresh() once their own fields are set,
 * because look() is pure virtual here.
 */
#include "common/widgets/buttons/kit_button.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/buttons/animated_dots.h"
#include "common/widgets/kit_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

KitButton::KitButton(ButtonOptions options, QWidget *parent)
    : QWidget(parent)
    , _onPressed(std::move(options.onPressed))
    , _label(std::move(options.label))
    , _active(options.isActive)
    , _loading(options.isLoading)
    , _dots(new AnimatedDots(Qt::white, this))
{
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _dots->hide();
}

void KitButton::setOnPressed(Action action)
{
    _onPressed = std::move(action);
    refresh();
}

void KitButton::setLabel(const QString &label)
{
    _label = label;
    updateGeometry();
    update();
}

void KitButton::setActive(bool active)
{
    _active = active;
    refresh();
}

void KitButton::setLoading(bool loading)
{
    _loading = loading;
    refresh();
}

bool KitButton::takesTaps() const
{
    return _active && !_loading;
}

bool KitButton::isHighlighted() const
{
    // _hovered is tracked even while taps are refused, so the shade comes back without a new enter
    // event once the button takes taps again.
    return tracksHighlight() && takesTaps() && CustomSizeSelection::isMoreThen550(this) && (_hovered || _pressed);
}

bool KitButton::showsDots() const
{
    return _loading && hasDots();
}

void KitButton::setContent(QWidget *content)
{
    _content = content;
    if (content) {
        content->setParent(this);
        // Presses on the child fall through to the button, which handles the whole tap itself.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        // setParent() hides a widget, so it has to be shown again; refresh() below hides it once
        // more if the dots are showing.
        content->show();
    }
    refresh();
    updateGeometry();
}

void KitButton::setPadding(QMarginsF padding)
{
    _padding = padding;
    updateGeometry();
    refresh();
}

void KitButton::setOuterMargins(QMarginsF margins)
{
    _outer = margins;
    updateGeometry();
    refresh();
}

void KitButton::setCornerRadius(qreal radius)
{
    _radius = radius;
    update();
}

QRectF KitButton::buttonRect() const
{
    return QRectF(rect()).marginsRemoved(_outer);
}

QRectF KitButton::contentRect() const
{
    return buttonRect().marginsRemoved(_padding);
}

QSize KitButton::sizeHint() const
{
    // A label adds width but no height, so for a text button the inner height is that of the dots.
    QSizeF inner = _content ? QSizeF(_content->sizeHint()) : QSizeF(KitText::width(look().text, _label) + 24, 0);
    inner = inner.expandedTo(_dots->sizeHint());
    const qreal width = inner.width() + _padding.left() + _padding.right() + _outer.left() + _outer.right();
    // The nominal height includes the padding but not the outer margins: 48 with a top margin of
    // 12 gives 60, provided content and padding fit into 48.
    const qreal height = std::max<qreal>(_nominalHeight, inner.height() + _padding.top() + _padding.bottom())
                         + _outer.top() + _outer.bottom();
    return QSizeF(width, height).toSize();
}

QSize KitButton::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void KitButton::refresh()
{
    // A press held while the button turns inactive or starts loading is forgotten, so its release
    // runs nothing.
    if (!takesTaps())
        _pressed = false;
    const Look current = look();
    _dots->setColor(current.dots);
    _dots->setVisible(showsDots());
    if (_content)
        _content->setVisible(!showsDots());
    // Margins and padding change without a resize, so the layout is run by hand; overrides must
    // therefore cope with a null event.
    resizeEvent(nullptr);
    update();
}

void KitButton::resizeEvent(QResizeEvent *)
{
    const QRectF inner = contentRect();
    const QSize dots = _dots->sizeHint();
    _dots->setGeometry(QRect(QPoint(int(inner.center().x() - dots.width() / 2.0), int(inner.center().y() - dots.height() / 2.0)), dots));
    if (_content)
        _content->setGeometry(inner.toRect());
}

void KitButton::paintEvent(QPaintEvent *)
{
    const Look current = look();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box = buttonRect();
    // A 1-wide line is centred on its path, so half a pixel of inset keeps it inside the box and
    // sharp.
    if (current.border.isValid())
        box.adjust(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, _radius, _radius);
    painter.fillPath(shape, current.background);
    if (current.border.isValid()) {
        painter.setPen(QPen(current.border, 1));
        painter.drawPath(shape);
    }
    // A loading button keeps its content's place (its size does not change); only the
    // dots show.
    if (!showsDots())
        paintContent(painter, contentRect());
}

void KitButton::paintContent(QPainter &painter, const QRectF &contentRect)
{
    if (!_content && !_label.isEmpty())
        KitText::drawLine(painter, contentRect, look().text, _label);
}

void KitButton::mousePressEvent(QMouseEvent *event)
{
    // Accepted even when the press is ignored, so that it does not go on to the parent widget.
    event->accept();
    if (event->button() != Qt::LeftButton || !takesTaps() || !buttonRect().contains(event->position()))
        return;
    _pressed = true;
    update();
}

void KitButton::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void KitButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !_pressed)
        return;
    _pressed = false;
    update();
    if (takesTaps() && buttonRect().contains(event->position()) && _onPressed) {
        // The action may delete this button (a dialog closing itself): call a copy.
        const Action action = _onPressed;
        action();
    }
}

void KitButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    _hovered = true;
    update();
}

void KitButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    _hovered = false;
    update();
}
