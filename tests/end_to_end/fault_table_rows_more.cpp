// The fault table's rows of a new growing area made through the wizard, a key date of the
// monitoring table and the registry's settings. Each reaches its screen as a person does and
// says how that screen shows a failed save and how it is tried again.

#include "fault_table.h"
#include "widget_helpers.h"

#include "common/response_dialogs/result_box.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/buttons/kit_button.h"
#include "household_registry/application/household_registry_page_controller.h"
#include "household_registry/application/household_registry_settings_page_controller.h"
#include "household_registry/presentation/household_registry_page.h"
#include "household_registry/presentation/household_registry_settings_page.h"
#include "common/widgets/text/text_editing_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/header/monitoring_header.h"
#include "main_menu/application/main_menu_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "wizard/pages/warmhouse_name_page.h"

#include <QDate>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace demo_harness;

namespace fault_table {

namespace {

// The areas of the rows (the file is compiled with the table's other files in one unit).
const QString registrySettingsArea = QStringLiteral("Rooftop City Farm");

template<typename T>
T *ancestorOf(QWidget *widget)
{
    for (QWidget *up = widget; up; up = up->parentWidget())
        if (auto *found = qobject_cast<T *>(up))
            return found;
    return nullptr;
}

// Where a new area is put: the latitude is looked for beside the name.
const QString wizardCoordinates = QStringLiteral("47.070000, 15.440000");
const QString wizardLatitude = QStringLiteral("47.07");

// The wizard's steps only carry the draft; the day and night step's Next creates the area
// from it. Every run makes an area of its own name, which no other row looks for.
SaveRow wizardCreationRow()
{
    // The day and night step's Next, once the walk has come to it.
    auto next = std::make_shared<QPointer<KitButton>>();
    SaveRow row{QStringLiteral("growing area created, wizard"), "POST", QStringLiteral("/farm/api/v1/growing-areas"), false,
                [next](Session &session) -> Screen {
                    QLineEdit *name = session.newGrowingAreaNameField(session.app.window);
                    auto *page = name ? ancestorOf<WarmhouseNamePage>(name) : nullptr;
                    if (!page)
                        return {};
                    Screen screen{page, name, nullptr, nullptr};
                    // The name's page is covered by the steps after it, where the save is
                    // made; what it shows is the name the draft carries.
                    screen.changing.append(page);
                    screen.enter = [&session, next, field = QPointer(name)](const QString &value) {
                        if (!field)
                            return;
                        typeInto(session.app, *field, value);
                        *next = session.walkNewGrowingAreaToDayNight(session.app.window, wizardCoordinates);
                        click(next->data());
                    };
                    // The overlay over the step, which stays with its Next to press again. A reply
                    // held past the time-out comes for an area the backend made: the step finds
                    // it and goes on to the crop search, as after a reply in time.
                    screen.failed = [next](const FaultKind &fault) {
                        if (fault.delayMs > 0)
                            return route() == RouteName::searchCrops && failureOverlaysShown() == 0;
                        return failureOverlaysShown() > 0 && *next && (*next)->isVisible() && (*next)->isActive()
                            && !(*next)->isLoading();
                    };
                    return screen;
                },
                [](int run) { return QStringLiteral("Wizard Box %1").arg(run + 11); },
                // Made once: a failed creation sent again makes no second area.
                [](const DemoBackendProcess &backend, const QString &value) {
                    return backend.recordsHolding({asJsonText(value), wizardLatitude}) == 1;
                }};
    row.showsFailure = showsOwnFailure;
    // Next again, where the step is still there to press it.
    row.retry = [next](Session &, Screen &screen, const QString &) {
        if (screen.fault->delayMs == 0)
            click(next->data());
    };
    // Next creates the area and the wizard is left for the main menu at once, while the reply
    // is held; the main menu, the area's owner, then lists it. Nothing else applies: the step
    // is locked while the creation runs and the name lies steps behind it, and there is no
    // record yet whose other reply could come.
    Lifecycle life;
    life.cases = {LifeCase::closedAtOnce};
    life.close = closeToMainMenu;
    life.reopen = [](Session &session, const QString &value) -> Screen {
        session.backToMainMenu();
        Screen screen{&session.app.window, nullptr, nullptr, nullptr};
        screen.shows = [&session, value] {
            const QList<SimpleGrowingAreaModel> areas = session.menu().growingAreas.value();
            const bool listed = std::any_of(areas.cbegin(), areas.cend(), [&value](const SimpleGrowingAreaModel &area) {
                return area.name == value;
            });
            return listed ? value : QString();
        };
        return screen;
    };
    row.lifecycle = life;
    return row;
}

// The key date of the row, the sowing date: the header shows the first key dates as fields.
const QString keyDateKey = QStringLiteral("sowing_date");

// The field of the row's key date as the monitoring header shows it now: the header draws its
// date fields anew when the table changes.
QLineEdit *shownKeyDateField(QWidget &window)
{
    for (QLineEdit *field : window.findChildren<QLineEdit *>(keyDateKey))
        if (field->isVisible())
            return field;
    return nullptr;
}

SaveRow keyDateRow()
{
    SaveRow row{QStringLiteral("monitoring key date"), "POST",
                QStringLiteral("/farm/api/v1/monitoring-tables/{}/key-dates/{}"), false,
                [](Session &session) -> Screen {
                    QLineEdit *field = session.monitoringKeyDateField(session.app.window, northGreenhouse, keyDateKey);
                    auto *header = field ? ancestorOf<MonitoringHeader>(field) : nullptr;
                    if (!header)
                        return {};
                    Screen screen{header, field, nullptr, nullptr};
                    screen.masked = true;
                    // What the header's field of the date shows (its text, kept while the
                    // header draws the field anew).
                    screen.shows = [] {
                        return registry().find<MonitoringTableController>()->keyDateTextController(keyDateKey).text();
                    };
                    // The date typed through its mask (digits only) and Enter, in the field
                    // shown at the time.
                    screen.enter = [&app = session.app](const QString &value) {
                        QLineEdit *current = shownKeyDateField(app.window);
                        if (!current)
                            return;
                        typeInto(app, *current, QString(value).remove(u'.'));
                        // Enter once the overlay of a failure before has gone: it takes the key.
                        waitUntil([&app] { return !shown<ResultBox>(app.window); }, slow);
                        QTest::keyClick(current, Qt::Key_Return);
                    };
                    // Typed without its Enter: the field keeps the focus and the date.
                    screen.typeOnly = [&app = session.app](const QString &value) {
                        if (QLineEdit *current = shownKeyDateField(app.window))
                            typeInto(app, *current, QString(value).remove(u'.'));
                    };
                    return screen;
                },
                // A day that exists for every run: the editor-life axis's runs go past 30 September.
                [](int run) { return QDate(2025, 9, 11).addDays(run).toString(QStringLiteral("dd.MM.yyyy")); },
                [](const DemoBackendProcess &backend, const QString &value) {
                    const QDate day = QDate::fromString(value, QStringLiteral("dd.MM.yyyy"));
                    return backend.holds(asJsonText(keyDateKey) + u':' + asJsonText(day.toString(Qt::ISODate)));
                }};
    row.showsFailure = showsFailureOverlay;
    // A date the backend did not take goes back to the stored one; the next try is the date
    // typed again.
    row.putsBack = true;
    row.retry = [](Session &, Screen &screen, const QString &value) { screen.enter(value); };
    // A date has no pause: Enter sends it. The monitoring tab is left for the main menu right
    // after (1) the date's Enter, (2) a second date's Enter while the first one's reply is held,
    // (3) a date typed, the table on screen read again (the same week and table) while the field
    // has the focus, and then the date's Enter.
    Lifecycle life;
    life.close = closeToMainMenu;
    life.commit = [](Session &session, Screen &) {
        // Enter in the field that has the focus (a date already sent by its Enter is not sent
        // again by another one).
        if (QLineEdit *current = shownKeyDateField(session.app.window); current && current->hasFocus())
            QTest::keyClick(current, Qt::Key_Return);
    };
    life.otherReply = [](Session &, Screen &) -> std::function<bool()> {
        auto *table = registry().find<MonitoringTableController>();
        const quint64 before = table->loadGeneration();
        launch(table->loadForCurrentSection(), QStringLiteral("read the monitoring table again"));
        return [table = QPointer(table), before] { return table && table->loadGeneration() > before && !table->isLoading.value(); };
    };
    row.lifecycle = life;
    return row;
}

// The registry's settings open over its table, and a save, failed or not, ends on the table.
// The row renames the registry's grouping: the first request of the save is its columns.
SaveRow registrySettingsRow()
{
    SaveRow row{QStringLiteral("registry settings"), "PUT", QStringLiteral("/farm/api/v1/registries/{}/columns"), false,
                [](Session &session) -> Screen {
                    if (!session.openRegistryTable(session.app.window, registrySettingsArea))
                        return {};
                    auto *tab = registry().find<HouseholdRegistryPageController>();
                    HouseholdRegistryPage *page = nullptr;
                    if (!waitUntil([&] { return (page = shown<HouseholdRegistryPage>(session.app.window)) != nullptr; }, slow))
                        return {};
                    Screen screen{page, nullptr, nullptr, nullptr};
                    // The grouping's name of the registry the tab shows.
                    screen.shows = [tab] {
                        const std::optional<RegistryModel> held = tab->registry.value();
                        return held ? held->sectorType : QString();
                    };
                    // The settings from the table, the name typed, Save.
                    screen.enter = [&session](const QString &value) {
                        QLineEdit *name = session.registrySettingsNameField(session.app.window);
                        auto *settings = name ? ancestorOf<HouseholdRegistrySettingsPage>(name) : nullptr;
                        if (!settings)
                            return;
                        typeInto(session.app, *name, value);
                        click(settings->nextButton());
                    };
                    // The error text and the overlay over the table, which shows the registry
                    // as read again.
                    screen.failed = [tab](const FaultKind &) {
                        auto *settings = registry().find<HouseholdRegistrySettingsPageController>();
                        return failureOverlaysShown() > 0 && !tab->errorText.value().isEmpty()
                            && tab->uiState.value() == RegistryUiState::ready && settings && !settings->isSaving.value();
                    };
                    return screen;
                },
                [](int run) { return QStringLiteral("Tier R%1").arg(run + 11); },
                [](const DemoBackendProcess &backend, const QString &value) {
                    return backend.holds(QStringLiteral("\"sector_type\":") + asJsonText(value));
                }};
    row.showsFailure = showsOwnFailure;
    row.putsBack = true;
    // Save again: the settings opened anew, the name typed again; the save ends on the table.
    row.retry = [](Session &, Screen &screen, const QString &value) {
        screen.enter(value);
        auto *tab = registry().find<HouseholdRegistryPageController>();
        waitUntil(
            [tab] {
                auto *settings = registry().find<HouseholdRegistrySettingsPageController>();
                return tab->uiState.value() == RegistryUiState::ready && settings && !settings->isSaving.value();
            },
            slow);
    };
    // Save has no pause: (1) is Next and the growing area left for the main menu at once, while
    // the columns' reply is held (the rename comes after it). The settings give way to the
    // tab's loading while the save runs, so nothing can be typed again meanwhile, and no other
    // reply of the registry comes while its settings are open.
    Lifecycle life;
    life.cases = {LifeCase::closedAtOnce};
    life.close = closeToMainMenu;
    row.lifecycle = life;
    return row;
}

} // namespace

QList<SaveRow> moreRows()
{
    return {wizardCreationRow(), keyDateRow(), registrySettingsRow()};
}

} // namespace fault_table
