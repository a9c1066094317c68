/*
 * Lets the user choose the time range of one indicator and, on narrow layouts, shows the selected
 * value's details in the same place. A wide RangeBar is a dropdown field whose label follows the
 * range key. A narrow one swaps between RangeSelectorForMark and CurrentIndexInformation as the
 * controller's isValueSelected changes, cross-fading the two. Taps go to the controller, and
 * effects reading its state for the mark bring the result back, so the widgets do not change their
 * own selection.
 */
#include "charts_for_all_sensors/presentation/range_bar.h"

#include "charts/data/range_model.h"
#include "charts/widgets/current_index_information.h"
#include "charts_for_all_sensors/application/all_sensors_charts_hooks.h"
#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "charts_for_all_sensors/presentation/all_data_chart_element.h"
#include "charts_for_all_sensors/presentation/all_sensors_looks.h"
#include "charts_for_all_sensors/presentation/chart_dropdown_field.h"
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

namespace {

// A range chip: its title on one line, framed when selected.
class RangeChip : public TapArea {
public:
    RangeChip(const QString &key, bool selected, bool compact, std::function<void()> onTap, QWidget *parent = nullptr)
        : TapArea(std::move(onTap), parent)
        , _title(RangeModel::getTitle(key))
        , _selected(selected)
        , _compact(compact)
    {
        setObjectName(QStringLiteral("rangeChip_") + key);
        fitTitle();
        setCursor(Qt::PointingHandCursor);
    }

    bool isSelected() const { return _selected; }

