/*
 * Sends an edited task template to the server, first redirecting the change into a copy when its
 * map is published. The send coroutine drives the whole path: it has the map copied, matches the
 * edited stage and template to their counterparts there, swaps the ids and only then updates the
 * template. The matching is plain lookup on the two map models, from exact ids down to positions.
 * Each early exit sets a kind on the Outcome, which also carries what was found up to that point.
 */
#include "inner_page/page/tasks_for_employee/add_task/application/template_change.h"

#include "common/data/api_client.h"
#include "common/domain/techmaps/techmaps_repository.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_hooks.h"
#include "inner_page/page/tasks_for_employee/add_task/application/task_form_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"

#include <QLoggingCategory>

#include <algorithm>

namespace TemplateChange {

namespace {

// Returns a pointer into the given list, or null when no stage has the id. The pointer holds only
// while that list's data lives unchanged, so callers use it at once and don't store it.
const StageModel *stageWithId(const QList<StageModel> &stages, const QString &id)
{
    const auto found = std::find_if(stages.cbegin(), stages.cend(), [&id](const StageModel &s) { return s.id == id; });
    return found == stages.cend() ? nullptr : &*found;
}

// Tries the matches from strictest to loosest and takes the first hit, so a later rule never
// overrides an earlier one. Null oldStage is allowed and only rules out the last step, the match
// by position.
std::optional<TaskTemplateModel> templateInCopy(const StageModel *oldStage, const StageModel &copiedStage, const TaskCreate &edited)
{
    const QList<TaskTemplateModel> &found = copiedStage.taskTemplates;
    const auto first = [&found](auto matches) -> std::optional<TaskTemplateModel> {
        const auto at = std::find_if(found.cbegin(), found.cend(), matches);
        return at == found.cend() ? std::nullopt : std::optional<TaskTemplateModel>(*at);
    };
    // An edited task without an id matches nothing here, rather than matching a template whose id
    // is empty.
    const auto sameId = [&edited](const TaskTemplateModel &t) { return edited.id && t.id == *edited.id; };
    const auto sameTexts = [&edited](const TaskTemplateModel &t) {
        return t.description == edited.description && t.instruction == edited.instruction;
    };
    if (auto byId = first(sameId))
        return byId;
    if (auto byTexts = first(sameTexts))
        return byTexts;
    if (auto byDescription = first([&edited](const TaskTemplateModel &t) { return t.description == edited.description; }))
        return byDescription;
    if (!oldStage)
        return std::nullopt;
    // Last resort, for a description that has itself been edited: the template's place in the old
    // stage is looked up and the same place is taken in the copy. If the edited id is second of
    // three in the old stage, index 1 of the copied stage is returned, provided it has at least
    // two templates.
    const QList<TaskTemplateModel> &before = oldStage->taskTemplates;
    auto position = std::find_if(before.cbegin(), before.cend(), sameId);
    if (position == before.cend())
        position = std::find_if(before.cbegin(), before.cend(), sameTexts);
    const qsizetype index = position - before.cbegin();
    if (position != before.cend() && index < found.size())
        return found.at(index);
    return std::nullopt;
}

} // namespace

std::optional<StageModel> stageInCopy(const TechmapModel &old, const TechmapModel &copy, const QString &stageId)
{
    const QList<StageModel> oldStages = old.stages.value_or(QList<StageModel>());
    const QList<StageModel> newStages = copy.stages.value_or(QList<StageModel>());
    if (stageId.isEmpty() || oldStages.isEmpty() || newStages.isEmpty())
        return std::nullopt;
    const StageModel *oldStage = stageWithId(oldStages, stageId);
    if (!oldStage)
        return std::nullopt;
    // The pointer lies inside oldStages, so subtracting the list's start gives the stage's
    // position. This needs oldStages to stay the same unmodified list that was searched.
    const qsizetype index = oldStage - oldStages.constData();
    if (index < newStages.size())
        return newStages.at(index);
    // Reached only when the copy has fewer stages than the old position needs: a stage at index 2
    // is looked up by name if the copy holds two stages.
    const auto byName = std::find_if(newStages.cbegin(), newStages.cend(), [oldStage](const StageModel &s) { return s.name == oldStage->name; });
    return byName == newStages.cend() ? std::nullopt : std::optional<StageModel>(*byName);
}

InCopy findInCopy(const TechmapModel &old, const TechmapModel &copy, const QString &stageId,
            const std::optional<QString> &prevStageId, const std::optional<TaskCreate> &edited)
{
    InCopy moved;
    moved.stage = stageInCopy(old, copy, stageId);
    if (!moved.stage)
        return moved;
    // The stage reported last lies in the copy too: a template moved to another stage before
    // the first save is still taken out of the copy's counterpart of its old stage.
    const std::optional<StageModel> previous = prevStageId ? stageInCopy(old, copy, *prevStageId) : std::nullopt;
    // Falls back to the edited stage's own counterpart when no previous stage was given or it
    // can't be found, so prevStageId is set whenever a stage was found.
    moved.prevStageId = previous ? previous->id : moved.stage->id;
    // The temporary list lives until the end of this statement, which keeps the stage pointer
    // valid during the call.
    if (edited)
        moved.taskTemplate = templateInCopy(stageWithId(old.stages.value_or(QList<StageModel>()), stageId), *moved.stage, *edited);
    return moved;
}

QCoro::Task<std::optional<Result<TechmapModel, TechmapFailure>>> copyMap(TechmapModel map)
{
    const AddTaskHooks &hooks = AddTaskHooks::installed();
    std::optional<Result<TechmapModel, TechmapFailure>> copied;
    // Both hooks must be installed and the editor must report itself open; otherwise the copy is
    // made directly through the repository, which needs a current company with an id.
    if (hooks.isMapEditorOpen && hooks.copyTechmapIfPublished && hooks.isMapEditorOpen()) {
        copied = co_await hooks.copyTechmapIfPublished(std::move(map));
    } else {
        const std::optional<CompanyShortBase> company = JournalHooks::currentCompany();
        if (!company || company->id.isEmpty())
            co_return std::nullopt;
        const TechmapsRepository repository(TechmapsProvider(ApiClient::instance().httpClient()));
        QString mapId = map.id;
        QString companyId = company->id;
        copied = co_await repository.copyTechmap(std::move(mapId), std::move(companyId));
    }
    // Only logs: the failure itself still goes back to the caller, who has to check for both an
    // empty optional and a failed result.
    if (copied->isFailure())
        qCWarning(lcTaskEditor).noquote() << "❌ copy techmap error: " + copied->failure().kindName() + QStringLiteral(": ")
                                                 + copied->failure().message();
    co_return copied;
}

// Expects a saved outcome. Without one the map still has all its keys, with a default template
// and, when no previous stage is set, an empty string.
QVariantMap Outcome::updateResult() const
{
    return {{QStringLiteral("action"), QStringLiteral("update")},
            {QStringLiteral("stageId"), stageId},
            {QStringLiteral("prevStageId"), prevStageId.value_or(QString())},
            {QStringLiteral("taskTemplate"), QVariant::fromValue(saved.value_or(TaskTemplateModel()))}};
}

QCoro::Task<Outcome> send(TaskTemplatesRepository templates, Request request)
{
    Outcome outcome;
    outcome.stageId = request.stageId;
    outcome.prevStageId = request.prevStageId;
    // Starts as the id the editor knows and is replaced below if the template now lives in a copy.
    std::optional<QString> templateId = request.edited.id;
    // Without its map nothing tells whether the template may be changed.
    if (!request.techmap) {
        outcome.kind = Outcome::Kind::copyRefused;
        co_return outcome;
    }
    if (request.techmap->isPublished) {
        const TechmapModel published = *request.techmap;
        auto copying = copyMap(published);
        const std::optional<Result<TechmapModel, TechmapFailure>> copied = co_await std::move(copying);
        if (!copied || copied->isFailure()) {
            outcome.kind = Outcome::Kind::copyRefused;
            co_return outcome;
        }
        const TechmapModel copy = copied->value();
        // An equal id means the reply is the same map, so the ids from the request still apply and
        // no counterparts are searched.
        if (copy.id != published.id) {
            outcome.copy = copy;
            outcome.moved = findInCopy(published, copy, request.stageId, request.prevStageId, request.edited);
            // The copy is already recorded in the outcome at this point, so a caller can still see
            // that one was made even though nothing is sent.
            if (!outcome.moved.stage || !outcome.moved.taskTemplate) {
                qCWarning(lcTaskEditor) << "the edited template is not in the copy of map" << published.id;
                outcome.kind = Outcome::Kind::notFound;
                co_return outcome;
            }
            outcome.stageId = outcome.moved.stage->id;
            outcome.prevStageId = outcome.moved.prevStageId;
            templateId = outcome.moved.taskTemplate->id;
        }
    }
    if (!templateId || templateId->isEmpty() || outcome.stageId.isEmpty()) {
        outcome.kind = Outcome::Kind::notFound;
        co_return outcome;
    }
    TaskTemplateUpsert body = request.body;
    // The body arrived with the stage id of the request; after a copy that stage belongs to the
    // published map, so it is overwritten before sending.
    body.stageId = outcome.stageId;
    QString id = *templateId;
    auto saved = co_await templates.updateTemplate(std::move(id), std::move(body));
    if (saved.isFailure()) {
        outcome.kind = Outcome::Kind::saveFailed;
        co_return outcome;
    }
    outcome.kind = Outcome::Kind::saved;
    outcome.saved = saved.value();
    co_return outcome;
}

} // namespace TemplateChange
