#pragma once

#include "platform/controllers/controller.h"
#include "tech_maps/application/ppp_treatment.h"

#include <QCoroTask>
#include <QMap>
#include <QProperty>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

// The 14 fields of the treatment form, in form order. Seven of them (registration number,
// the four rates and consumptions, pollinator risk, disposal method) belong to the template
// form only: they count for "filled" and "changed" but a treatment does not keep them.
enum class PppFormKey {
    harmfulObject,
    product,
    productType,
    activeIngredient,
    regNumber,
    applicationRate,
    productConsumption,
    actualApplicationRate,
    workingSolutionConsumption,
    waitingDays,
    entryInterval,
    pollinatorRisk,
    disposalMethod,
    additionalNotes,
};
inline constexpr int pppFormKeyCount = 14;

// The page "/pppDetailedPage" ({"stageId", "ppp"}): fills in one treatment template of a
// stage and hands it back to its opener as the page's result; nothing is sent anywhere.
class PppDetailedPageController : public Controller {
    Q_OBJECT
public:
    static constexpr int waitingDaysCount = 90;
    static constexpr int entryIntervalCount = 15;

    explicit PppDetailedPageController(std::optional<QVariantMap> arguments = std::nullopt);

    QProperty<bool> canSave{false};
    QProperty<bool> isSaving{false};
    QProperty<bool> isObjectAndProductExpanded{true};
    QProperty<bool> isSafetyExpanded{true};
    QProperty<bool> isAdditionalExpanded{true};
    QProperty<bool> isProductTypePickerOpen{false};
    QProperty<bool> isWaitingDaysPickerOpen{false};
    QProperty<bool> isEntryIntervalPickerOpen{false};
    QProperty<std::optional<PppProductTypeId>> selectedProductType;
    QProperty<std::optional<int>> waitingDays;
    QProperty<std::optional<int>> entryInterval;

    const QString &stageId() const { return _stageId; }
    const std::optional<PppTreatment> &edited() const { return _edited; }

    QString text(PppFormKey key) const;
    // A property of one field's text (the views watch it).
    const QProperty<QString> &textProperty(PppFormKey key) const;
    // An edit of a text input.
    void setText(PppFormKey key, const QString &text);
    void chooseProductType(PppProductTypeId id);
    void chooseWaitingDays(int days);
    void chooseEntryInterval(int days);

    // The start rows of the wheels: the chosen type's row, else 0; value − 1 when the value
    // lies within 1..count, else 0.
    int productTypeStartRow() const;
    static int dayStartRow(std::optional<int> value, int count);

    // Some field holds more than blanks.
    bool hasAnyFilled() const;
    // The trimmed form differs from the one it opened with.
    bool hasChanges() const;
    PppTreatment buildTreatment() const;
    // Nothing filled: nothing; unchanged: back without a result; else back with the treatment.
    void onSaveTap();

    bool toggleObjectAndProduct();
    bool toggleSafety();
    bool toggleAdditional();
    void back();

protected:
    void onInit() override;

private:
    using Snapshot = std::array<QString, pppFormKeyCount>;
    Snapshot _snapshot() const;
    void _onAnyFieldChanged();

    std::optional<QVariantMap> _ctorArguments;
    QString _stageId;
    std::optional<PppTreatment> _edited;
    std::array<QProperty<QString>, pppFormKeyCount> _texts;
    Snapshot _initial;
    bool _initializing = true;
};
