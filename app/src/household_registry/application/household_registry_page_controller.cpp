/*
 * Loads the registry of the open area and keeps the state that decides which view the tab shows. A
 * notifier on the area's loading flag starts a load when the area has loaded and differs from the
 * one loaded last. The reply ends in the table, the error view or the create prompt. A generation
 * counter, raised by loads, external updates and closing, makes older replies recognisable so they
 * are dropped. The other methods move between views by setting the state, after storing what the
 * next view needs.
 */
#include "household_registry/application/household_registry_page_controller.h"

#include "household_registry/application/household_registry_settings_page_controller.h"
#include "household_registry/application/registry_tab_hooks.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"

#include "common/data/api_client.h"
#include "common/domain/farm_resources_log.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"

using RegistryTabSupport::parsedCount;
using RegistryTabSupport::registered;

namespace {

// The table controller need not be registered when the tab has something for it, so callers get
// null and skip the binding.
HouseholdRegistryTablePageController *tableController()
{
    ControllerRegistry &controllers = ControllerRegistry::instance();
    return controllers.isRegistered<HouseholdRegistryTablePageController>()
               ? controllers.find<HouseholdRegistryTablePageController>()
               : nullptr;
}

// A server failure that reports a missing registry means the area has none yet.
bool isNotFound(const RegistryFailure &failure)
{
    // The text is only examined for server errors; a failure of another kind stays an error even
    // if its message contains 404.
    return failure.is(RegistryFailureKind::serverError)
           && (failure.message().contains(QStringLiteral("404"))
               || failure.message().contains(QStringLiteral("not found"), Qt::CaseInsensitive));
}

} // namespace

HouseholdRegistryPageController::HouseholdRegistryPageController(std::optional<RegistryRepository> repository)
    : _repository(repository ? std::move(*repository)
                             : RegistryRepository(RegistryProvider(ApiClient::instance().httpClient())))
{
}

void HouseholdRegistryPageController::onInit()
{
    const RegistryTabHooks &hooks = RegistryTabHooks::installed();
    // Without the hook, or with an invalid binding below, no load is started from here and the tab
    // stays in its initial loading state.
    if (!hooks.indicatorsLoading)
        return;
    _indicatorsLoading = hooks.indicatorsLoading();
    if (!_indicatorsLoading.isValid())
        return;
    // The notifier object has to be kept, since destroying it ends the notifications.
    _areaWorker = _indicatorsLoading.addNotifier([this] { onIndicatorsLoadingChanged(_indicatorsLoading.value()); });
    // An area that has already loaded brings no change to wait for, so its load starts here.
    // Recording the id keeps a later notification for the same area from loading again.
    if (!_indicatorsLoading.value()) {
        _loadedAreaId = RegistryTableHooks::growingAreaId();
        launch(loadRegistry(), QStringLiteral("loadRegistry"));
    }
}

void HouseholdRegistryPageController::onClose()
{
    // Dropping the notifier stops further loads, and the raised generation makes a reply still on
    // its way count as outdated.
    _areaWorker = {};
    ++_loadGeneration;
}

void HouseholdRegistryPageController::onIndicatorsLoadingChanged(bool loading)
{
    if (loading)
        return;
    const QString areaId = RegistryTableHooks::growingAreaId();
    // The stored id is unset at first, so the first area passes this test even if its id is empty;
    // the load itself turns an empty id away.
    if (_loadedAreaId == areaId)
        return;
    _loadedAreaId = areaId;
    launch(loadRegistry(), QStringLiteral("loadRegistry"));
}

QCoro::Task<> HouseholdRegistryPageController::loadRegistry()
{
    if (!_loadedAreaId || _loadedAreaId->isEmpty())
        co_return;
    const auto alive = aliveGuard();
    // Each load takes the next number. If load 1 is waiting when load 2 starts, the counter is 2,
    // so the reply to load 1 finds 1 against 2 and is dropped.
    const int generation = ++_loadGeneration;
    uiState = RegistryUiState::loading;
    errorText = QString();
    QString areaId = *_loadedAreaId;
    const auto result = co_await _repository.retrieveRegistry(std::move(areaId));
    // The guard is tested first because the counter is a member and cannot be read once the
    // controller is gone.
    if (!alive() || generation != _loadGeneration)
        co_return;
    if (result.isSuccess() && result.value()) {
        // Runs before the binding because it resets the selected columns that the binding passes
        // on. The binding is launched, not awaited, so the load ends without waiting for the
        // table.
        showRegistry(*result.value());
        if (HouseholdRegistryTablePageController *table = tableController())
            launch(table->bindRegistry(*result.value(), selectedColumns.value()), QStringLiteral("bindRegistry"));
        co_return;
    }
    // A reply without a registry and a not-found failure both pass this test and end in the create
    // prompt below.
    if (result.isFailure() && !isNotFound(result.failure())) {
        errorText = result.failure().message();
        uiState = RegistryUiState::error;
        co_return;
    }
    // Clears what an earlier area may have left, so its registry is not taken for this one's.
    registry = std::nullopt;
    selectedColumns = QStringList();
    uiState = RegistryUiState::empty;
}

QCoro::Task<> HouseholdRegistryPageController::applyExternalRegistryUpdate(RegistryModel model)
{
    const auto alive = aliveGuard();
    // A load still under way would replace what was just saved.
    ++_loadGeneration;
    errorText = QString();
    // Copies the model into the tab before the binding below moves it away, and resets the columns
    // that are read next.
    showRegistry(model);
    if (HouseholdRegistryTablePageController *table = tableController()) {
        QStringList keys = selectedColumns.value();
        co_await table->bindRegistry(std::move(model), std::move(keys));
        if (!alive())
            co_return;
    }
}

void HouseholdRegistryPageController::showRegistry(const RegistryModel &model)
{
    registry = model;
    uiState = RegistryUiState::ready;
    bindSelectedColumnsFromRegistry();
}

void HouseholdRegistryPageController::bindSelectedColumnsFromRegistry()
{
    // The registry's schema already holds just the chosen columns, so no restriction is kept.
    selectedColumns = QStringList();
    FarmLog::debug(lcRegistry, u"Selected columns from registry: "_qs + QString::number(selectedColumns.value().size()));
}

// The mode is set before the settings controller syncs, because the sync reads it back from this
// tab. The view changes last, so the page opens on fields that are already filled.
void HouseholdRegistryPageController::openSettings(RegistrySettingsMode mode, RegistryUiState state)
{
    settingsMode = mode;
    ControllerRegistry &controllers = ControllerRegistry::instance();
    if (controllers.isRegistered<HouseholdRegistrySettingsPageController>())
        controllers.find<HouseholdRegistrySettingsPageController>()->syncUiFromCurrentMode();
    uiState = state;
}

void HouseholdRegistryPageController::openCreateSettings()
{
    openSettings(RegistrySettingsMode::create, RegistryUiState::notCreated);
}

void HouseholdRegistryPageController::openSettingsFromTable()
{
    openSettings(RegistrySettingsMode::editFromTable, RegistryUiState::settings);
}

void HouseholdRegistryPageController::backToTable()
{
    uiState = RegistryUiState::ready;
}

void HouseholdRegistryPageController::backToCreateSettings()
{
    uiState = RegistryUiState::notCreated;
}

// The columns are stored before the view changes; the grouping step reads them from here when it
// submits.
void HouseholdRegistryPageController::openBaseSettingsForCreate(const QStringList &registryColumns,
                                                                const QStringList &userColumns)
{
    createRegistryColumns = registryColumns;
    createUserColumns = userColumns;
    uiState = RegistryUiState::baseSettings;
}
