/*
 * Shows the tank choice as radio rows, with a count field that appears under the last one, and
 * ties both to the controller. A tap goes into the controller through the callbacks, and the
 * effect reads the outcome back to mark the chosen row and to show or hide the count field. The
 * effect is initialised after the rows, the span and the field because it uses all three. The main
 * button starts the controller's move to the next step.
 */
#include "wizard/pages/water_container_page.h"

#include "analytics/analytics_events.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "wizard/pages/additional_settings_texts.h"
#include "wizard/water_container_controller.h"

#include <QVBoxLayout>

WaterContainerPage::WaterContainerPage(WaterContainerController &controller, QWidget *parent)
    : EquipmentStepPage(controller, QStringLiteral("warmhouse_number_of_watering_containers_header"),
                        QStringLiteral("warmhouse_number_of_watering_containers_description"), false, false, parent)
    , _rows([&] {
        QList<WizardRadioRow *> rows;
        // Values below otherQuantity are labelled with their own number; otherQuantity itself
        // becomes the last row.
        for (int value = 1; value <= WaterContainerController::otherQuantity; ++value) {
            const QString text = value < WaterContainerController::otherQuantity
                                     ? QString::number(value) + u' ' + translate(QStringLiteral("one_tank"))
                                     : translate(QStringLiteral("other_quantity"));
            rows << new WizardRadioRow(new RatioOneLineTextAdditionalSettings(text),
                                  [&controller, value] { controller.selectByRadio(value); });
        }
        return rows;
    }())
    , _span(new QWidget)
    , _field(new CountPickerField(QStringLiteral("select_amount_of_tanks"),
                                  {.count = [&controller] { return controller.tanks.value(); },
                                   .beginSelection = [&controller] { controller.beginCountSelection(); },
                                   .setPending = [&controller](int value) { controller.pendingCount = value; },
                                   .apply = [&controller](bool isCupertino) { controller.updateAmountOfTanks(isCupertino); }}))
    , _effect(this, [this, &controller] {
        const auto chosen = controller.selectedTanksOption.value();
        // Row 0 stands for value 1, so a row's index is one less than the value it passes to
        // selectByRadio.
        for (int i = 0; i < _rows.size(); ++i)
            _rows[i]->setChosen(chosen == i + 1);
        _span->setVisible(chosen == WaterContainerController::otherQuantity);
        // The result is dropped on purpose: the read ties the effect to the count, so a new count
        // runs it again and the field repaints.
        controller.tanks.value();
        _field->update();
    })
{
    AnalyticsWaterContainerRepository::send(AnalyticsWaterContainerRepository::openPage);
    for (WizardRadioRow *row : _rows)
        choices()->addWidget(row);
    auto *span = new QVBoxLayout(_span);
    span->setContentsMargins(0, 8, 0, 0);
    span->setSpacing(8);
    span->addWidget(new StyledLabel(translate(QStringLiteral("amount_of_tanks")), KitText::style(KitColors::black, 14, 400)));
    span->addWidget(_field);
    choices()->addWidget(_span);
    setOnMainButton(
        [&controller] { launch(controller.moveToCO2GeneratorPage(), QStringLiteral("water container step")); });
}
