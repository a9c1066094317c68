// The fault table's rows of the farm's inner screens: the registry and monitoring tables, the
// climate tab and the map editor. Each reaches its screen as a person does and says how that
// screen shows a failed save and how it is tried again.

#include "fault_table.h"
#include "widget_helpers.h"

#include "common/widgets/app_bars/stage_redactor_additional_app_bar.h"
#include "household_registry/household_registry_table/household_registry_grid.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/resizable_editable_table.h"
#include "inner_page/climate/application/climate_page_controller.h"
#include "inner_page/climate/presentation/climate_page.h"
#include "inner_page/climate/presentation/dialogs/climate_targets_dialog.h"
#include "inner_page/climate/presentation/widgets/climate_air_circulation_card.h"
#include "inner_page/climate/presentation/widgets/climate_controls.h"
#include "inner_page/climate/presentation/widgets/climate_indicator_card.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/presentation/choose_step_large_layout.h"
#include "tech_maps/presentation/stage_card.h"
#include "tech_maps/presentation/stage_editor/change_step_page.h"
#include "tech_maps/presentation/techmap_header.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace demo_harness;

namespace fault_table {

namespace {


// How often the backend logged the save's request: a save that came back failed shows
// nothing on some screens but the end of its saving.
std::function<int()> requestCount(const DemoBackendProcess &backend, const QByteArray &method, const QString &path)
{
    return [&backend, method, path] { return backend.requestsLogged(method, path); };
}

void clickAt(QWidget *widget, QPoint at)
{
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

ClimatePage *openClimateTab(Session &session)
{
    return session.openClimateTab(session.app.window, northGreenhouse);
}

ChooseStepController *openFirstMap(Session &session)
{
    return session.openFirstMap(session.app.window, northGreenhouse);
}

// The field that has the focus left with Tab, as a person leaves a cell.
void leaveWithTab(Session &session, Screen &)
{
    if (QWidget *focused = session.app.window.focusWidget())
        QTest::keyClick(focused, Qt::Key_Tab);
    widget_helpers::settle();
}

// The climate tab's saves: the tab left for the main menu; another reply of the zones is the
// tab reading them again.
Lifecycle climateLifecycle()
{
    // The zones read again, waited for through the controller's own load: on a slow machine
    // the backend's log is not a sure sign that the reply has been taken.
    return {.close = closeToMainMenu, .otherReply = [](Session &, Screen &) -> std::function<bool()> {
                auto *climate = registry().find<ClimatePageController>();
                const QString area = climate ? climate->currentGrowingAreaId.value() : QString();
                if (area.isEmpty())
                    return {};
                return awaited(climate->loadClimateData(area));
            }};
}

// The map editor's saves: the tab left for the main menu; another reply of the map is the
// editor reading its details again.
Lifecycle mapLifecycle()
{
    return {.close = closeToMainMenu, .otherReply = [](Session &, Screen &) {
                return awaited(ChooseStepController::openIn(registry())->fetchTechmapsDetails());
            }};
}

const QString registryRowPath = QStringLiteral("/farm/api/v1/registries/{}/rows/{}");
const QString monitoringEntryPath = QStringLiteral("/farm/api/v1/monitoring-tables/{}/parameters/{}/entries/{}");
const QString indicatorPath = QStringLiteral("/scada/api/v1/automation-zones/{}/indicators/{}");
const QString airCirculationPath = QStringLiteral("/scada/api/v1/automation-zones/{}/air-circulation");

// The place of the registry row's column in the table, or -1.
int registryCellColumn(const QString &key)
{
    const QList<TableColumnInfo> columns = registry().find<HouseholdRegistryTablePageController>()->columns.value();
    const auto at = std::find_if(columns.cbegin(), columns.cend(), [&key](const TableColumnInfo &each) { return each.key == key; });
    return at == columns.cend() ? -1 : int(at - columns.cbegin());
}

SaveRow registryCellRow()
{
    static const QString column = QStringLiteral("vegetable_batch");
    SaveRow row{QStringLiteral("registry cell"), "PUT", registryRowPath, false,
                [](Session &session) -> Screen {
                    QLineEdit *editor = session.registryCellEditor(session.app.window, northGreenhouse, column);
                    auto *grid = shown<HouseholdRegistryGrid>(session.app.window);
                    if (!editor || !grid)
                        return {};
                    auto *table = registry().find<HouseholdRegistryTablePageController>();
                    Screen screen{grid, editor, nullptr, nullptr};
                    screen.shows = [table] { return table->cellText(0, column); };
                    // The table's one editor: Tab takes it down the column to the next row's cell.
                    screen.fieldOnValue = [grid = QPointer(grid)] {
                        return grid && grid->table()->focusedCell() == TableNavigation::Cell{0, registryCellColumn(column)};
                    };
                    // A refusal marks the row as not saved; the other faults show the overlay
                    // once and the row goes again on its own.
                    screen.failed = [table](const FaultKind &fault) {
                        return failureOverlaysShown() > 0 && table->isRowMarkedNotSaved(0) == fault.isRefusal();
                    };
                    return screen;
                },
                [](int run) { return QStringLiteral("Batch R%1").arg(run + 11); },
                [](const DemoBackendProcess &backend, const QString &value) { return backend.holdsTextValue(value); }};
    row.showsFailure = showsOwnFailure;
    // The cell is typed into through its editor, focused again where the editor went with the
    // cell left; another reply of the row is another cell of it saved (its reply held as this
    // one's). A cell keeps its text as typed and the row goes whole after its last edit, so
    // that save carries the typing too: one request, as in the other rows.
    row.lifecycle = Lifecycle{
        .close = closeToMainMenu,
        .type = [](Session &session, Screen &screen, const QString &value) {
            // The editor moves on with the cell left: the cell is focused again each time.
            auto *grid = qobject_cast<HouseholdRegistryGrid *>(screen.scope.data());
            if (grid && grid->table()->focusCell(0, registryCellColumn(column)))
                screen.field = grid->table()->editor();
            if (screen.field)
                typeInto(session.app, *screen.field, value);
        },
        .commit = leaveWithTab,
        .otherReply = [](Session &session, Screen &) {
            registry().find<HouseholdRegistryTablePageController>()->setCellValue(QStringLiteral("Irrigation line"), QStringLiteral("L9"), 0);
            return replyCame(session.backend, "PUT", registryRowPath, heldReplyMs + 500);
        }};
    // A tap on the row's mark after a refusal; after another fault the row's own resend.
    row.retry = [](Session &, Screen &screen, const QString &) {
        auto *grid = qobject_cast<HouseholdRegistryGrid *>(screen.scope.data());
        if (grid && screen.fault && screen.fault->isRefusal())
            clickAt(grid->table(), grid->table()->rowMarkRect(0).center().toPoint());
    };
    return row;
}

// The cell the monitoring row reached last: the reach takes the first empty one, which a case
// fills, so the table opened again is looked at on that cell.
struct MonitoringCellKey {
    QString parameterKey;
    QDate day;
};
MonitoringCellKey lastMonitoringCell;

SaveRow monitoringCellRow()
{
    SaveRow row{QStringLiteral("monitoring cell"), "POST", monitoringEntryPath, false,
                [](Session &session) -> Screen {
                    const std::optional<MonitoringCellSpot> spot =
                        session.firstEmptyMonitoringCell(session.app.window, northGreenhouse, MonitoringCellKind::number);
                    if (!spot)
                        return {};
                    auto *monitoring = registry().find<MonitoringTableController>();
                    lastMonitoringCell = {spot->parameterKey, spot->day};
                    Screen screen{spot->grid, spot->grid->editor(), nullptr, nullptr};
                    screen.fieldName = QString::fromLatin1(MonitoringEditableCell::editorName);
                    screen.shows = [monitoring, key = spot->parameterKey, day = spot->day] {
                        const std::optional<MonitoringValue> value = monitoring->getValue(key, day);
                        return value ? value->rawValue : QString();
                    };
                    // The edit, and the next try: the cell clicked, its value typed, the cell left.
                    screen.typeOnly = [&app = session.app, grid = QPointer(spot->grid), centre = spot->centre](const QString &value) {
                        if (!grid)
                            return;
                        app.window.activateWindow();
                        (void)QTest::qWaitForWindowActive(&app.window);
                        clickAt(grid, centre);
                        widget_helpers::settle();
                        QWidget *editor = grid->editor();
                        if (!editor || !editor->isVisible())
                            return;
                        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClicks(editor, value);
                    };
                    screen.enter = [typed = screen.typeOnly, grid = QPointer(spot->grid)](const QString &value) {
                        typed(value);
                        if (QWidget *editor = grid ? grid->editor() : nullptr; editor && editor->isVisible())
                            QTest::keyClick(editor, Qt::Key_Tab);
                    };
                    return screen;
                },
                [](int run) { return QStringLiteral("%1.5").arg(run + 11); },
                [](const DemoBackendProcess &backend, const QString &value) { return backend.holdsTextValue(value); }};
    row.showsFailure = showsFailureOverlay;
    row.putsBack = true;
    // The cell entered (clicked, typed, left) in (1) and (2); in (3) it is clicked and typed
    // (`Screen::typeOnly`), and left with Tab once the table was read again under it.
    row.lifecycle = Lifecycle{
        .close = closeToMainMenu,
        .commit = leaveWithTab,
        .reopen = [](Session &session, const QString &) -> Screen {
            MonitoringTableController *monitoring = session.openMonitoringTab(session.app.window, northGreenhouse);
            if (!monitoring)
                return {};
            Screen screen{&session.app.window, nullptr, nullptr, nullptr};
            screen.shows = [monitoring = QPointer(monitoring), cell = lastMonitoringCell] {
                const std::optional<MonitoringValue> value = monitoring ? monitoring->getValue(cell.parameterKey, cell.day) : std::nullopt;
                return value ? value->rawValue : QString();
            };
            return screen;
        },
        .otherReply = [](Session &, Screen &) {
            return awaited(registry().find<MonitoringTableController>()->loadForCurrentSection());
        }};

    row.retry = [](Session &, Screen &screen, const QString &value) { screen.enter(value); };
    return row;
}

SaveRow mapTitleRow()
{
    SaveRow row{QStringLiteral("map title"), "PUT", QStringLiteral("/farm/api/v1/techmaps/{}"), false,
                [](Session &session) -> Screen {
                    ChooseStepController *editor = openFirstMap(session);
                    if (!editor)
                        return {};
                    editor->startInlineTechmapTitleEdit();
                    ChooseStepLargeLayout *layout = nullptr;
                    if (!waitUntil([&] { return (layout = shown<ChooseStepLargeLayout>(session.app.window)) && layout->header()->titleField()->isVisible(); }, slow))
                        return {};
                    // The editor appends the cards out of view after its first frame.
                    if (!waitUntilDrawn(*layout))
                        return {};
                    TechmapBigHeader *header = layout->header();
                    Screen screen{layout, header->titleField(), nullptr, nullptr};
                    screen.changing.append(header);
                    // The title's status says so for a moment.
                    screen.failed = [title = QPointer(header)](const FaultKind &) {
                        return title && title->statusText() == translate(QStringLiteral("not_saved"));
                    };
                    return screen;
                },
                [](int run) { return QStringLiteral("Map R%1").arg(run + 11); },
                [](const DemoBackendProcess &backend, const QString &value) { return backend.holdsTextValue(value); }};
    row.showsFailure = showsOwnFailure;
    row.failureStays = false;
    row.lifecycle = mapLifecycle();
    // The typed title stays, whether the field kept the focus or lost it meanwhile (to the
    // overlay of a row before); the next edit sends it whole.
    row.retry = [](Session &session, Screen &screen, const QString &value) {
        ChooseStepController *editor = ChooseStepController::openIn(registry());
        if (editor && !screen.field->isVisible())
            editor->startInlineTechmapTitleEdit();
        waitUntil([&screen] { return screen.field->isVisible(); }, slow);
        editAgain(session.app, *screen.field, value);
    };
    return row;
}

SaveRow stageLimitRow()
{
    SaveRow row{QStringLiteral("stage limit"), "PUT", QStringLiteral("/farm/api/v1/stages/{}"), false,
                [](Session &session) -> Screen {
                    QString key;
                    ChangeStepForm *form = session.openStageWithDecimalLimit(session.app.window, northGreenhouse, key);
                    StageRedactorAdditionalAppBar *header = nullptr;
                    if (!form || !waitUntil([&] { return (header = shown<StageRedactorAdditionalAppBar>(session.app.window)) != nullptr; }, slow))
                        return {};
                    Screen screen{form, form->limitField(key, true), nullptr, nullptr};
                    screen.changing.append(header);
                    screen.failed = [bar = QPointer(header)](const FaultKind &) {
                        return bar && bar->status() == StageRedactorAdditionalAppBar::Status::failed
                            && bar->retryButton() && bar->retryButton()->isVisible();
                    };
                    return screen;
                },
                [](int run) { return QStringLiteral("%1.25").arg(run + 90); },
                [](const DemoBackendProcess &backend, const QString &value) { return backend.holds(value); }};
    row.showsFailure = showsOwnFailure;
    row.lifecycle = mapLifecycle();
    // The sheet header's retry.
    row.retry = [](Session &, Screen &screen, const QString &) {
        if (auto *header = qobject_cast<StageRedactorAdditionalAppBar *>(screen.changing.value(0).data()))
            click(header->retryButton());
    };
    return row;
}

SaveRow climateRateRow()
{
    SaveRow row{QStringLiteral("climate rate, change-plan dialog"), "PUT", indicatorPath, false,
                [](Session &session) -> Screen {
                    ClimatePage *climate = openClimateTab(session);
                    if (!climate)
                        return {};
                    climate->indicatorCards().at(0)->showChangePlanDialog();
                    ClimateTargetsContent *plan = nullptr;
                    if (!waitUntil([&] { return (plan = shown<ClimateTargetsContent>(session.app.window)) != nullptr; }, slow))
                        return {};
                    QTest::qWait(500); // the plan's cards are drawn a moment after the dialog
                    widget_helpers::settle();
                    Screen screen{plan, plan->increaseField()->editor(), nullptr, nullptr};
                    screen.changing.append(plan->saveStatus());
                    // "not_saved" with its retry.
                    screen.failed = [status = QPointer(plan->saveStatus())](const FaultKind &) {
                        auto *retry = status ? status->findChild<QWidget *>(QStringLiteral("retry")) : nullptr;
                        return retry && retry->isVisible();
                    };
                    return screen;
                },
                [](int run) { return QString::number(run + 20); },
                [](const DemoBackendProcess &backend, const QString &value) { return backend.holds(QStringLiteral("\"increase_rate\":") + value); }};
    row.showsFailure = showsOwnFailure;
    row.lifecycle = climateLifecycle();
    row.retry = [](Session &, Screen &screen, const QString &) {
        if (auto *plan = qobject_cast<ClimateTargetsContent *>(screen.scope.data()))
            click(plan->saveStatus()->findChild<QWidget *>(QStringLiteral("retry")));
    };
    return row;
}

// The climate tab's saves that show nothing when they fail: the zone goes back to what the
// backend confirmed while the field being typed in keeps the typing; the next edit sends it.
// Their failure state is the save that came back and left nothing saving.
Screen climateFieldScreen(Session &session, QWidget *scope, QLineEdit *field, const QString &path,
                          QProperty<QSet<QString>> ClimatePageController::*saving)
{
    if (!field)
        return {};
    auto *climate = registry().find<ClimatePageController>();
    Screen screen{scope, field, nullptr, nullptr};
    screen.failed = [climate, saving, count = requestCount(session.backend, "PUT", path),
                     before = session.backend.requestsLogged("PUT", path)](const FaultKind &) {
        return count() > before && (climate->*saving).value().isEmpty();
    };
    return screen;
}

SaveRow climateTargetRow()
{
    SaveRow row{QStringLiteral("climate day target"), "PUT", indicatorPath, false,
                [](Session &session) -> Screen {
                    ClimatePage *climate = openClimateTab(session);
                    if (!climate)
                        return {};
                    // A zone whose targets are set by hand: with the detection on, the first
                    // key typed switches it off with a save of its own.
                    // The card is looked at once its indicator is in and it has drawn its
                    // texts (on a busy machine the reach can come first).
                    ClimateIndicatorPlaceholderCard *manual = nullptr;
                    waitUntil(
                        [&] {
                            for (ClimateIndicatorPlaceholderCard *card : climate->indicatorCards())
                                if (const auto &indicator = card->inputs().indicator; indicator && !indicator->targetDetectionEnabled)
                                    return (manual = card) != nullptr;
                            return false;
                        },
                        slow);
                    if (!manual || !waitUntilDrawn(*manual))
                        return {};
                    return climateFieldScreen(session, manual, manual->dayField()->editor(), indicatorPath,
                                              &ClimatePageController::savingTargetKeys);
                },
                [](int run) { return QString::number(run + 30); },
                [](const DemoBackendProcess &backend, const QString &value) { return backend.holds(QStringLiteral("\"day_target\":") + value); }};
    row.showsFailure = showsOwnFailure;
    row.lifecycle = climateLifecycle();
    row.retry = [](Session &session, Screen &screen, const QString &value) { editAgain(session.app, *screen.field, value); };
    return row;
}

// The pulse duration field an air-circulation card shows (one it drew before may wait for its
// deletion).
QLineEdit *shownPulseField(QWidget *card)
{
    if (card)
        for (QLineEdit *line : card->findChildren<QLineEdit *>(QStringLiteral("airWorkValue")))
            if (line->isVisible())
                return line;
    return nullptr;
}

SaveRow airCirculationRow()
{
    SaveRow row{QStringLiteral("air circulation pulse duration"), "PUT", airCirculationPath, false,
                [](Session &session) -> Screen {
                    ClimatePage *climate = openClimateTab(session);
                    if (!climate)
                        return {};
                    // The air-circulation cards come with their own reply, after the indicator cards.
                    ClimateAirCirculationCard *found = nullptr;
                    QLineEdit *field = nullptr;
                    waitUntil(
                        [&] {
                            for (ClimateAirCirculationCard *card : climate->airCirculationCards())
                                if (auto *line = card->findChild<QLineEdit *>(QStringLiteral("airWorkValue")); card->isVisible() && line && line->isVisible()) {
                                    found = card;
                                    field = line;
                                    return true;
                                }
                            return false;
                        },
                        slow);
                    Screen screen = climateFieldScreen(session, found, field, airCirculationPath, &ClimatePageController::savingAirCirculationKeys);
                    // The card draws its fields anew when it takes a model while none of them has
                    // the focus: what it shows is its pulse field of the moment.
                    screen.shows = [card = QPointer<QWidget>(found)] {
                        QLineEdit *line = shownPulseField(card);
                        return line ? line->text() : QString();
                    };
                    return screen;
                },
                [](int run) { return QString::number(run + 20); },
                [](const DemoBackendProcess &backend, const QString &value) {
                    return backend.holds(QStringLiteral("\"pulse_duration\":\"00:%1:00\"").arg(value));
                }};
    row.showsFailure = showsOwnFailure;
    row.lifecycle = climateLifecycle();
    // The next edit, in the pulse field the card shows now (it draws its fields anew when it
    // takes a model while none of them has the focus).
    row.retry = [](Session &session, Screen &screen, const QString &value) {
        if (QLineEdit *field = shownPulseField(screen.scope))
            editAgain(session.app, *field, value);
    };
    return row;
}

} // namespace

QList<SaveRow> innerScreenRows()
{
    return {registryCellRow(), monitoringCellRow(), mapTitleRow(), stageLimitRow(),
            climateTargetRow(), climateRateRow(), airCirculationRow()};
}

} // namespace fault_table
