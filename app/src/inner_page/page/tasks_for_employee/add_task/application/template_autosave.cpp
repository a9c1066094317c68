/*
 * Carries one autosave of a task template to the server in two steps, the change itself and then
 * its photos, and sets up the lane that runs such saves. The send coroutine takes its arguments by
 * value, so it needs nothing from the editor while it is suspended. makeLane ties that coroutine
 * to callbacks that judge whether a reply counts as stored and pass the result on.
 */
#include "inner_page/page/tasks_for_employee/add_task/application/template_autosave.h"

#include "common/response_dialogs/result_overlays.h"
#include "inner_page/page/tasks_for_employee/application/task_form_rules.h"

namespace TemplateAutosaves {

QCoro::Task<TemplateAutosaveReply> send(TaskTemplatesRepository templates, TemplateAutosave edit)
{
    TemplateAutosaveReply reply;
    auto sending = TemplateChange::send(templates, std::move(edit.request));
    reply.outcome = co_await std::move(sending);
    if (reply.outcome.kind != TemplateChange::Outcome::Kind::saved || !reply.outcome.saved)
        co_return reply;
    const TaskTemplateModel saved = *reply.outcome.saved;
    const QStringList kept = TaskFormRules::keptUrlsOf(edit.photos);
    const QList<UniversalFile> files = TaskFormRules::newFilesOf(edit.photos);
    QStringList server;
    for (const TaskTemplateImageModel &image : saved.images)
        server.append(image.originalUrl);
    // Skips the photo step when there is no new file and the kept URLs equal the server's, order
    // included. With a and b on the server, keeping only a, or holding them as b, a, still leads
    // to an update.
    if (saved.id.isEmpty() || (files.isEmpty() && kept == server))
        co_return reply;
    auto uploading = templates.updateTemplateImages(saved.id, kept, files);
    const auto uploaded = co_await std::move(uploading);
    if (uploaded.isFailure())
        co_return reply;
    reply.outcome.saved->images = uploaded.value();
    reply.images = uploaded.value();
    co_return reply;
}

std::shared_ptr<TemplateAutosaveLane> makeLane(std::chrono::milliseconds debounce, TaskTemplatesRepository templates,
                                               std::function<void(const QVariantMap &)> onResult)
{
    TemplateAutosaveLane::Road road;
    road.send = [templates](TemplateAutosave edit) { return send(templates, std::move(edit)); };
    // Judged by the template change alone: a reply whose photo step failed still counts as stored,
    // with reply.images left empty.
    road.stored = [](const TemplateAutosaveReply &reply) { return reply.outcome.kind == TemplateChange::Outcome::Kind::saved; };
    // The map editor takes every saved template, also after the sheet has gone.
    road.answered = [onResult](const TemplateAutosave &, const TemplateAutosaveReply &reply, bool) {
        if (reply.outcome.kind == TemplateChange::Outcome::Kind::saved && onResult)
            onResult(reply.outcome.updateResult());
    };
    // No header says "not saved" any more.
    road.unheard = [](const TemplateAutosave &, const TemplateAutosaveReply &reply, bool) {
        if (reply.outcome.kind != TemplateChange::Outcome::Kind::saved)
            showAnimatedContainer(false);
    };
    return TemplateAutosaveLane::create(debounce, std::move(road), QStringLiteral("template autosave"));
}

} // namespace TemplateAutosaves
