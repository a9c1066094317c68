#pragma once

#include "common/data/result.h"
#include "common/domain/growing_areas/growing_area_failure.h"
#include "common/models/growing_area_model.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller.h"
#include "wizard/warmhouse_navigation.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <memory>

class SaveLanes;
class TextEditingController;
template<typename Edit, typename Reply>
class SaveLane;

// What the opener passes when it builds a step itself (the settings dialog); a step opened
// by its route takes the defaults.
struct StepOptions {
    SharedDraft draftArg = {};
    bool enableAutosave = false;
    bool stayHereInsteadOfNavigate = false;
    // The lanes of the growing area's owner (the inner page): a step's autosave goes on
    // there after the dialog closed, and a dialog opened again joins it. Without them the
    // step's lane keeps itself until its last reply.
    std::weak_ptr<SaveLanes> saveLanes = {};
};

// One autosave of a step: the draft with the step's fields as they were typed, and how the
// step's fields go onto the latest stored record.
struct GrowingAreaStepEdit {
    GrowingAreaDraftModel draft;
    std::function<void(GrowingAreaDraftModel &base, const GrowingAreaDraftModel &draft)> fields;
};
using GrowingAreaStepLane = SaveLane<GrowingAreaStepEdit, Result<GrowingAreaModel, GrowingAreaFailure>>;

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
// a failure leaves the not-saved state with a retry. The autosave runs on a save lane per
// growing area and step, kept by the inner page: one request at a time, an edit made while
// a save runs waits behind it (the saved mark then waits for the newer value), closing the
// step sends what still waits, and every stored reply reaches the inner page, the settings
// page and the main menu (GrowingAreaChanges). A stored reply with nothing waiting behind it
// is shown in each of the step's fields only while that field is untouched: it still shows
// the value stored last, focused or not (a dialog opened again while its save ran started
// from the record before that save, and its field may take the focus as it opens). A field
// typed into is never rewritten.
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
    // Joins the lane of the growing area's step (a save of a dialog opened before may still
    // run); a step that does not autosave has none.
    void followLane();
    // The value is one the backend may store (a save in flight is then followed by it even
    // when it equals the value last stored).
    virtual bool isValueValid() const { return true; }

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

    // The step's text fields that follow a stored reply while untouched (none by default),
    // each with the text it shows for a stored record.
    struct FollowingField {
        TextEditingController *text = nullptr;
        std::function<QString(const GrowingAreaModel &)> storedText;
    };
    virtual QList<FollowingField> followingFields() const { return {}; }
    // After a stored record reached the following fields (some may have taken its texts):
    // a step that keeps values beside the texts takes them from there.
    virtual void followedStored(const GrowingAreaModel &) {}
    // The fields show the stored values now; each step with following fields calls it once
    // its fields are filled at start.
    void fieldShowsStored();
    // Every stored record of the area reaches the untouched fields (a step that reads its
    // start arguments itself calls it after followLane).
    void followPublished();

    // Hands the lane to its owner (what waits is sent now); each step calls it first in its
    // onClose.
    void flushOnClose();

    StepOptions _options;

private:
    // Save state around one request; `finishSave` also runs a save that an edit made
    // meanwhile needs.
    void beginSave(bool isAutosave);
    void saveSucceeded(const GrowingAreaModel &stored, const GrowingAreaDraftModel &sent, bool isAutosave);
    void autosaveAnswered(const GrowingAreaStepEdit &sent, const Result<GrowingAreaModel, GrowingAreaFailure> &reply,
                          bool newerWaiting);
    void autosaveSucceeded();
    void autosaveFailed();
    // The draft with the step's field written into it, as one autosave.
    GrowingAreaStepEdit stepEdit();
    // A failed save: the not-saved state (autosave) or the failure overlay (explicit).
    void reportSaveFailure(const GrowingAreaFailure &failure, bool isAutosave);
    void finishSave();
    // The stored values into the following fields that are untouched.
    void followStored(const GrowingAreaModel &stored);

    SaveRules _rules;
    // What each following field showed from the store last (in the order of followingFields()).
    QList<QString> _shownStored;
    // The field is being rewritten from the store: not an edit.
    bool _showingStored = false;
    std::shared_ptr<GrowingAreaStepLane> _lane;
    std::unique_ptr<ClockTimer> _savedBadgeTimer;
};
