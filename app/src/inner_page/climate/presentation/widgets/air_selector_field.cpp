/*
 * Draws a closed selector field and opens its list of choices. A tap only passes the field to its
 * owner's callback; openAirSelector then shows a dropdown on wide windows or a wheel picker on
 * narrow ones. It reports opening and closing through onOpenChanged, from which the owner can call
 * setOpen to turn the arrow, and the chosen index through onSelected.
 */
#include "inner_page/climate/presentation/widgets/air_selector_field.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/containers/bordered_box.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "platform/navigation/navigator.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>

#include <memory>

AirSelectorField::AirSelectorField(const QString &label, std::optional<int> width,
                                   std::function<void(AirSelectorField *)> onTap, QWidget *parent)
    : ReleaseTapArea(
          [this, onTap = std::move(onTap)] {
              if (onTap)
                  onTap(this);
          },
          parent)
    , _label(label)
    , _width(width)
    , _animation(new QPropertyAnimation(this, "arrowTurn", this))
{
    _animation->setDuration(180);
    setFixedHeight(34);
    // Without a given width the field is fixed at the size its label needs. sizeHint() reads
    // _label, which the initialisers have already set.
    if (_width)
        setFixedWidth(*_width);
    else
        setFixedWidth(sizeHint().width());
}

void AirSelectorField::setOpen(bool open)
{
    if (_open == open)
        return;
    _open = open;
    _animation->stop();
    // Starting from the present turn avoids a jump when the direction changes midway: closing at
    // 0.3 runs from 0.3 back to 0.
    _animation->setStartValue(_turn);
    _animation->setEndValue(open ? 0.5 : 0.0);
    _animation->start();
    // The border colour follows _open and is not animated, so it is repainted at once.
    update();
}

void AirSelectorField::setArrowTurn(qreal turn)
{
    _turn = turn;
    update();
}

QSize AirSelectorField::sizeHint() const
{
    const int textWidth = QFontMetrics(KitText::style(KitColors::black, 14, 300).font()).horizontalAdvance(_label);
    // A label 60 wide gives 12 + 60 + 12 + 34 = 118. Painting leaves it 118 - 46 = 72, so it is
    // cut with dots only when a smaller width was set.
    return {_width.value_or(12 + textWidth + 12 + 34), 34};
}

void AirSelectorField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBorderedBox(painter, rect(), 8, KitColors::white, _open ? KitColors::black : KitColors::border);
    const TextStyle style = KitText::style(KitColors::black, 14, 300);
    painter.setFont(style.font());
    painter.setPen(KitColors::black);
    const QRect textRect(12, 0, width() - 12 - 34, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(_label, Qt::ElideRight, textRect.width()));
    painter.save();
    // The origin moves to the arrow's centre first, so the rotation turns the icon in place. A
    // turn of 0.5 is 180 degrees.
    painter.translate(width() - 18, height() / 2.0);
    painter.rotate(_turn * 360);
    KitIcon{KitIcons::chevronDown, KitColors::secondaryText}.paint(painter, QRectF(-6, -6, 12, 12));
    painter.restore();
}

void openAirSelector(QWidget *owner, QWidget *field, const QStringList &labels, int selectedIndex,
                     std::function<void(bool)> onOpenChanged, std::function<void(int)> onSelected, int dialogWidth)
{
    // A focused field stops counting as focus, so the owner's next model is read.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // Checked after the focus is cleared, so even an empty list ends the editing of a field. No
    // callback runs in this case.
    if (labels.isEmpty() || !field)
        return;
    // The menu or sheet may report back after the owner is gone; both wrappers then do nothing.
    QPointer<QWidget> self(owner);
    const auto setOpen = [self, onOpenChanged](bool open) {
        if (self && onOpenChanged)
            onOpenChanged(open);
    };
    const auto select = [self, onSelected](int index) {
        if (self && onSelected)
            onSelected(index);
    };
    const int count = int(labels.size());

    if (CustomSizeSelection::isWidthMoreThen550(*owner)) {
        const int fieldHeight = field->height() > 0 ? field->height() : 34;
        // Five labels give 5 × 36 + 12 = 192; from six on the height stays at 210.
        const int menuHeight = count <= 5 ? count * 36 + 12 : 210;
        Navigator *navigator = Navigator::instance();
        QWidget *area = navigator && navigator->view() ? navigator->view() : field->window();
        const int fieldTop = area->mapFromGlobal(field->mapToGlobal(QPoint(0, 0))).y();
        const int below = area->height() - (fieldTop + fieldHeight) - 12;
        // The menu moves above the field when the room below is too small. With an area 800 high
        // and a 34 high field at 600, 154 remain: three labels need 120 + 8 and stay below, five
        // need 200 and shift by -(192 + 34 + 24) = -250.
        const qreal offsetDy = below >= menuHeight + 8 ? 0 : -(menuHeight + fieldHeight + 24);
        setOpen(true);
        DropdownOptions options{.dialogWidth = qreal(dialogWidth), .menuOffsetDy = offsetDy,
                                .onDismissed = [setOpen] { setOpen(false); }};
        OverlayEntry *menu = buildCustomDropdownDialogBuilder<int>(
            field, [selectedIndex](const int &i) { return i == selectedIndex; }, [](int i) { return i; }, count,
            [labels](int i) { return labels.at(i); }, [select](const int &i) { select(i); }, std::move(options));
        // No menu means no dismissal to report, so the open state set above is taken back here.
        if (!menu)
            setOpen(false);
        return;
    }

    setOpen(true);
    // An index outside the list, such as -1, starts the wheel at 0, and confirming without turning
    // it then selects 0.
    const auto current = std::make_shared<int>(selectedIndex >= 0 && selectedIndex < count ? selectedIndex : 0);
    const auto confirmed = std::make_shared<bool>(false);
    auto *picker = new WheelPicker(labels, *current, [current](int i) { *current = i; });
    picker->setObjectName(QStringLiteral("airSelectorWheel"));
    OverlayEntry *sheet = showCustomCupertinoPickerDialog(
        picker, [confirmed] { *confirmed = true; },
        [setOpen, select, confirmed, current] {
            // The closing is reported before the choice, and a sheet closed without a confirmation
            // selects nothing.
            setOpen(false);
            if (*confirmed)
                select(*current);
        });
    if (!sheet)
        setOpen(false);
}
