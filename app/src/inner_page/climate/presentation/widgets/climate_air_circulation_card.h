#pragma once

#include "common/models/automation_zone_model.h"
#include "inner_page/climate/application/air_circulation_drafts.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class ClimatePageController;
class CustomSwitch;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// What the climate page hands to one air-circulation card. A card without a zone has an
// empty zone id, no model and no handler: it shows the default setting and keeps every edit
// on the screen.
struct ClimateAirCirculationCardInputs {
    QString zoneId = {};
    bool isCompact = false;
    std::optional<AutomationZoneAirCirculationModel> model = std::nullopt;
    bool isSaving = false;
    std::function<void(const AutomationZoneAirCirculationModel &)> onChanged = {};
};

// One zone's air circulation: the on/off switch, the algorithm, the pulse and pause
// durations of the pulse algorithm, and the work interval as time slots or around the
// clock. Every valid edit is handed on at once (the owner debounces the save); a new model
// from the owner is read only while no field has the focus and no slot is half filled, so
// typing survives the owner's echo. Two columns when not compact and wider than 550.
class ClimateAirCirculationCard : public QWidget {
    Q_OBJECT
public:
    ClimateAirCirculationCard(ClimatePageController &controller, ClimateAirCirculationCardInputs inputs,
                              QWidget *parent = nullptr);
    ~ClimateAirCirculationCard() override;

    void setInputs(ClimateAirCirculationCardInputs inputs);
    const ClimateAirCirculationCardInputs &inputs() const { return _inputs; }
    const AirCirculationForm &form() const { return _form; }
    bool isWide() const { return _wide; }

    // A selector's options as a drop-down or a wheel by the card's width (openAirSelector).
    void openSelector(QWidget *field, const QStringList &labels, int selectedIndex,
                      std::function<void(bool)> onOpenChanged, std::function<void(int)> onSelected,
                      int dialogWidth = 220);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _sync();
    void _rebuild();
    void _emitChanged(bool allowEmptySlots = false);
    bool _hasAnyInputFocus() const;
    void _refreshHints();
    void _setEnabled(bool on);
    void _addSlot();
    void _confirmAndRemoveSlot(int index);
    void _setSlotTimeMode(int index, bool isStart, AirTimeMode mode);
    QCoro::Task<> _confirmAndSwitchToAroundTheClock(int index, bool isStart);
    void _showHint(const QString &titleKey, const QString &descriptionKey);

    QWidget *_buildTitleBlock();
    QWidget *_buildSettingsBlock();
    QWidget *_buildDurationRow(const QString &titleKey, const QString &hintKey, AirDurationDraft AirCirculationForm::*draft,
                               const QString &name);
    QWidget *_buildSlotCard(int index);
    QWidget *_buildBoundaryRow(int index, bool isStart);
    QWidget *_buildAroundTheClockSlot();
    QLineEdit *_watchedEditor(QLineEdit *editor);

    ClimatePageController &_controller;
    ClimateAirCirculationCardInputs _inputs;
    AirCirculationForm _form;
    bool _wide = false;
    bool _syncing = false;
    // A model from the owner that was not read (a field had the focus or a slot was half
    // filled); it is read at the next input once nothing stands in the way.
    bool _modelPending = false;
    bool _algorithmMenuOpen = false;
    bool _workUnitMenuOpen = false;
    bool _pauseUnitMenuOpen = false;
    QVBoxLayout *_layout = nullptr;
    QPointer<QWidget> _content;
    CustomSwitch *_switch = nullptr;
    QPointer<QWidget> _addSlotButton;
    QList<QLineEdit *> _editors;
    // Per slot: the "set both values" text and its two time fields (null when not fixed).
    struct SlotHint {
        QLabel *label = nullptr;
        QPointer<QLineEdit> start;
        QPointer<QLineEdit> end;
    };
    QList<SlotHint> _hints;
};
