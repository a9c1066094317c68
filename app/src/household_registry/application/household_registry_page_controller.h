#pragma once

#include "common/domain/registry/registry_repository.h"
#include "common/models/registry/registry_model.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>
#include <QPropertyNotifier>
#include <QString>
#include <QStringList>

#include <optional>

// The view the registry tab shows.
enum class RegistryUiState {
    loading,      // the loading placeholder
    empty,        // the create prompt: the area has no registry
    error,        // the create prompt after a failed load or creation
    ready,        // the registry table
    notCreated,   // the settings page choosing the columns of a new registry
    settings,     // the settings page editing the bound registry
    baseSettings, // the grouping step of creation
};

enum class RegistrySettingsMode { create, editFromTable };

// The registry tab of the inner page: loads the open area's registry once the area has
// loaded (and again when the page switches to another area), holds the tab's state and the
// settings mode, and hands the registry to the table controller.
class HouseholdRegistryPageController : public Controller {
    Q_OBJECT

public:
    explicit HouseholdRegistryPageController(std::optional<RegistryRepository> repository = std::nullopt);

    // Column keys handed from the settings step to the grouping step, in order of choice.
    QProperty<QStringList> createRegistryColumns;
    QProperty<QStringList> createUserColumns;
    QProperty<RegistryUiState> uiState{RegistryUiState::loading};
    QProperty<std::optional<RegistryModel>> registry;
    QProperty<QString> errorText;
    QProperty<RegistrySettingsMode> settingsMode{RegistrySettingsMode::create};
    // The columns the table shows; empty shows every schema column.
    QProperty<QStringList> selectedColumns;

    const std::optional<QString> &loadedAreaId() const { return _loadedAreaId; }
    const RegistryRepository &repository() const { return _repository; }

    QCoro::Task<> loadRegistry();
    // A registry saved elsewhere; completes once the table shows it.
    QCoro::Task<> applyExternalRegistryUpdate(RegistryModel model);
    void openCreateSettings();
    void openSettingsFromTable();
    void backToTable();
    void backToCreateSettings();
    void openBaseSettingsForCreate(const QStringList &registryColumns, const QStringList &userColumns);

protected:
    void onInit() override;
    void onClose() override;

private:
    void onIndicatorsLoadingChanged(bool loading);
    void showRegistry(const RegistryModel &model);
    void bindSelectedColumnsFromRegistry();
    void openSettings(RegistrySettingsMode mode, RegistryUiState state);

    RegistryRepository _repository;
    std::optional<QString> _loadedAreaId;
    QBindable<bool> _indicatorsLoading;
    QPropertyNotifier _areaWorker;
    // A load reply for an area the tab no longer shows is dropped.
    int _loadGeneration = 0;
};
