#pragma once

#include "household_registry/application/create_registry_use_case.h"

#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <optional>

// The grouping step of creating a registry: the grouping's name and count, then the
// creation request with the columns chosen on the settings page. The tab registers it only
// while the step shows, and the submission itself moves the tab away from the step, which
// removes this controller while the request runs.
class HouseholdRegistryBaseSettingsPageController : public Controller {
    Q_OBJECT

public:
    static constexpr int maxCount = 1000;

    explicit HouseholdRegistryBaseSettingsPageController(std::optional<CreateRegistryUseCase> useCase = std::nullopt);

    QProperty<bool> isSubmitting{false};
    QProperty<QString> errorText;
    QProperty<QString> sectorTypeText;
    // Digits only; a number above 1000 is rewritten to 1000.
    QProperty<QString> sectorCountText;
    QProperty<bool> isFormValid{false};

    const QString &growingAreaName() const { return _growingAreaName; }
    bool canSubmit() const { return isFormValid.value() && !isSubmitting.value(); }

    void setSectorType(const QString &text);
    void setSectorCount(const QString &text);

    QCoro::Task<> submit();
    QCoro::Task<> submitFromKeyboard();
    void onBack();

    static bool isValid(const QString &sectorType, const QString &sectorCount);
    // The count text as it stays in the field: a number above the maximum becomes the maximum.
    static QString normalisedCount(const QString &text);

protected:
    void onInit() override;

private:
    void recalcFormValid();

    CreateRegistryUseCase _useCase;
    QString _growingAreaName;
};
