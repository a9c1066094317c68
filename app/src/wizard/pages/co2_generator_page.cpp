/*
 * Offers two radio rows whose state lives in the controller: a tap writes the answer there, and
 * the effect marks the rows from it.
 */
#include "wizard/pages/co2_generator_page.h"

#include "analytics/analytics_events.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "wizard/co2_generator_controller.h"
#include "wizard/pages/additional_settings_texts.h"

#include <QVBoxLayout>

// The rows come before the effect because its body uses both of them. They are made without a
// parent and get one when they are added to the choices column.
CO2GeneratorPage::CO2GeneratorPage(CO2GeneratorController &controller, QWidget *parent)
    : EquipmentStepPage(controller, QStringLiteral("warmhouse_co2_generator_header"),
                        QStringLiteral("warmhouse_co2_generator_description"), false, false, parent)
    , _no(new WizardRadioRow(new RatioOneLineTextAdditionalSettings(translate(QStringLiteral("do_not_use"))),
                        [&controller] { controller.usesCo2Generator = false; }))
    , _yes(new WizardRadioRow(new RatioOneLineTextAdditionalSettings(translate(QStringLiteral("use"))),
                         [&controller] { controller.usesCo2Generator = true; }))
    , _effect(this, [this, &controller] {
        const auto chosen = controller.usesCo2Generator.value();
        // The two comparisons cannot both hold, so at most one row is marked.
        _no->setChosen(chosen == false);
        _yes->setChosen(chosen == true);
    })
{
    AnalyticsCO2GeneratorRepository::send(AnalyticsCO2GeneratorRepository::pageOpen);
    choices()->addWidget(_no);
    choices()->addWidget(_yes);
    setOnMainButton([&controller] { launch(controller.confirm(), QStringLiteral("CO2 generator step")); });
}
