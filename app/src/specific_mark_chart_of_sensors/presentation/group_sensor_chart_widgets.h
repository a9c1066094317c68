/*
 * Each widget here draws its own frame or fill in paintEvent, on top of which the card places real
 * child labels while the other two paint their text and icon directly. RangeField and
 * ManualValueButton hand their callbacks to TapArea, so neither handles input itself. The only
 * changes after construction come through RangeField::setOpen and SensorValueCard::show. Both
 * store the new state before the redraw that relies on it.
 */
#pragma once

// The small widgets of the indicator chart page: its range field, a value card and the
// manual-value button.

#include "common/widgets/containers/bordered_box.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QColor>
#include <QHBoxLayout>
#include <QPainter>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace mark_chart {

// A framed 34-high field with its label and an arrow that points up while its menu is open.
class RangeField : public TapArea {
public:
    // The callback receives the field itself, so the caller knows which widget was tapped and can
    // place a menu against it. A tap does not change _open; that is left to setOpen.
    RangeField(const QString &label, bool open, std::function<void(QWidget *)> onTap, QWidget *parent)
        : TapArea([this, onTap] { onTap(this); }, parent)
        , _label(label)
        , _open(open)
    {
        setObjectName(QStringLiteral("rangeField"));
        setFixedSize(120, 34);
        setCursor(Qt::PointingHandCursor);
    }
    void setOpen(bool open)
    {
        _open = open;
        // paintEvent reads _open for both the frame colour and the arrow, so the flag shows only
        // after this repaint request.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(_open ? KitColors::black : KitColors::border, 1));
        painter.setBrush(KitColors::white);
        // The half-pixel inset centres the 1-wide pen inside the edge pixels; without it half of
        // the stroke would fall outside the widget and be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // At the fixed width of 120 the text area ends at 92 and the arrow starts at 96, which
        // keeps a long label off the icon.
        KitText::drawLine(painter, QRectF(rect()).adjusted(10, 0, -28, 0), KitText::style(KitColors::black, 14, 300), _label,
                          Qt::AlignLeft | Qt::AlignVCenter);
        const QRectF arrow(width() - 24, (height() - 12) / 2.0, 12, 12);
        // Moving the origin to the arrow's centre and back makes the half turn happen in place.
        // For the 120 by 34 field that centre is (102, 17).
        painter.translate(arrow.center());
        if (_open)
            painter.rotate(180);
        painter.translate(-arrow.center());
        KitIcon{KitIcons::chevronDown, KitColors::black}.paint(painter, arrow);
    }

private:
    QString _label;
    bool _open;
};

// A card with a border: title, a short divider, the value right-aligned.
class SensorValueCard : public QWidget {
public:
    SensorValueCard(const SensorCardData &data, bool wrapTitle, bool fillWidth, QWidget *parent)
        : QWidget(parent)
        , _data(data)
    {
        setObjectName(QStringLiteral("sensorValueCard"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(10);
        auto *title = new StyledLabel(data.titleText, KitText::style(KitColors::black, 14, 300), this);
        title->setWordWrap(true);
        // The title may take two lines, or six with wrapTitle; the 2 extra pixels make up for the
        // cut to a whole number.
        title->setMaximumHeight(int(KitText::lineHeight(KitText::style(KitColors::black, 14, 300)) * (wrapTitle ? 6 : 2)) + 2);
        auto *divider = new QWidget(this);
        divider->setFixedSize(1, 20);
        divider->setStyleSheet(QStringLiteral("background:#DCDCDC"));
        _value = new StyledLabel(data.valueText, KitText::style(data.valueColor, 14, 300), this);
        _value->setObjectName(QStringLiteral("cardValue"));
        _value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(title, 1);
        row->addWidget(divider);
        row->addWidget(_value);
        if (fillWidth) {
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        } else {
            const TextStyle style = KitText::style(KitColors::black, 14, 300);
            // A fixed-size card is as wide as its title needs, up to 220: a title measuring 150
            // gets 152, one measuring 300 gets 220 and wraps.
            title->setMinimumWidth(int(std::min(KitText::width(style, data.titleText) + 2, 220.0)));
            setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
    }

    // The card's series has a new value (the title is the card's key and stays).
    void show(const SensorCardData &data)
    {
        // Equal data leaves the labels alone, so repeated updates with the same value cost no
        // layout or repaint.
        if (data == _data)
            return;
        _data = data;
        _value->setText(data.valueText);
        _value->setTextStyle(KitText::style(data.valueColor, 14, 300));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintBorderedBox(painter, rect(), 8);
    }

private:
    SensorCardData _data;
    StyledLabel *_value;
};

// A violet "Edit manually" button.
class ManualValueButton : public TapArea {
public:
    ManualValueButton(std::function<void()> onTap, QWidget *parent)
        : TapArea(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("manualValueButton"));
        setFixedHeight(34);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, KitColors::lavender);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        // The icon spans 12 to 28 and the text starts at 36, a gap of 8; 9 above and below the
        // 16-pixel icon fill the fixed height of 34.
        KitIcon{QStringLiteral(":/assets/icons/plus-lg.svg"), KitColors::purple}.paint(painter, QRectF(12, 9, 16, 16));
        KitText::drawLine(painter, QRectF(rect()).adjusted(36, 0, -12, 0), KitText::style(KitColors::purple, 14, 400),
                          translate(QStringLiteral("monitoring_manual_value_action")), Qt::AlignLeft | Qt::AlignVCenter);
    }
};

} // namespace mark_chart
