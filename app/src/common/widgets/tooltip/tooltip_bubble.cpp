#include "common/widgets/tooltip/tooltip_bubble.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal padding = 8;

} // namespace

TooltipBubble::TooltipBubble(const QString &message, const TextStyle &style, QWidget *parent)
    : QWidget(parent)
    , _message(message)
    , _style(style)
{
    setObjectName(QStringLiteral("tooltipBubble"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSizeF TooltipBubble::measure(const QString &message, const TextStyle &style)
{
    const QFontMetricsF metrics(style.font());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, maxWidth - 2 * padding, 100000),
                                               int(Qt::AlignLeft | Qt::TextWordWrap), message);
    return bounds.size();
}

QSize TooltipBubble::sizeHint() const
{
    const QSizeF text = measure(_message, _style);
    return QSizeF(std::min(maxWidth, text.width() + 2 * padding), text.height() + 2 * padding).toSize() + QSize(1, 1);
}

void TooltipBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(shape, KitColors::inactive);
    painter.setPen(QPen(KitColors::border, 1));
    painter.drawPath(shape);
    painter.setFont(_style.font());
    painter.setPen(_style.color);
    painter.drawText(QRectF(rect()).adjusted(padding, padding, -padding, -padding),
                     int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), _message);
}

ShownTooltip::~ShownTooltip()
{
    hide();
}

void ShownTooltip::show(const QString &message, const TextStyle &style, QPoint topLeft)
{
    _topLeft = topLeft;
    if (_entry) {
        if (auto *bubble = this->bubble(); bubble && bubble->message() == message) {
            _entry->content()->parentWidget()->move(topLeft);
            return;
        }
        hide();
    }
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    OverlayOptions options{.kind = OverlayKind::Entry, .modal = false};
    options.placement = [this](const QRect &area, const QWidget &content) {
        return QRect(_topLeft, content.sizeHint().boundedTo(area.size()));
    };
    _entry = navigator->overlay().show([&] { return new TooltipBubble(message, style); }, std::move(options));
    if (_entry && _entry->content() && _entry->content()->parentWidget())
        _entry->content()->parentWidget()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShownTooltip::hide()
{
    if (_entry)
        _entry->close();
    _entry = nullptr;
}

bool ShownTooltip::isShown() const
{
    return _entry && !_entry->isClosed();
}

TooltipBubble *ShownTooltip::bubble() const
{
    return _entry ? qobject_cast<TooltipBubble *>(_entry->content()) : nullptr;
}
