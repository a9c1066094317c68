#pragma once

#include "common/data/result.h"
#include "common/domain/growing_areas/growing_area_failure.h"
#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/models/stage_model.h"
#include "common/models/task_model.h"
#include "common/models/task_template_model.h"
#include "common/models/techmap_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class SaveLanes;

// What the task editor is opened with from the map editor: a new template for the stage,
// or the template to change. The task editor reports a result map of its own (see
// ChooseStepController::handleTaskResult) through onResult, possibly more than once (a late
// "update" after its photos have uploaded).
struct TechMapTaskEditorRequest {
    GrowingAreaModel growingArea;
    TechmapModel techmap;
    StageModel stage;
    std::optional<TaskTemplateModel> taskTemplate; // absent: a new template
    bool wide = true;                              // side sheet, else its own page
    bool fullScreen = false;                       // the side sheet covers the window
    std::function<void(const QVariant &result)> onResult;
    // The map editor's save lanes: a template's autosave answers the map editor even after
    // its sheet closed, and a sheet opened again on the template joins the saves still running.
    std::weak_ptr<SaveLanes> saveLanes = {};
};

// What the map editor asks of the parts of the application around it: the session, the
// inner page, the journal and the day list, the task editor. Each is installed by the
// composition root where its owner exists; one that is not installed is skipped, exactly as
// when its controller is not registered.
struct TechMapHooks {
    // --- session (the main menu) ---
    // The id of the company the main menu has selected, "" when none.
    std::function<QString()> selectedCompanyId;
    // Whether the user is an employee in that company.
    std::function<bool()> isEmployee;
    // The signed-in user's id.
    std::function<QString()> userId;
    // Reloads the user's data and growing areas after a crop was planted during the
    // creation of a growing area.
    std::function<QCoro::Task<>()> requestForNewWarmhouse;

    // --- the inner page ---
    // The section as it now stands replaces the same one in the inner page's list and, when
    // it is the selected one, the selection.
    std::function<void(const SectionModel &section)> syncInnerPageSection;
    // The inner page's save lanes: a map's title typed in an editor that closes before its
    // save is answered is sent and answered there, and an editor opened again on the map
    // joins it. Null without an inner page.
    std::function<std::shared_ptr<SaveLanes>()> innerPageSaveLanes;
    // The techmap tab leaves the editor's sub-page (and deletes the embedded editor).
    std::function<void()> backNavigation;
    // Where the inner page's techmap tab stands, when its controller is registered.
    struct InnerTechmapTab {
        QString subPage;         // the name of the sub-page it shows
        qsizetype stackLength;   // the entries of its sub-page stack
        bool showsEditor;        // the sub-page is the map editor
    };
    std::function<std::optional<InnerTechmapTab>()> innerTechmapTab;

    // --- the journal and the tasks of one day ---
    // Their filters follow the changed sections; the journal resets its stage selection.
    std::function<void()> syncTaskFiltersAfterSectionsChanged;
    // A fresh task list of the growing area after the map was copied for a section.
    std::function<QCoro::Task<>(QList<Task> tasks)> applyRefreshedTasks;
    // The task list could not be loaded: the journal (or the day list) reloads by itself.
    std::function<QCoro::Task<>()> restartTaskTracker;

    // --- the task editor ---
    std::function<void(TechMapTaskEditorRequest request)> openTaskEditor;

    // --- growing areas (the day/night settings) ---
    // Saves the growing area `id` from `draft`: with `intervalOnly` only its day/night
    // interval replaces the one in the latest stored record, so a name or size saved beside
    // it stays; else all of the draft's fields. Absent: the area is sent as the draft holds it.
    std::function<QCoro::Task<Result<GrowingAreaModel, GrowingAreaFailure>>(QString id, GrowingAreaDraftModel draft,
                                                                            bool intervalOnly)>
        updateGrowingArea;
    // A growing area was created (`created`) or saved by a day/night page: the inner page, the
    // settings page, the wizard's steps and the main menu's list follow it.
    std::function<void(const GrowingAreaModel &area, bool created)> growingAreaSaved;
    // The growing area the inner page has open, if any.
    std::function<std::optional<GrowingAreaModel>()> currentGrowingArea;
    // The ids of the growing areas the main menu lists for the selected company.
    std::function<QStringList()> listedGrowingAreaIds;

    static TechMapHooks &installed();
};
