#pragma once

#include "common/models/automation_zone_model.h"
#include "platform/state/effect.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ChangePlanButton;
class ClimateNumberField;
class ClimatePageController;
class CustomSwitch;
class ClimateTitledField;
class ClimateWarning;
class InnerGrowingAreaPageController;
class QLabel;

// What the climate page hands to one indicator card. A placeholder card (no zone) has an
// empty zone id, no indicator and no callbacks: its fields can be typed in, but nothing is
// passed on.
struct ClimateIndicatorCardInputs {
    QString zoneId = {};
    AutomationZoneIndicatorType type = AutomationZoneIndicatorType::airTemperature;
    bool isCompact = false;
    std::optional<AutomationZoneIndicatorModel> indicator = std::nullopt;
    bool isUpdating = false;
    std::function<void(bool)> onTargetDetectionChanged = {};
    std::function<void(std::optional<double> dayTarget, std::optional<double> nightTarget)> onTargetsChanged = {};
    std::function<void()> onManualEditingStarted = {};
};

// One indicator of one zone: its title, the change-plan button, the detection switch and
// the day and night targets. Typed targets are passed on only as a valid pair (both filled
// and parsable, or both cleared) that differs from the last pair passed on or loaded. A
// refill from the model never overwrites the field the user is typing in; that field shows
// the model's value once the focus leaves it. The arrangement
// (wide row or narrow column) is fixed by the compact flag it is made with.
class ClimateIndicatorPlaceholderCard : public QWidget {
    Q_OBJECT
public:
    ClimateIndicatorPlaceholderCard(ClimatePageController &controller, InnerGrowingAreaPageController &inner,
                                    ClimateIndicatorCardInputs inputs, QWidget *parent = nullptr);
    ~ClimateIndicatorPlaceholderCard() override;

    // The page's rebuild with new inputs; a new indicator refills the fields.
    void setInputs(ClimateIndicatorCardInputs inputs);
    const ClimateIndicatorCardInputs &inputs() const { return _inputs; }

    ClimateNumberField *dayField() const;
    ClimateNumberField *nightField() const;
    CustomSwitch *detectionSwitch() const { return _switch; }
    ChangePlanButton *changePlanButton() const { return _changePlan; }
    QString dayErrorText() const;
    QString nightErrorText() const;
    bool showsEmptyTargetsHint() const;
    bool showsAutoFieldMark() const;
    QString descriptionText() const;

    void showChangePlanDialog();

private:
    void _syncControllers();
    QString _currentSignature() const;
    void _onValidationStateChanged();
    void _scheduleTargetsAutosave();
    void _renderStates();
    void _renderControlUnit();
    void _showHint(const QString &titleKey, const QString &descriptionKey);

    ClimatePageController &_controller;
    InnerGrowingAreaPageController &_inner;
    ClimateIndicatorCardInputs _inputs;
    QString _lastSignature;
    bool _isSyncing = false;
    bool _manualEditingRequested = false;

    ClimateTitledField *_day = nullptr;
    ClimateTitledField *_night = nullptr;
    QLabel *_nightOnlyError = nullptr; // the narrow arrangement's one error line
    CustomSwitch *_switch = nullptr;
    ChangePlanButton *_changePlan = nullptr;
    QLabel *_description = nullptr;
    QWidget *_autoField = nullptr;
    ClimateWarning *_emptyHint = nullptr;
    std::unique_ptr<Effect> _controlUnitEffect;
};
