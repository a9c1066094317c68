#pragma once

#include "common/domain/stages/stages_repository.h"
#include "common/models/stage_model.h"
#include "common/models/techmap_model.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"
#include "tech_maps/application/stage_editor/stage_limit_form.h"

#include <QCoroTask>
#include <QPointer>
#include <QProperty>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ChooseStepController;
class ClockTimer;
struct StageEdit;
struct StageSaveState;
template<typename Edit, typename Reply>
class SaveLane;

// One save of a stage of a map. A published map is copied first (through the open map
// editor's single flight) and the stage found on the copy — the one with the same content,
// else the one the copy paired with it; `edit` makes the body from the stage to save. The
// open map editor takes the saved stage. Touches nothing else, so a closed editor's save
// may run on.
struct StageSaveResult {
    enum class Outcome { saved, failed, cancelled, notMatched };
    Outcome outcome = Outcome::failed;
    TechmapModel techmap; // the map worked on (the copy after a copy)
    StageModel stage;     // as saved, else the stage worked on
};
QCoro::Task<StageSaveResult> saveStageOnMap(TechmapModel map, StageModel stage,
                                            std::function<StageModel(const StageModel &)> edit,
                                            std::optional<CancelToken> token, RetryOptions retry);

// The editor of one stage of a map: its name, texts, duration, daylight length and limits.
//
// Given the stage and its map at construction it is the wide side sheet's editor and saves
// by itself 900 ms after the last change; opened by the route "/changeStepTechMapPage"
// ({"stage", "techmap"}) it saves only through checkChanges() and closes then.
//
// One save runs at a time; an edit made while one runs is sent after it. Closing the sheet
// sends an edit still waiting. A published map is copied first (through the map editor
// when it is open) and the stage saved on the copy. The sheet's save lane is kept by the
// open map editor, one per stage: a sheet opened again while saves of the stage still run
// joins them and starts from the newest edit on its way. Once the last reply is in and
// nothing waits, the fields take the stage as stored, except one being typed in (it
// follows when it loses the focus untouched); an edit still waiting is never overwritten.
// While nothing of its own waits or runs, the sheet follows the map editor's stage too
// (a save that outlived an earlier map editor reaches the one open now); a stage stored
// meanwhile by another save shows once its own edits are answered or typed back.
class ChangeStepController : public Controller {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds autosaveDebounce{900};
    static constexpr std::chrono::milliseconds savedStatusDuration{2000};
    static inline const QString sheetId = QStringLiteral("stageRedactor");

    ChangeStepController(std::optional<StageModel> stage = std::nullopt, std::optional<TechmapModel> techmap = std::nullopt,
                         RetryOptions retryOptions = {});
    ~ChangeStepController() override;

    // --- state the screens read ---
    QProperty<bool> isLoading{false};      // a manual save runs
    QProperty<bool> isAutoSaving{false};   // an autosave runs
    QProperty<bool> isSavedVisible{false}; // "saved", for 2 s after a save
    QProperty<bool> isSaveFailed{false};   // the last save failed, or a limit row cannot be sent
    // The limit rows that cannot be sent as typed (one side only, or min above max).
    QProperty<QStringList> invalidLimitKeys;
    QProperty<int> durationDays{0};
    QProperty<std::optional<int>> lightHours;
    QProperty<bool> isDurationDialogOpen{false};
    QProperty<bool> isLightHoursDialogOpen{false};

    bool isValid() const { return _state != nullptr; }
    bool isSideSheet() const { return _sideSheet; }
    const StageModel &stage() const;
    const TechmapModel &techmap() const;
    const StageFormValues &form() const { return _form; }

    // --- edits (the fields' every change of text) ---
    void setName(const QString &text);
    void setDescription(const QString &text);
    void setWateringDescription(const QString &text);
    void setLimitText(const QString &key, bool upper, const QString &text);
    void setDurationDays(int days);
    void setLightHours(int hours);

    // The stage the fields describe, and whether it differs from the stage as saved.
    StageModel toStageModel() const;
    bool needsSave() const;
    // The fields that a stored stage must not rewrite while they hold the focus: "name",
    // "description", "wateringDescription", and "<limit key>.min" / ".max".
    void setFieldFocused(const QString &field, bool focused);
    static QString limitFieldId(const QString &key, bool upper);

    // Whether leaving now would lose something: any unsaved edit on the page, a row that
    // cannot be sent in the sheet (everything else the sheet sends as it closes).
    bool hasUnsentChanges() const;

    // --- actions ---
    // The page's Save: closes at once without a change, else saves and closes on success.
    QCoro::Task<> checkChanges();
    // The sheet's retry after a failure.
    void retrySave();
    // Back arrow, close cross, system back: asks first when leaving would lose an edit.
    void back();
    // Leaves without asking.
    void closeEditor();

signals:
    void closeRequested();
    // The stored stage replaced the texts of some fields (their views show form() again).
    void formRefilled();

protected:
    void onInit() override;
    void onClose() override;

private:
    // The stage worked on (unless a save of the lane gave it) and the form shown.
    void _start(const StageModel &stage, const TechmapModel &map);
    void _onAnyFieldChanged();
    // The sheet's form becomes the autosave that waits; none when it holds nothing to send.
    void _queueAutosave();
    void _autosaveAnswered(const StageFormValues &sent, StageSaveResult::Outcome outcome);
    // The save status (and the failure overlay) of an outcome; a saved form becomes the saved one.
    void _showOutcome(const StageFormValues &sent, StageSaveResult::Outcome outcome);
    // The page's Save, which closes it on success.
    QCoro::Task<> _saveAndClose();
    void _finishSaveStatus(bool success);
    void _refreshInvalidKeys();
    // The grower changed the field: a stored stage no longer waits to be shown in it.
    void _touched(const QString &field);
    // The stored stage into every field that is not being typed in.
    void _followStoredStage();
    // The map editor's map changed: its stage, when it differs and the sheet sends nothing.
    void _followMapEditor();
    // The stored stage's text of one field into the form.
    void _takeStoredField(const QString &field, const StageFormValues &stored);

    bool _sideSheet = false;
    bool _initialising = true;
    std::optional<StageModel> _ctorStage;
    std::optional<TechmapModel> _ctorTechmap;
    RetryOptions _retryOptions;
    std::shared_ptr<StageSaveState> _state;
    StageFormValues _form;
    StageFormValues _savedForm;
    // The sheet's autosave: one save at a time, the form waiting behind it.
    // Kept by the map editor while it is open, so that it outlives the sheet.
    std::shared_ptr<SaveLane<StageEdit, StageSaveResult::Outcome>> _lane;
    QPointer<ChooseStepController> _mapEditor;
    QPropertyNotifier _mapFollower;
    QSet<QString> _focused;
    // Fields that held the focus when the stored stage came, and were not typed in since.
    QSet<QString> _behindStored;
    std::unique_ptr<ClockTimer> _savedTimer;
    // A form with nothing to send but a row that cannot be sent says "not saved" once the
    // grower pauses, as a save would, not at each key of a number on its way ("91." to "91.25").
    std::unique_ptr<ClockTimer> _unsendablePause;
};
