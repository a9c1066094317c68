#pragma once

#include "common/data/result.h"
#include "common/domain/task_templates/task_templates_repository.h"
#include "common/domain/techmaps/techmap_failure.h"
#include "common/models/stage_model.h"
#include "common/models/task_model.h"
#include "common/models/task_template_model.h"
#include "common/models/techmap_model.h"

#include <QCoroTask>
#include <QVariantMap>

#include <optional>

// A change to a template of a map's stage. A published map is never changed itself: it is
// copied into the company first, and the change goes to the template's counterpart in the
// copy. The editor's autosave and the change still waiting when its sheet closes both go
// this one way; the close's run holds everything it needs, as the editor is gone by then.
namespace TemplateChange {

// The counterparts in a copy of the map of what the editor works on.
struct InCopy {
    std::optional<StageModel> stage;    // of the edited stage
    std::optional<QString> prevStageId; // of the stage the editor reported last
    std::optional<TaskTemplateModel> taskTemplate;
};

// A stage of `old` in `copy`: the stage at the same position, else the first of the same
// name.
std::optional<StageModel> stageInCopy(const TechmapModel &old, const TechmapModel &copy, const QString &stageId);
// The edited template is looked for in the copied stage by its id, by both texts, by the
// description, then by its position among the old stage's templates.
InCopy findInCopy(const TechmapModel &old, const TechmapModel &copy, const QString &stageId,
            const std::optional<QString> &prevStageId, const std::optional<TaskCreate> &edited);

// A copy of a published map: through the map editor while it is open (which then shows the
// copy), otherwise into the selected company. None when there is no company to copy into;
// a refused copy is logged.
QCoro::Task<std::optional<Result<TechmapModel, TechmapFailure>>> copyMap(TechmapModel map);

struct Request {
    std::optional<TechmapModel> techmap; // the map as the editor holds it
    QString stageId;
    std::optional<QString> prevStageId;
    TaskCreate edited; // its id names the template
    TaskTemplateUpsert body;
};

struct Outcome {
    // copyRefused: the published map was not copied (or there is no map to tell); notFound:
    // no template to send to (none given, or none found in the copy).
    enum class Kind { saved, copyRefused, notFound, saveFailed };
    Kind kind = Kind::notFound;
    // The map's copy and where the edited stage and template went in it, when one was made.
    std::optional<TechmapModel> copy;
    InCopy moved;
    // The stage the template was sent under and the one to report as the previous stage.
    QString stageId;
    std::optional<QString> prevStageId;
    std::optional<TaskTemplateModel> saved;

    // The "update" result map for the map editor.
    QVariantMap updateResult() const;
};

// Copies the map when it is published, finds the template in the copy, then sends the
// change there. Nothing is sent when the copy is refused or the template is not found in it.
QCoro::Task<Outcome> send(TaskTemplatesRepository templates, Request request);

} // namespace TemplateChange
