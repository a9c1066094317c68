/*
 * Checks the grouping's name and count as they are typed and, on submission, creates the registry
 * and shows it in the tab. The setters store the text and recompute the validity flag. A
 * submission collects its input from this controller and the tab, puts the tab into its loading
 * view and awaits the use case, then writes the outcome to the tab and the table. This controller,
 * the tab and the shown area can all change during the wait, so guards and an area comparison
 * decide what is still written.
 */
#include "household_registry/application/household_registry_base_settings_page_controller.h"

#include "household_registry/application/household_registry_page_controller.h"
#include "household_registry/application/ordered_key_set.h"
#include "household_registry/application/registry_tab_hooks.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"

#include "common/data/api_client.h"
#include "common/domain/farm_resources_log.h"
#include "common/response_dialogs/result_overlays.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QPointer>

#include <algorithm>

using RegistryTabSupport::parsedCount;
using RegistryTabSupport::registered;

namespace {

} // namespace

HouseholdRegistryBaseSettingsPageController::HouseholdRegistryBaseSettingsPageController(
    std::optional<CreateRegistryUseCase> useCase)
    : _useCase(useCase ? std::move(*useCase)
                       : CreateRegistryUseCase(RegistryRepository(RegistryProvider(ApiClient::instance().httpClient()))))
{
}

void HouseholdRegistryBaseSettingsPageController::onInit()
{
    // The hook is optional; without it the area name stays empty.
    if (const auto &name = RegistryTabHooks::installed().currentGrowingAreaName)
        _growingAreaName = name();
    recalcFormValid();
}

// Both ends of the range are allowed: 0 and 1000 pass, 1001 does not, and neither does text that
// gives no number.
bool HouseholdRegistryBaseSettingsPageController::isValid(const QString &sectorType, const QString &sectorCount)
{
    const std::optional<int> count = parsedCount(sectorCount);
    return !sectorType.trimmed().isEmpty() && count && *count >= 0 && *count <= maxCount;
}

// Text that is unreadable or already in range comes back exactly as typed, so the field is not
// rewritten under the user. For 1500 the clamp gives 1000, which differs, so the text becomes
// 1000.
QString HouseholdRegistryBaseSettingsPageController::normalisedCount(const QString &text)
{
    const std::optional<int> count = parsedCount(text);
    if (!count || std::clamp(*count, 0, maxCount) == *count)
        return text;
    return QString::number(std::clamp(*count, 0, maxCount));
}

void HouseholdRegistryBaseSettingsPageController::recalcFormValid()
{
    isFormValid = isValid(sectorTypeText.value(), sectorCountText.value());
}

void HouseholdRegistryBaseSettingsPageController::setSectorType(const QString &text)
{
    sectorTypeText = text;
    recalcFormValid();
}

void HouseholdRegistryBaseSettingsPageController::setSectorCount(const QString &text)
{
    sectorCountText = normalisedCount(text);
    recalcFormValid();
}

// Unlike a direct submission, an invalid form is ignored here before anything changes, so an error
// text already shown stays.
QCoro::Task<> HouseholdRegistryBaseSettingsPageController::submitFromKeyboard()
{
    if (canSubmit())
        co_await submit();
}

void HouseholdRegistryBaseSettingsPageController::onBack()
{
    if (HouseholdRegistryPageController *tab = registered<HouseholdRegistryPageController>())
        tab->backToCreateSettings();
}

QCoro::Task<> HouseholdRegistryBaseSettingsPageController::submit()
{
    if (isSubmitting.value())
        co_return;
    // The text properties are public and can be set without the setters, so the flag is computed
    // again before it is trusted.
    recalcFormValid();
    if (!isFormValid.value()) {
        errorText = QString();
        co_return;
    }
    HouseholdRegistryPageController *tabController = registered<HouseholdRegistryPageController>();
    if (!tabController) {
        errorText = QStringLiteral("HouseholdRegistryPageController not registered");
        co_return;
    }
    const QString areaId = RegistryTableHooks::growingAreaId();
    if (areaId.isEmpty()) {
        errorText = translate(QStringLiteral("registry_growing_area_not_found"));
        co_return;
    }
    // Everything the submission needs is taken now: moving the tab to its loading view
    // removes this step and its controller, and the request still has to finish.
    const auto alive = aliveGuard();
    // The guards are asked again after each wait, before the tab or a member of this controller is
    // used.
    const auto tabAlive = tabController->aliveGuard();
    const QPointer<HouseholdRegistryPageController> tab = tabController;
    QStringList registryColumns = tab->createRegistryColumns.value();
    QStringList userColumns = tab->createUserColumns.value();
    QString sectorType = sectorTypeText.value().trimmed();
    const int count = std::clamp(parsedCount(sectorCountText.value()).value_or(0), 0, maxCount);
    // A copy in the coroutine's frame, since the member goes away with this controller while the
    // request runs.
    const CreateRegistryUseCase useCase = _useCase;
    isSubmitting = true;
    errorText = QString();
    tab->uiState = RegistryUiState::loading;

    QString requestAreaId = areaId;
    // The request consumes its lists, and the originals are needed after the reply to build the
    // selection.
    QStringList sentRegistryColumns = registryColumns;
    QStringList sentUserColumns = userColumns;
    const auto result = co_await useCase.call(std::move(requestAreaId), std::move(sentRegistryColumns), count,
                                              std::move(sectorType), std::move(sentUserColumns));
    // The registry was created (or not) for the area it was asked for; when the tab shows
    // another area by now, that area's registry stays bound and nothing is shown of this one.
    const bool sameArea = RegistryTableHooks::growingAreaId() == areaId;
    if (!sameArea)
        qCInfo(lcRegistry).noquote() << "registry creation answered for an area no longer shown";
    if (tabAlive() && sameArea) {
        if (result.isSuccess()) {
            // Registry columns come first, then the user's; the tab and the table get this same
            // selection.
            const QStringList chosen = OrderedKeySet::unite(registryColumns, userColumns);
            tab->registry = result.value();
            tab->selectedColumns = chosen;
            if (HouseholdRegistryTablePageController *table = registered<HouseholdRegistryTablePageController>()) {
                RegistryModel created = result.value();
                QStringList keys = chosen;
                co_await table->bindRegistry(std::move(created), std::move(keys));
            }
            // Binding the table is another wait in which the tab can close. The ready state comes
            // last, so the loading view stays until the table holds the registry.
            if (tabAlive()) {
                showAnimatedContainer(true);
                tab->uiState = RegistryUiState::ready;
            }
        } else {
            // The message goes to this step only if it still exists; the tab gets it in either
            // case, as its error view replaces the step.
            const QString message = result.failure().message();
            if (alive())
                errorText = message;
            tab->errorText = message;
            tab->uiState = RegistryUiState::error;
            showAnimatedContainer(false);
        }
    }
    // The flag is released for an answer about another area too, otherwise a surviving step could
    // not submit again.
    if (!alive())
        co_return;
    isSubmitting = false;
    recalcFormValid();
}
