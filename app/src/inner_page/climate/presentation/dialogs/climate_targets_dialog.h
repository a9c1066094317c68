#pragma once

#include "common/converters/date_time.h"
#include "common/models/automation_zone_model.h"
#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class ClimateNumberField;
class ClimatePageController;
class QLabel;
class QVBoxLayout;

// The plan of one indicator: its first 6 targets as cards joined by short purple lines, the
// first "current_target", the others with their start time in the open area's wall clock.
// Wide: one scrolling row; narrow: two cards a row. While loading, placeholder cards (as
// many as the plan has, 3 for an empty plan); an empty plan otherwise shows nothing.
class ClimateTargetsList : public QWidget {
    Q_OBJECT
public:
    ClimateTargetsList(AutomationZoneIndicatorType type, const AutomationZoneIndicatorModel &indicator, bool loading,
                       bool narrow, QWidget *parent = nullptr);

    int cardCount() const { return _cardCount; }
    int rowCount() const { return _rowCount; }
    // The value and label texts of the cards, in order ("22 °C|current_target").
    QStringList cardTexts() const { return _texts; }

    // HH:MM of a backend UTC time in the open growing area's wall clock.
    static QString formatTime(const DateTime &utc);

private:
    int _cardCount = 0;
    int _rowCount = 0;
    QStringList _texts;
};

// The save status of one indicator's rates: saving, not saved with a retry, saved, or
// nothing. It follows the controller's rate sets.
class ClimateRateSaveStatus : public QWidget {
    Q_OBJECT
public:
    ClimateRateSaveStatus(ClimatePageController &controller, QString zoneId, AutomationZoneIndicatorType type,
                          QWidget *parent = nullptr);

    enum class State { none, saving, failed, saved };
    State state() const { return _state; }
    void retry();

private:
    void _render();
    void _rebuild();

    ClimatePageController &_controller;
    QString _zoneId;
    AutomationZoneIndicatorType _type;
    State _state = State::none;
    QVBoxLayout *_layout;
    DeferredRebuild _deferred;
    std::unique_ptr<Effect> _effect;
};

// What the change-plan dialog and page show: title, description, the plan, the speed title
// with its hint and the two rate fields with their save status. A valid pair of rates that
// differs from the last one passed on is handed to the controller's rate autosave; closing
// sends nothing more.
class ClimateTargetsContent : public QWidget {
    Q_OBJECT
public:
    ClimateTargetsContent(ClimatePageController &controller, QString zoneId, AutomationZoneIndicatorType type,
                          AutomationZoneIndicatorModel indicator, bool isPage, QWidget *parent = nullptr);
    ~ClimateTargetsContent() override;

    ClimateNumberField *increaseField() const { return _increase; }
    ClimateNumberField *decreaseField() const { return _decrease; }
    QString descriptionText() const;
    ClimateTargetsList *targetsList() const { return _list; }
    bool showsNoTargetWarning() const;
    ClimateRateSaveStatus *saveStatus() const { return _status; }

    static QString formatRate(double rate);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void _render();
    void _rebuildPlan();
    void _scheduleRatesAutosave();
    QString _signature() const;

    ClimatePageController &_controller;
    QString _zoneId;
    AutomationZoneIndicatorType _type;
    AutomationZoneIndicatorModel _indicator;
    bool _isPage;
    QString _lastSignature;
    bool _isSyncing = false;
    bool _isSaving = false;

    QLabel *_description;
    QVBoxLayout *_planSlot;
    ClimateTargetsList *_list = nullptr;
    QWidget *_warning = nullptr;
    ClimateNumberField *_increase;
    ClimateNumberField *_decrease;
    ClimateRateSaveStatus *_status;
    DeferredRebuild _deferred;
    std::unique_ptr<Effect> _effect;
};

// Opens the change-plan dialog of one zone indicator, or its page on narrow windows.
namespace ClimateTargetsDialog {

void open(ClimatePageController &controller, const QString &zoneId, AutomationZoneIndicatorType type,
          const AutomationZoneIndicatorModel &indicator, bool isPage);

} // namespace ClimateTargetsDialog
