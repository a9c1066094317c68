#pragma once

#include "common/data/result.h"
#include "common/domain/growing_areas/growing_area_failure.h"
#include "common/models/growing_area_model.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller.h"
#include "wizard/warmhouse_navigation.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>
#include <memory>

// What the opener passes when it builds a step itself (the settings dialog); a step opened
// by its route takes the defaults.
struct StepOptions {
    SharedDraft draftArg = {};
    bool enableAutosave = false;
    bool stayHereInsteadOfNavigate = false;
};

// Where a step's save differs from the common one.
struct SaveRules {
    // After an explicit save the step moves on first and records the saved values after.
    bool movesOnBeforeRecording = false;
    // A draft without id still passes through the saving state; no request is sent.
    bool passesThroughSavingWithoutId = false;
    // A cancelled request leaves the not-saved state and the overlays alone.
    bool ignoresCancelled = true;
};

// The save rule the name, location and sizes steps share. Embedded on a wide screen, a
// valid changed value is stored 650 ms after the last edit; the saved mark shows for 2 s,
// a failure leaves the not-saved state with a retry. On top of that no edit is ever lost:
// an edit made while a save runs is stored right after it (the saved mark then waits for
// the newer value), and closing the step with an edit still waiting sends it.
class AutosavingStepController : public Controller {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds autosaveDelay{650};
    static constexpr std::chrono::milliseconds savedMarkDuration{2000};

    AutosavingStepController(StepOptions options, SaveRules rules, QObject *parent = nullptr);
    ~AutosavingStepController() override;

    const StepOptions &options() const { return _options; }
    bool enableAutosave() const { return _options.enableAutosave; }
    bool stayHereInsteadOfNavigate() const { return _options.stayHereInsteadOfNavigate; }

    QProperty<GrowingAreaDraftModel> draft;
    WarmhouseNavigation navigationType = WarmhouseNavigation::fromInnerPage;
    QProperty<bool> isSaving{false};
    QProperty<bool> isSavedVisible{false};
    QProperty<bool> isSaveFailed{false};

    // The retry of the not-saved state.
    void retrySave();
    bool hasPendingAutosave() const;
    // Stores the draft's step fields (nothing without an id); an explicit save moves on
    // after a success.
    QCoro::Task<> patchGrowingArea(bool isAutosave = false);

protected:
    // Embedded, both flags set, and the screen wide.
    bool shouldAutosave() const;
    // After each edit notification: restarts the debounce.
    void scheduleAutosave();
    // The step's own condition for starting the debounce (valid, changed, and the draft
    // has an id).
    virtual bool canAutosaveNow() const = 0;
    // Writes the edited field into the draft.
    virtual void writeFieldIntoDraft() = 0;
    // After a successful save: takes the stored values as the saved ones; `sent` is the
    // draft the update was made from.
    virtual void recordSaved(const GrowingAreaModel &stored, const GrowingAreaDraftModel &sent) = 0;
    // After a successful explicit save: leaves the step (or confirms it in place).
    virtual void moveOnAfterSave(const GrowingAreaModel &stored) = 0;
    // The debounced save: checks again, then writes the field and stores it.
    void saveAutosave();

    // Sends the draft's step fields as one update and publishes the stored record.
    QCoro::Task<Result<GrowingAreaModel, GrowingAreaFailure>> sendUpdate();
    // Copies the step's fields from the draft onto the latest stored record; holds nothing
    // of the step.
    using FieldCopy = std::function<void(GrowingAreaDraftModel &base, const GrowingAreaDraftModel &draft)>;
    virtual FieldCopy stepFields() const = 0;

    // At start: `draft` from draftArg, else from the route's "draft"; `navigationType` from
    // the route. False when neither gives a draft.
    bool readStartArguments();
    // The draft rebuilt from the stored record, written back into the opener's draft too.
    void hydrateDraftFromGrowingArea(const GrowingAreaModel &model);

    // Sends a waiting edit; each step calls it first in its onClose.
    void flushOnClose();

    StepOptions _options;

private:
    // Save state around one request; `finishSave` also runs a save that an edit made
    // meanwhile needs.
    void beginSave(bool isAutosave);
    void saveSucceeded(const GrowingAreaModel &stored, const GrowingAreaDraftModel &sent, bool isAutosave);
    void autosaveSucceeded();
    void autosaveFailed();
    // A failed save: the not-saved state (autosave) or the failure overlay (explicit).
    void reportSaveFailure(const GrowingAreaFailure &failure, bool isAutosave);
    void finishSave();

    SaveRules _rules;
    std::unique_ptr<ClockTimer> _autosaveTimer;
    std::unique_ptr<ClockTimer> _savedBadgeTimer;
    bool _editedDuringSave = false;
};
