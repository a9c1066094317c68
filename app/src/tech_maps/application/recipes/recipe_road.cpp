/*
 * Carries one recipe save to the backend without needing the store that queued it. A published map
 * is first replaced by its copy, the edit's ids are moved to that copy, and the recipe is then
 * created or updated. The road behind the shared pointer holds the copies, the creates and the ids
 * they made, so the saves of several recipes share one copy and a later save of a recipe becomes
 * an update. The copy step has to come first, because the body, the key and the list of known ids
 * are all built from the moved ids.
 */
#include "tech_maps/application/recipes/recipe_road.h"

#include "common/data/made_once.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/recipes/recipe_rules.h"
#include "tech_maps/tech_maps_log.h"

namespace {

constexpr auto recipeRoadTag = "[TM_RECIPES] ";

// A failed creation may have been made all the same (see findTheOneMade): the stage's recipes
// are read from the map, and a single one that the stage did not list before and that holds
// every value sent is the recipe it made. Recipes have no name of their own (every one is sent
// with the same), so their values are what tells them apart.
QCoro::Task<Result<SolutionModel, SolutionFailure>> createRecipeOnce(SolutionsRepository recipes, TechmapsRepository maps,
                                                               QString techmapId, CreateSolutionModel body,
                                                               QStringList listedBefore)
{
    // Taken before the body is moved into the request: the search after a failure compares against
    // these.
    const QJsonObject sent = body.toJson();
    const QString stageId = body.stageId;
    const bool sentHco3Total = body.hasHco3Total;
    auto creating = recipes.createSolution(std::move(body));
    Result<SolutionModel, SolutionFailure> created = co_await std::move(creating);
    // Without a map id there is nothing to read the stage's recipes from, so the failure stands.
    if (created.isSuccess() || techmapId.isEmpty())
        co_return created;
    auto reading = maps.getStageSolutions(techmapId, stageId);
    // Each stored recipe goes through the same body builder, with the same stage id and HCO₃ flag,
    // so the two JSON objects can differ only in the recipe's values.
    auto finding = findTheOneMade(std::move(reading), listedBefore, [sent, stageId, sentHco3Total](const SolutionModel &recipe) {
        return RecipeRules::toCreateModel(stageId, recipe, sentHco3Total).toJson() == sent;
    });
    const std::optional<SolutionModel> made = co_await std::move(finding);
    if (!made)
        co_return created;
    qCInfo(lcTechMaps).noquote() << recipeRoadTag << "the recipe whose creation failed was made:" << made->id;
    co_return Result<SolutionModel, SolutionFailure>(Success<SolutionModel>{*made});
}

} // namespace

// An exception, a failed copy, or neither an editor nor a context left at close gives nullopt.
// Nothing is stored then, so the next save tries the copy again.
QCoro::Task<std::optional<RecipeRoad::Copy>> RecipeRoad::copyOnce(std::shared_ptr<RecipeRoad> road, TechmapModel map)
{
    if (const auto found = road->copies.constFind(map.id); found != road->copies.cend())
        co_return *found;
    std::optional<TechmapResult> copied;
    try {
        if (road->editor) {
            auto ensuring = road->editor->ensureEditableTechmap(map);
            copied = co_await std::move(ensuring);
        } else if (road->copyAfterClose) {
            auto copying = copyTechmapIfPublished(*road->copyAfterClose, map, std::nullopt);
            copied = co_await std::move(copying);
        }
    } catch (const std::exception &error) {
        qCWarning(lcTechMaps).noquote() << recipeRoadTag << "the map copy failed:" << error.what();
        co_return std::nullopt;
    }
    if (!copied || copied->isFailure()) {
        qCWarning(lcTechMaps).noquote() << recipeRoadTag << "the map could not be copied:"
                                        << (copied ? copied->failure().message() : QStringLiteral("no editor"));
        co_return std::nullopt;
    }
    const TechmapModel &copy = copied->value();
    // Checked a second time because two saves can both pass the check at the top and then wait:
    // the first to resume stores its ids, the other takes them here.
    if (const auto found = road->copies.constFind(map.id); found != road->copies.cend())
        co_return *found;
    // Both hashes lead from a published id to the copy's id, the direction in which send looks
    // them up.
    const RecipeRoad::Copy moved{.mapId = copy.id, .stageIds = ChooseStepController::pairStageIds(copy, map),
                                 .recipeIds = ChooseStepController::pairRecipeIds(copy, map)};
    road->copies.insert(map.id, moved);
    // The editor works on the copy from now on, never on a map that still says published.
    if (road->editor && !road->editor->isClosed()) {
        if (const std::optional<TechmapModel> current = road->editor->techmap.value(); current && current->isPublished) {
            TechmapModel draft = *current;
            draft.isPublished = false;
            road->editor->techmap = draft;
        }
    }
    co_return moved;
}

// A reply without a result means that the map could not be copied. Otherwise the reply carries the
// ids after the move, under which the store looks for the recipe.
QCoro::Task<RecipeSaveReply> RecipeRoad::send(std::shared_ptr<RecipeRoad> road, RecipeEdit edit)
{
    RecipeSaveReply reply{.result = std::nullopt, .stageId = edit.stageId, .recipeId = edit.recipe.id};
    QString mapId = edit.map.id;
    QStringList listed = edit.listedIds;
    if (edit.map.isPublished) {
        auto copying = copyOnce(road, edit.map);
        const std::optional<RecipeRoad::Copy> copy = co_await std::move(copying);
        if (!copy)
            co_return reply;
        mapId = copy->mapId;
        // An id without a pair is kept, so a recipe the published map did not have goes on under
        // its own id.
        reply.stageId = copy->stageIds.value(reply.stageId, reply.stageId);
        reply.recipeId = copy->recipeIds.value(reply.recipeId, reply.recipeId);
        for (QString &id : listed)
            id = copy->recipeIds.value(id, id);
    }
    const QString key = RecipeStore::recipeKey(reply.stageId, reply.recipeId);
    CreateSolutionModel body = RecipeRules::toCreateModel(reply.stageId, edit.recipe, edit.sendHco3Total);
    const QString made = road->made.value(key);
    // The edit's synced flag dates from when it was queued. If a create sent under "s1::a" has
    // since made "77", the edit still says not synced, but made holds "77" and the save updates
    // that recipe instead of creating a second one.
    if (edit.synced || !made.isEmpty()) {
        auto updating = road->repository.updateSolution(made.isEmpty() ? reply.recipeId : made, std::move(body));
        reply.result = co_await std::move(updating);
        co_return reply;
    }
    // A delete that comes meanwhile joins the create, to delete what it makes.
    auto created = std::make_shared<RecipeRoad::Created>();
    // Stored before the create starts, under the moved key, which is the one a delete looks up. It
    // replaces the entry of an earlier create that failed.
    road->creates[key] = created;
    auto operation = [recipes = road->repository, maps = road->maps, mapId, body, listed]() {
        return createRecipeOnce(recipes, maps, mapId, body, listed);
    };
    auto creating = created->run(operation);
    reply.result = co_await std::move(creating);
    // A failed create leaves no id here, so the next save under this key creates again.
    if (reply.result->isSuccess())
        road->made.insert(key, reply.result->value().id);
    co_return reply;
}
