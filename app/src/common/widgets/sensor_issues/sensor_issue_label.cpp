/*
 * Paints one line of styled text sized to fit it, and shows a tooltip beside it on hover or tap.
 * Whether the issue has tooltip text is settled in the constructor, which decides if the label
 * takes mouse input at all. Leaving or hiding the label takes the tooltip down.
 */
#include "common/widgets/sensor_issues/sensor_issue_label.h"

#include "common/styles/argb_color.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

const QColor pressedShade = argbColor(0x14000000u);

} // namespace

SensorIssueLabel::SensorIssueLabel(SensorIssueData issue, QWidget *parent)
    : QWidget(parent)
    , _issue(std::move(issue))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without an explanation the label lets the mouse through, so clicks reach the widget beneath
    // it and the handlers below do not run.
    if (hasTooltip())
        setAttribute(Qt::WA_Hover);
    else
        setAttribute(Qt::WA_TransparentForMouseEvents);
}

TextStyle SensorIssueLabel::tooltipStyle()
{
    return KitText::style(KitColors::black, 10, 300);
}

bool SensorIssueLabel::hasTooltip() const
{
    return !_issue.tooltip.trimmed().isEmpty();
}

QSize SensorIssueLabel::sizeHint() const
{
    // Rounded up, since cutting a fractional width down could clip the last letter.
    return QSize(int(std::ceil(KitText::width(_issue.style, _issue.label))),
                 int(std::ceil(KitText::lineHeight(_issue.style))));
}

void SensorIssueLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_pressed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(pressedShade);
        painter.drawRoundedRect(rect(), 4, 4);
    }
    KitText::drawLine(painter, rect(), _issue.style, _issue.label, Qt::AlignLeft | Qt::AlignVCenter);
}

void SensorIssueLabel::showTooltip()
{
    if (!hasTooltip())
        return;
    _tooltip.showBeside(_issue.tooltip, tooltipStyle(), *this, 4);
}

void SensorIssueLabel::enterEvent(QEnterEvent *)
{
    showTooltip();
}

void SensorIssueLabel::leaveEvent(QEvent *)
{
    _tooltip.hide();
}

void SensorIssueLabel::hideEvent(QHideEvent *)
{
    // A label can be hidden while the pointer is still over it, so the tooltip is closed here as
    // well.
    _tooltip.hide();
}

void SensorIssueLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    _pressed = true;
    update();
}

void SensorIssueLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release outside the label removes the pressed shade but does not count as a tap.
    const bool tapped = _pressed && rect().contains(event->position().toPoint());
    _pressed = false;
    update();
    if (tapped)
        showTooltip();
}
