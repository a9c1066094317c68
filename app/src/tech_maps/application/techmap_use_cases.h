#pragma once

#include "common/domain/sections/sections_repository.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/domain/techmaps/techmaps_repository.h"
#include "common/models/section_model.h"
#include "common/models/techmap_model.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>

#include <optional>

class ChooseStepController;
class ControllerRegistry;

using TechmapResult = Result<TechmapModel, TechmapFailure>;

// What one copy of a published map needs. The editor, when given and still open, follows
// the copy; without it the section is brought up to date everywhere else.
struct TechmapCopyContext {
    TechmapsRepository techmaps;
    SectionsRepository sections;
    TasksRepository tasks;
    QPointer<ChooseStepController> editor;
    std::optional<SectionModel> section;
    QString growingAreaId;
    // Without an open editor: the section as it stands after a section copy.
    std::function<void(const SectionModel &section)> sectionCopied = {};
};

// The rule itself: an unpublished map is returned as it is; a published one is copied — for
// the bound section when the map is the section's, else into the company the main menu has selected —
// and the copy is returned. Without a selected company nothing is sent and the answer is
// TechmapInvalidResponse. After a section copy the growing area's tasks are loaded again.
// No single flight here: ChooseStepController::ensureEditableTechmap adds it.
QCoro::Task<TechmapResult> copyTechmapIfPublished(TechmapCopyContext context, TechmapModel map,
                                                  std::optional<CancelToken> cancelToken);

// The three steps of a change of a map, registered lazily and re-creatably by the editor (and
// the item editors) so all callers share one instance of each.
class TechmapCopyIfPublishedUseCase : public Controller {
    Q_OBJECT
public:
    // `editor` may be null (no editor registered).
    TechmapCopyIfPublishedUseCase(QPointer<ChooseStepController> editor, TechmapsRepository techmaps,
                                  SectionsRepository sections);

    // Through the editor's single flight while the editor is open.
    QCoro::Task<TechmapResult> call(TechmapModel map, std::optional<CancelToken> cancelToken = {});
    ChooseStepController *editor() const { return _editor; }

private:
    QPointer<ChooseStepController> _editor;
    TechmapsRepository _techmaps;
    SectionsRepository _sections;
};

class PatchTechmapUseCase : public Controller {
    Q_OBJECT
public:
    explicit PatchTechmapUseCase(TechmapsRepository techmaps);

    QCoro::Task<TechmapResult> call(std::optional<CancelToken> cancelToken, TechmapPatchModel patch, QString techmapId);

private:
    TechmapsRepository _techmaps;
};

// Copy when published, then the patch on the map to work on; the editor takes the reply
// unless the caller takes it itself (`applyToEditor` false: a caller that may drop a stale
// reply). Shows nothing: callers decide what the user sees.
class SaveTechmapChangesUseCase : public Controller {
    Q_OBJECT
public:
    SaveTechmapChangesUseCase(QPointer<TechmapCopyIfPublishedUseCase> copy, QPointer<PatchTechmapUseCase> patch,
                              QPointer<ChooseStepController> editor);

    QCoro::Task<TechmapResult> call(TechmapPatchModel patch, TechmapModel map, std::optional<CancelToken> cancelToken = {},
                                    bool applyToEditor = true);
    ChooseStepController *editor() const { return _editor; }

private:
    QPointer<TechmapCopyIfPublishedUseCase> _copy;
    QPointer<PatchTechmapUseCase> _patch;
    QPointer<ChooseStepController> _editor;
};

// Registers the three factories, each only when its type is not registered yet. The
// editor's item editors call it too, so they share the instances. An instance made for
// another editor than the one open now (or for none) is dropped, so the next look-up builds
// it again for the open one: a save always works on the map that is open.
void ensureTechmapUseCases(ControllerRegistry &registry, const TechmapsRepository &techmaps,
                           const SectionsRepository &sections);
// Drops the instances made for `editor` (it is closing); their factories stay.
void releaseTechmapUseCasesOf(ControllerRegistry &registry, const ChooseStepController *editor);
