/*
 * Draws a framed field by hand and ties its open state to a drop-down menu. A tap hands the field
 * to its callback, which can call openFieldMenu; that builds the menu and sets the open flag, and
 * the menu's dismissal clears it again. openRangeMenu is the same path filled with the range keys,
 * its choice going back to the controller. The callbacks run later, when the field or the
 * controller may be gone, so they hold guarded pointers and do nothing once the object has been
 * destroyed.
 */
#include "charts_for_all_sensors/presentation/chart_dropdown_field.h"

#include "charts/data/range_model.h"
#include "charts/widgets/current_index_information.h"
#include "charts_for_all_sensors/application/all_sensors_charts_hooks.h"
#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "charts_for_all_sensors/presentation/all_data_chart_element.h"
#include "charts_for_all_sensors/presentation/all_sensors_looks.h"
#include "common/animations/opacity_fade.h"
#include "common/models/indicator.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/flow_layout.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

// The lambda captures `this` before the object is fully built, which works because it is merely
// stored here and runs on a later tap. It owns a copy of `onTap`, so the caller's function need
// not stay alive.
ChartDropdownField::ChartDropdownField(const QString &label, std::function<void(QWidget *)> onTap, QWidget *parent)
    : TapArea([this, onTap] { onTap(this); }, parent)
    , _label(label)
{
    setFixedHeight(36);
    setMinimumWidth(140);
    setCursor(Qt::PointingHandCursor);
}

void ChartDropdownField::setOpen(bool open)
{
    _open = open;
    update();
}

void ChartDropdownField::setLabel(const QString &label)
{
    _label = label;
    update();
}

void ChartDropdownField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_open ? Qt::black : AllSensorsLooks::frameGrey, 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset centres the 1-wide pen on the edge pixels; without it half of the
    // outline would fall outside the widget and be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // The 32 kept free on the right hold the arrow: at the minimum width of 140 the text spans 12
    // to 108 and the arrow 114 to 128, which leaves 6 between them and 12 to the edge.
    const QRectF text = QRectF(rect()).adjusted(12, 0, -32, 0);
    KitText::drawLine(painter, text, KitText::style(KitColors::black, 14, 300), _label, Qt::AlignLeft | Qt::AlignVCenter);
    painter.save();
    const QRectF arrow(width() - 26, (height() - 14) / 2.0, 14, 14);
    // Moving the origin to the arrow's centre and back makes the half turn happen in place; a
    // plain rotation would swing the arrow around the widget's top left corner.
    painter.translate(arrow.center());
    if (_open)
        painter.rotate(180);
    painter.translate(-arrow.center());
    KitIcon{KitIcons::chevronDown, KitColors::black}.paint(painter, arrow);
    painter.restore();
}

void openFieldMenu(ChartDropdownField *field, const QStringList &items, const std::function<QString(int)> &labelAt,
                   const QString &current, std::function<void(const QString &)> onSelected)
{
    QPointer<ChartDropdownField> guard(field);
    DropdownOptions options;
    options.dialogWidth = 220;
    options.onDismissed = [guard] {
        if (guard)
            guard->setOpen(false);
    };
    buildCustomDropdownDialogBuilder<QString>(
        field, [current](const QString &item) { return item == current; }, [items](int i) { return items[i]; },
        int(items.size()), labelAt, std::move(onSelected), options);
    // The flag is set from the event loop rather than at once, so the arrow turns after the menu
    // has been built. With `field` as the timer's context, Qt drops the call if the field is
    // destroyed first.
    QTimer::singleShot(0, field, [guard] {
        if (guard)
            guard->setOpen(true);
    });
}

void openRangeMenu(ChartDropdownField *field, QPointer<ChartForAllSensorsPageController> owner, const QString &mark)
{
    if (!owner)
        return;
    const QStringList keys = ChartForAllSensorsPageController::rangeKeys();
    // The menu works with indices, so the key list is captured by value and outlives this call;
    // the title shown at index i and the key handed to the callback come from the same order.
    openFieldMenu(field, keys, [keys](int i) { return RangeModel::getFullTitle(keys[i]); }, owner->rangeKeyOf(mark),
                  [owner, mark](const QString &key) {
                      if (owner)
                          launch(owner->selectRangeForMark(mark, key), QStringLiteral("selectRangeForMark"));
                  });
}

