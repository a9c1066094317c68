/*
 * Builds the block with a map's yield and features, and the list slot that holds it. The slot
 * function decides whether there is a block at all and passes in the edit action; the widget then
 * decides what to show from the map and the wide flag. Editing starts from a button in the wide
 * form and from a release anywhere on the block in the narrow one.
 */
#include "tech_maps/presentation/kind_signs.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/stage_texts.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QWidget *yieldRow(const QString &value)
{
    auto *box = new QWidget;
    // The name must match the selector in the style sheet, which keeps the grey background off the
    // child labels.
    box->setObjectName(QStringLiteral("yieldRow"));
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(QStringLiteral("#yieldRow { background: #F1F1F1; border-radius: 8px; }"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(TechmapViewKit::iconTitle(translate(QStringLiteral("productivity")), TechmapViewKit::yieldIcon()), 1);
    QLabel *shown = TechmapViewKit::label(value, TechmapViewKit::textStyle(Qt::black, 14, 400));
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(shown);
    return box;
}

} // namespace

KindSigns::KindSigns(const TechmapModel &map, bool wide, std::function<void()> onEdit, QWidget *parent)
    : QWidget(parent)
    , _onEdit(std::move(onEdit))
    , _wide(wide)
{
    setObjectName(QStringLiteral("kindSigns"));
    auto *outer = new QHBoxLayout(this);
    const int side = int(ScreenPadding::getScreenPaddingNoPaddingsForLangeScreen());
    outer->setContentsMargins(side, 0, side, 0);
    outer->setSpacing(24);
    _empty = wide ? !KindSignsText::showsWide(map) : !KindSignsText::showsNarrow(map);
    // An empty block stops here with just its margins: no rows, no edit button and no hand cursor.
    if (_empty)
        return;

    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    const QString features = KindSignsText::features(map);
    const QString yield = KindSignsText::yieldRange(map.yieldForecast) + u' ' + KindSignsText::yieldMeasureTitle(map);
    // The wide form needs just a forecast to be present, while the narrow one also wants min or
    // max to be set. A forecast with neither gives a row in the wide form and none in the narrow.
    const bool showYield =
        wide ? map.yieldForecast.has_value() : (map.yieldForecast && (map.yieldForecast->min || map.yieldForecast->max));
    if (showYield) {
        _yieldText = yield;
        column->addWidget(yieldRow(yield));
    }
    if (showYield && !features.isEmpty())
        TechmapViewKit::gap(column, 12);
    if (!features.isEmpty())
        column->addWidget(TechmapViewKit::label(features, TechmapViewKit::textStyle(Qt::black, 14), true));
    outer->addLayout(column, 1);
    if (wide) {
        auto *edit = new BackgroundContainerButton(44, KitIcon{TechmapViewKit::changeIcon(), Qt::black}, _onEdit);
        edit->setObjectName(QStringLiteral("kindSignsEdit"));
        outer->addWidget(edit, 0, Qt::AlignTop);
    } else {
        setCursor(Qt::PointingHandCursor);
    }
}

void KindSigns::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed, so the rectangle test drops a press
    // that was dragged off the block.
    if (!_wide && !_empty && _onEdit && rect().contains(event->position().toPoint()))
        _onEdit();
    QWidget::mouseReleaseEvent(event);
}

QWidget *makeKindSignsSlot(ChooseStepController &controller, const std::optional<TechmapModel> &map, bool stagesTab,
                           bool wide)
{
    if (!stagesTab || !map) {
        // The 1 px widget keeps the slot's place in the list, so the items after it have the same
        // index whether or not the block is shown.
        auto *empty = new QWidget;
        empty->setFixedHeight(1);
        return empty;
    }
    QPointer<ChooseStepController> owner(&controller);
    auto *kinds = new KindSigns(*map, wide, [owner] {
        if (owner)
            owner->toTechmapKindSignsEditPage();
    });
    // These widget margins add to those of the inner layout: the narrow form gets 16 px above, the
    // wide form 32 px below.
    kinds->setContentsMargins(0, wide ? 0 : 16, 0, wide ? 32 : 0);
    return kinds;
}
