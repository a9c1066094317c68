/*
 * Offers the growing technologies as radio rows and, for soil and low volume, a field to choose a
 * substrate. Taps change nothing on the page itself: they write to the controller, and the effect
 * set up at the end of the constructor reads the controller's values back into the radios, the
 * Next button and the field. The field is rebuilt on each run of that effect, so no pointer to it
 * may be kept across a change. Button and picker callbacks hold the controller through a QPointer,
 * while the effect and the member methods use the plain reference and need the controller to be
 * alive.
 */
#include "crop/presentation/cultivation_technology_page.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/zelv_radio.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/page_frames/flow_page_frame.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/picker_field.h"
#include "crop/application/cultivation_technology_page_controller.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

// One radio row. Header and description are translation keys, not display text; the constructor
// passes them through translate().
struct TechnologyRow {
    Technology technology;
    const char *header;
    const char *description;
};

// The order here is the order on screen and also ties the radios to their technologies: the effect
// compares _radios[i] with technologyRows[i]. A new technology needs a larger array size as well
// as a new entry.
const std::array<TechnologyRow, 3> technologyRows{{
    {Technology::soil, "ground_header", "ground_description"},
    {Technology::lowVolume, "low_volume_header", "low_volume_description"},
    {Technology::hydroponic, "hydroponics_header", "hydroponics_description"},
}};

} // namespace

CultivationTechnologyPage::CultivationTechnologyPage(CultivationTechnologyPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    // QPointer turns null when the controller is destroyed, so a late tap does nothing instead of
    // reaching a dead object.
    QPointer<CultivationTechnologyPageController> guard(&controller);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(16);
    for (const TechnologyRow &row : technologyRows) {
        const Technology technology = row.technology;
        // The tile and its radio share this callback, so a tap on the texts and one on the circle
        // have the same result.
        const auto choose = [guard, technology] {
            if (guard)
                guard->setSelectedTechnology(technology);
        };
        auto *tile = new TapArea(choose, content);
        auto *line = new QHBoxLayout(tile);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto *radio = new ZelvRadio(controller.selectedTechnology.value() == technology, choose, 2, tile);
        _radios.append(radio);
        // Top alignment keeps the radio beside the heading when the description wraps to several
        // lines.
        line->addWidget(radio, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(new StyledLabel(translate(QString::fromLatin1(row.header)), TextStyleSelector::heading18(), tile));
        auto *description = new StyledLabel(translate(QString::fromLatin1(row.description)),
                                            KitText::style(KitColors::secondaryText, 14, 300), tile);
        description->setWordWrap(true);
        texts->addWidget(description);
        line->addLayout(texts, 1);
        column->addWidget(tile);
    }
    // Starts empty and holds the place between the rows and the stretch, where _rebuildField puts
    // the heading and field.
    _fieldBox = new QVBoxLayout;
    _fieldBox->setSpacing(8);
    column->addLayout(_fieldBox);
    column->addStretch(1);
    _next = new BlackButton(ButtonOptions{.onPressed = [guard] {
                                              if (guard)
                                                  guard->moveToSearchKindPage();
                                          },
                                          .label = translate(QStringLiteral("next_warmhouse_iteration")),
                                          .isActive = false});
    FlowPageFrame::fill(this, content, _next,
                        FlowPageFrameOptions{.cardHeight = 640, .onBack = [guard] {
                                                  if (guard)
                                                      guard->back();
                                              }});
    // Created after the widgets because the callback uses _next, _radios and _fieldBox without
    // null checks.
    _effect = std::make_unique<Effect>(this, [this] {
        const std::optional<Technology> technology = _controller.selectedTechnology.value();
        const std::optional<Substrate> substrate = _controller.selectedSubstrate.value();
        _next->setActive(_controller.isButtonEnabled.value());
        // An empty optional equals no technology, so without a choice each radio is off. With
        // lowVolume chosen, only i = 1 compares equal.
        for (int i = 0; i < _radios.size(); ++i)
            _radios[i]->setSelected(technology == technologyRows[std::size_t(i)].technology);
        // The substrate is read above on every run, even when _rebuildField returns early and does
        // not read it.
        Q_UNUSED(substrate);
        _rebuildField();
    });
}

// Builds the heading and field anew from the controller's current values. With no technology or
// with hydroponic the box stays empty and _field stays null, which makes openSubstratePicker do
// nothing.
void CultivationTechnologyPage::_rebuildField()
{
    KitLayout::clear(_fieldBox);
    _field = nullptr;
    const std::optional<Technology> technology = _controller.selectedTechnology.value();
    // An empty optional differs from both values, so this also covers the case where nothing is
    // chosen yet.
    if (technology != Technology::soil && technology != Technology::lowVolume)
        return;
    // The remaining cases are soil and low volume; the keys beginning with "hydroponic_type"
    // therefore serve low volume, as hydroponic itself has already returned.
    const bool soil = technology == Technology::soil;
    _fieldBox->addWidget(new StyledLabel(translate(soil ? QStringLiteral("ground_type_header") : QStringLiteral("hydroponic_type_header")),
                                         TextStyleSelector::heading18()));
    auto *field = new PickerField(translate(soil ? QStringLiteral("ground_type_description")
                                                 : QStringLiteral("hydroponic_type_description")),
                                  52, [this](QWidget *) { openSubstratePicker(); });
    const std::optional<Substrate> substrate = _controller.selectedSubstrate.value();
    field->setValue(substrate ? SubstrateTitleHelper::getTitle(*substrate) : QString());
    _fieldBox->addWidget(field);
    _field = field;
}

void CultivationTechnologyPage::openSubstratePicker()
{
    if (!_field)
        return;
    const QList<Substrate> substrates = _controller.availableSubstrates();
    QPointer<CultivationTechnologyPageController> guard(&_controller);
    // In the wide case a pick goes straight to the controller. The callbacks keep their own copy
    // of the list, so row indexes still match if the controller's list changes while the drop-down
    // is open.
    if (CustomSizeSelection::isMoreThen550(this)) {
        const std::optional<Substrate> current = _controller.selectedSubstrate.value();
        buildCustomDropdownDialogBuilder<Substrate>(
            _field, [current](const Substrate &s) { return current == s; },
            [substrates](int i) { return substrates.at(i); }, int(substrates.size()),
            [substrates](int i) { return SubstrateTitleHelper::getTitle(substrates.at(i)); },
            [guard](const Substrate &s) {
                if (guard)
                    guard->setSubstrate(s);
            },
            DropdownOptions{.dialogWidth = qreal(_field->width())});
        return;
    }
    QStringList titles;
    for (Substrate substrate : substrates)
        titles.append(SubstrateTitleHelper::getTitle(substrate));
    const int start = _controller.wheelStartRow();
    // Shared between the wheel and the dialog callback, both of which outlive this call. It begins
    // at the start row, so confirming without turning the wheel takes that row.
    auto pending = std::make_shared<int>(start);
    auto *wheel = new WheelPicker(titles, start, [pending](int index) { *pending = index; });
    // Turning the wheel only moves the pending index; the substrate is set from this callback. If
    // the wheel was left on index 2, substrates.at(2) is set. The range check drops a negative
    // index and, as 0 < 0 is false, index 0 of an empty list.
    showCustomCupertinoPickerDialog(wheel, [guard, substrates, pending] {
        if (guard && *pending >= 0 && *pending < substrates.size())
            guard->setSubstrate(substrates.at(*pending));
    });
}
