/*
 * Draws one feed item: a row with an icon and the time above the Markdown body, over a rounded
 * background whose colour tells read from unread. The list passes in newer copies through setModel
 * and visible shares through setVisibleFraction. A tap and a share above one half both end in
 * _queueIfUnread, which hands the item's id to the controller. The box does not change at that
 * moment: it fades only when setModel brings a model with the other read state. The static height
 * guess repeats the constructor's layout sums, so the two must change together.
 */
#include "notification/presentation/widgets/message_element.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "notification/application/notification_page_controller.h"
#include "notification/presentation/widgets/message_body.h"
#include "user_profile/presentation/tinted_icon.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

const QString newsIcon = QStringLiteral(":/assets/images/main_menu/message_news_icon.svg");
constexpr int iconSize = 20;
constexpr int iconGap = 8;
constexpr int padding = 12;
constexpr int rowGap = 4;

TextStyle timeStyle()
{
    return KitText::style(KitColors::secondaryText, 12, 300);
}

} // namespace

MessageElement::MessageElement(int index, NotificationModel model, QPointer<NotificationPageController> controller,
                               QWidget *parent, int width)
    : QWidget(parent)
    , _index(index)
    , _model(std::move(model))
    , _controller(std::move(controller))
    , _fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("notification-") + _model.id());
    _time = new StyledLabel(_model.formattedCreatedAt(), timeStyle(), this);
    // Presses on the time pass through the label to the element, so mouseReleaseEvent counts them
    // as taps on the item.
    _time->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPointer<NotificationPageController> links = _controller;
    _body = new MessageBody(
        _model.content(),
        [links](const QString &href) {
            if (links)
                links->handleLinkTap(href);
        },
        this, width > 0 ? bodyWidth(width) : -1);
    // A QTextBrowser is a scroll area and gets its mouse events on its viewport, so the filter
    // goes there and not on the body itself.
    _body->viewport()->installEventFilter(this);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(iconGap);
    top->addWidget(new TintedIcon(KitIcon{newsIcon, KitColors::purple}, iconSize, this));
    top->addWidget(_time, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(rowGap);
    column->addLayout(top);
    auto *indented = new QHBoxLayout;
    indented->setContentsMargins(iconSize + iconGap, 0, 0, 0);
    indented->addWidget(_body);
    column->addLayout(indented);

    // The first colour is set directly, so a new element appears in its final state; only setModel
    // starts a fade.
    _background = _targetBackground();
    connect(_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _background = value.value<QColor>();
        update();
    });
}

QColor MessageElement::_targetBackground() const
{
    return _model.isRead().value() ? QColor(Qt::transparent) : unreadBackground;
}

// With a time font no taller than the icon the top row is 20, so the frame adds 24 + 20 + 4 = 48
// to the body's guess.
int MessageElement::estimatedHeight(const NotificationModel &model, int width)
{
    const int topRow = qMax(iconSize, QFontMetrics(timeStyle().font()).height());
    return 2 * padding + topRow + rowGap + MessageBody::estimatedHeight(model.content(), bodyWidth(width));
}

// Takes off both paddings and the indent that puts the text under the time: an element 400 wide
// leaves 400 - 24 - 20 - 8 = 348.
int MessageElement::bodyWidth(int width)
{
    return width - 2 * padding - iconSize - iconGap;
}

void MessageElement::setModel(int index, NotificationModel model)
{
    _index = index;
    // Taken before _model is replaced below, since the fade depends on the old state.
    const bool wasRead = _model.isRead().value();
    if (model.content() != _model.content())
        _body->setMessage(model.content());
    if (model.formattedCreatedAt() != _model.formattedCreatedAt())
        _time->setText(model.formattedCreatedAt());
    _model = std::move(model);
    if (_model.isRead().value() == wasRead)
        return;
    _fade->stop();
    _fade->setDuration(fadeDuration());
    // Starts from the colour on screen, which valueChanged keeps in _background, so a fade cut
    // short goes on without a jump.
    _fade->setStartValue(_background);
    QColor end = _targetBackground();
    // Qt::transparent is black with no alpha, and blending towards it would darken the grey on its
    // way out. The same grey with alpha 0 only loses its opacity.
    if (end.alpha() == 0)
        end = QColor(unreadBackground.red(), unreadBackground.green(), unreadBackground.blue(), 0);
    _fade->setEndValue(end);
    _fade->start();
}

void MessageElement::setVisibleFraction(double fraction)
{
    // qFuzzyCompare does not work against zero, hence the + 1 on both sides. An unchanged share
    // also returns before the queueing, so an item resting at 0.8 is not queued again by each
    // measurement.
    if (qFuzzyCompare(fraction + 1, _visibleFraction + 1))
        return;
    _visibleFraction = fraction;
    // Exactly half is not enough.
    if (fraction > 0.5)
        _queueIfUnread();
}

void MessageElement::_queueIfUnread()
{
    if (_controller && !_model.isRead().value())
        _controller->queueMarkAsRead(_model.id());
}

void MessageElement::_tapped()
{
    _queueIfUnread();
}

void MessageElement::paintEvent(QPaintEvent *)
{
    if (_background.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(box, _background);
}

void MessageElement::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the element and released outside it is no tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        _tapped();
    QWidget::mouseReleaseEvent(event);
}

// The body takes its own presses (selection, links); a tap on it is still a tap on the item.
bool MessageElement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _body->viewport() && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            _tapped();
    }
    // The release is only observed and still reaches the body, so a tap on a link both queues the
    // item and opens the way to handleLinkTap.
    return QWidget::eventFilter(watched, event);
}
