#pragma once

#include "common/domain/task_templates/task_templates_repository.h"
#include "common/models/task_model.h"
#include "common/models/task_template_model.h"
#include "platform/async/save_lane.h"
#include "inner_page/page/tasks_for_employee/add_task/application/task_form_snapshot.h"
#include "inner_page/page/tasks_for_employee/add_task/application/template_change.h"

#include <QCoroTask>
#include <QList>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// One autosave of a template: the change as sent, the form it was made from (what the form
// then holds as saved), and the photos to send after it.
struct TemplateAutosave {
    TemplateChange::Request request;
    TaskFormSnapshot form;
    QList<TaskPhoto> photos;
};
// Its reply: the change's outcome (the saved template with its images) and the images, when
// new ones were sent.
struct TemplateAutosaveReply {
    TemplateChange::Outcome outcome;
    std::optional<QList<TaskTemplateImageModel>> images;
};
using TemplateAutosaveLane = SaveLane<TemplateAutosave, TemplateAutosaveReply>;

namespace TemplateAutosaves {

// One autosave of a template on its lane: the change (a published map is copied first), then
// the photos when they differ from the saved template's. It holds everything it needs, as the
// editor may have closed by the time it runs; a failed photo step leaves the images as saved.
QCoro::Task<TemplateAutosaveReply> send(TaskTemplatesRepository templates, TemplateAutosave edit);

// A template's lane: every saved template goes to the map editor through onResult, also
// after the sheet has gone; a failure no header shows any more shows the failure box.
std::shared_ptr<TemplateAutosaveLane> makeLane(std::chrono::milliseconds debounce, TaskTemplatesRepository templates,
                                               std::function<void(const QVariantMap &)> onResult);

} // namespace TemplateAutosaves
