/*
 * Offers the warmhouse subtypes as radio rows built from one table. A tap writes the row's value
 * to the controller, and the effect compares the selected value with the table to mark the
 * matching row. Rows and table entries are paired by index, so both must keep the same order.
 */
#include "wizard/pages/subtype_of_warmhouse_page.h"

#include "analytics/analytics_events.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "wizard/pages/additional_settings_texts.h"
#include "wizard/subtype_of_warmhouse_controller.h"

#include <QVBoxLayout>

#include <array>

namespace {

struct SubtypeRow {
    GrowingAreaSubtype value;
    const char *title;
    const char *description;
};

// The order here is the order on the page. A new subtype needs a larger array size too; a size
// above the number of entries would leave a row with null texts.
constexpr std::array<SubtypeRow, 4> subtypeRows{{
    {GrowingAreaSubtype::hotbed, "warmhouse_subtype_balagan_header", "warmhouse_subtype_balagan_description"},
    {GrowingAreaSubtype::standardWarmhouse, "warmhouse_subtype_standard_header", "warmhouse_subtype_standard_description"},
    {GrowingAreaSubtype::industrialWarmhouse, "warmhouse_subtype_industrial_header",
     "warmhouse_subtype_industrial_description"},
    {GrowingAreaSubtype::solarLightingRoom, "warmhouse_subtype_sunny_room_header", "warmhouse_subtype_sunny_room_description"},
}};

} // namespace

SubtypeOfWarmhousePage::SubtypeOfWarmhousePage(SubtypeOfWarmhouseController &controller, QWidget *parent)
    : EquipmentStepPage(controller, QStringLiteral("warmhouse_subtype_header"),
                        QStringLiteral("warmhouse_subtype_description"), true, true, parent)
    , _rows([&] {
        // The rows are made in the initializer list so that _rows is full before _effect, declared
        // after it, uses it. Each callback copies its own value.
        QList<WizardRadioRow *> rows;
        for (const SubtypeRow &row : subtypeRows)
            rows << new WizardRadioRow(new RatioTextAdditionalSettings(translate(QString::fromLatin1(row.title)),
                                                                  translate(QString::fromLatin1(row.description))),
                                  [&controller, value = row.value] { controller.selectedSubtype = value; });
        return rows;
    }())
    , _effect(this, [this, &controller] {
        // For industrialWarmhouse only index 2 is marked; a value that matches no entry leaves
        // every row unmarked.
        const auto chosen = controller.selectedSubtype.value();
        for (std::size_t i = 0; i < subtypeRows.size(); ++i)
            _rows[qsizetype(i)]->setChosen(chosen == subtypeRows[i].value);
    })
{
    AnalyticsSubtypeOfWarmhouseRepository::send(AnalyticsSubtypeOfWarmhouseRepository::openPage);
    for (WizardRadioRow *row : _rows)
        choices()->addWidget(row);
    setOnMainButton([&controller] { launch(controller.moveToShelvingPage(), QStringLiteral("subtype step")); });
}