    // The early return matters because showChips calls this on every chip: only the chip that
    // loses the frame and the one that gains it are resized and repainted.
    void setSelected(bool selected)
    {
        if (_selected == selected)
            return;
        _selected = selected;
        fitTitle();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (_selected) {
            painter.setPen(QPen(AllSensorsLooks::frameGrey, 1));
            painter.setBrush(Qt::NoBrush);
            const double radius = _compact ? 6 : 10;
            // The half-pixel inset centres the 1 pixel pen on pixel centres, which keeps the frame
            // sharp and inside the widget.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        KitText::drawLine(painter, QRectF(rect()), KitText::style(KitColors::black, 14, _selected ? 400 : 300), _title);
    }

private:
    // The selected title is heavier, so wider.
    void fitTitle()
    {
        const TextStyle style = KitText::style(KitColors::black, 14, _selected ? 400 : 300);
        // Rounding up keeps the last letter from being cut; 24 is the room beside the title. A
        // title 40.3 wide gives 41 + 24 = 65. The style must match the one in paintEvent.
        setFixedSize(int(std::ceil(KitText::width(style, _title))) + 24, 32);
    }

    QString _title;
    bool _selected;
    bool _compact;
};

} // namespace

// Compact chips sit directly in this widget's own layout. Otherwise they go into a holder inside a
// horizontal scroll area, so a row wider than the window can still be reached. _holder and _row
// hide that difference from showChips.
RangeSelectorForMark::RangeSelectorForMark(ChartForAllSensorsPageController &controller, const QString &mark,
                                           bool isCompact, QWidget *parent)
    : QWidget(parent)
    , _isCompact(isCompact)
    , _owner(&controller)
    , _mark(mark)
    , _rebuild(this, [this] { showChips(); }, &controller)
{
    setObjectName(QStringLiteral("RangeSelectorForMark"));
    // Comes before the effect below, which reads this mark's state from the controller.
    controller.initMark(mark);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _holder = this;
    _row = outer;
    if (!isCompact) {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("rangeChipScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->setFixedHeight(40);
        _holder = new QWidget(scroll);
        _row = new QHBoxLayout(_holder);
        _row->setContentsMargins(0, 0, 0, 0);
        scroll->setWidget(_holder);
        outer->addWidget(scroll);
    }
    _row->setSpacing(4);
    // A tap on a chip changes the range: the marks follow on the next turn.
    _effect = std::make_unique<Effect>(this, [this] {
        if (!_owner)
            return;
        // Reading the key here ties the effect to it; showChips later works from the stored copy.
        _current = _owner->mark(_mark).rangeKey.value();
        _rebuild.schedule();
    });
    // Makes the chips now instead of on the next turn, so the row is not empty when first laid
    // out.
    _rebuild.flush();
}

void RangeSelectorForMark::showChips()
{
    // The ranges are fixed: the chips are made once and a new range only moves the mark.
    if (!_chips.isEmpty()) {
        // The cast relies on _chips holding nothing but the RangeChip objects inserted below.
        for (auto chip = _chips.cbegin(); chip != _chips.cend(); ++chip)
            static_cast<RangeChip *>(chip.value())->setSelected(chip.key() == _current);
        return;
    }
    // The chips capture a guarded pointer, since a tap may come after the controller is gone.
    QPointer<ChartForAllSensorsPageController> owner = _owner;
    for (const QString &key : ChartForAllSensorsPageController::rangeKeys()) {
        // Stretches go between compact chips but not before the first, so they spread over the
        // full width with the outer two at the edges.
        if (_isCompact && _row->count() > 0)
            _row->addStretch(1);
        auto *chip = new RangeChip(key, key == _current, _isCompact, [owner, mark = _mark, key] {
            if (owner)
                launch(owner->selectRangeForMark(mark, key), QStringLiteral("selectRangeForMark"));
        }, _holder);
        _chips.insert(key, chip);
        _row->addWidget(chip);
    }
    // In the scrolling row the spare width goes after the last chip, which keeps the chips
    // together at the left.
    if (!_isCompact)
        _row->addStretch(1);
}

// --- RangeBar ---

RangeBar::RangeBar(ChartForAllSensorsPageController &controller, const QString &mark, bool isWide, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _mark(mark)
    , _column(new QVBoxLayout(this))
    , _rebuild(this, [this] { show(_controller.mark(_mark).isValueSelected.value()); })
{
    setObjectName(QStringLiteral("RangeBar"));
    _column->setContentsMargins(0, 0, 0, 0);
    controller.initMark(mark);
    // The wide form ends with the return below: it never schedules _rebuild or swaps content, and
    // its only effect keeps the label in step with the range key.
    if (isWide) {
        QPointer<ChartForAllSensorsPageController> owner(&controller);
        auto *field = new ChartDropdownField(RangeModel::getFullTitle(controller.rangeKeyOf(mark)),
                                             [owner, mark](QWidget *anchor) {
                                                 openRangeMenu(static_cast<ChartDropdownField *>(anchor), owner, mark);
                                             },
                                             this);
        field->setObjectName(QStringLiteral("rangeDropdown"));
        field->setFixedWidth(170);
        _column->addWidget(field);
        // The effect checks both pointers, because the field and the controller can go away
        // independently of it.
        QPointer<ChartDropdownField> guard(field);
        _effect = std::make_unique<Effect>(this, [guard, owner, mark] {
            if (guard && owner)
                guard->setLabel(RangeModel::getFullTitle(owner->mark(mark).rangeKey.value()));
        });
        return;
    }
    // The value is read only to tie the effect to it; the rebuild reads it again when it runs.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.mark(_mark).isValueSelected.value();
        _rebuild.schedule();
    });
    // Updates the details in place when another value is selected, without a new cross-fade. All
    // three values are read before the cast, so the effect stays tied to them even while the chips
    // are showing and the cast gives null.
    _valuesEffect = std::make_unique<Effect>(this, [this] {
        const MarkState &state = _controller.mark(_mark);
        const QString stage = state.selectedStageLabel.value();
        const DateTime time = state.selectedTime.value();
        const bool transition = state.isSelectedAtTransition.value();
        if (auto *information = qobject_cast<CurrentIndexInformation *>(_content.data()))
            information->setValues(stage, time, transition);
    });
    _rebuild.flush();
}

// Swaps the content for the given state. A repeated call with the same state returns at once, so
// it neither rebuilds the content nor restarts the fade. On the first call nothing is leaving, and
// the new content simply fades in.
void RangeBar::show(bool selected)
{
    if (_shown == int(selected))
        return;
    _shown = int(selected);
    const QPointer<QWidget> leaving = _content;
    if (leaving) {
        // The old content stays where it stood, over the new one, and fades out as the new one
        // fades in; it takes no press meanwhile.
        const QRect at = leaving->geometry();
        _column->removeWidget(leaving);
        leaving->setGeometry(at);
        leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
        fadeOpacity(leaving, 1, 0, std::chrono::milliseconds(crossFadeMs), QEasingCurve::InOutQuad,
                    [gone = QPointer<QWidget>(leaving)] {
                        // The bar may be destroyed during the fade and take its child with it, so
                        // the pointer is checked before the deletion.
                        if (gone)
                            gone->deleteLater();
                    });
    }
    const MarkState &state = _controller.mark(_mark);
    QWidget *next = nullptr;
    // The details start with the values current now, and _valuesEffect keeps them up to date
    // afterwards. The chips are compact when the window is not wider than 550, which is decided
    // here, once for each new selector.
    if (selected)
        next = new CurrentIndexInformation(state.selectedStageLabel.value(), state.selectedTime.value(),
                                           state.isSelectedAtTransition.value(), this);
    else
        next = new RangeSelectorForMark(_controller, _mark, !CustomSizeSelection::isWidthMoreThen550(*window()), this);
    fadeOpacity(next, 0, 1, std::chrono::milliseconds(crossFadeMs), QEasingCurve::InOutQuad);
    _column->addWidget(next);
    // From here on _valuesEffect addresses the new content, and the leaving one keeps its last
    // values while it fades.
    _content = next;
    // A newly created child is stacked above its siblings, so the old content has to be raised to
    // fade out on top.
    if (leaving)
        leaving->raise();
}
