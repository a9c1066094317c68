/*
 * Builds a fixed-height row of label and arrow that only displays state. setValue() and the
 * constructor go through _refresh(), which picks text and colour together. A tap just calls the
 * opener: the border and arrow change when the owner calls setOpen().
 */
#include "common/widgets/text_fields/picker_field.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/selection_field_icons.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

PickerField::PickerField(QString hint, int height, std::function<void(QWidget *)> onTap, QWidget *parent)
    : QWidget(parent)
    , _hint(std::move(hint))
    , _onTap(std::move(onTap))
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    _label = new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 14, 300), this);
    // Label and icon let the mouse through, so press and release both land on the field.
    _label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label's own width is ignored, so a long value cannot widen the field; the stretch gives
    // it what the icon leaves.
    _label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(_label, 1);
    _icon = new CupertinoSelectionFieldIcon(false, 18, std::nullopt, this);
    _icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_icon);
    _refresh();
}

void PickerField::setValue(const QString &value)
{
    _value = value;
    _refresh();
}

QString PickerField::shownText() const
{
    return showsHint() ? _hint : _value;
}

void PickerField::setOpen(bool open)
{
    _open = open;
    _icon->setOpen(open);
    update();
}

void PickerField::_refresh()
{
    const QString text = shownText();
    _label->setTextStyle(KitText::style(showsHint() ? KitColors::secondaryText : KitColors::black, 14, 300));
    _label->setText(text);
    _label->setToolTip(text);
}

void PickerField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_open ? KitColors::purple : KitColors::secondaryText, 1));
    painter.setBrush(KitColors::white);
    // Half a pixel in, the 1 px pen stays inside the widget: at width 100 the outline runs from
    // 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void PickerField::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the field still ends here, hence the rect check. The opener must leave
    // the field alive, as the base handler runs on it next.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
        _onTap(this);
    QWidget::mouseReleaseEvent(event);
}
