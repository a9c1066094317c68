#pragma once

#include "common/domain/solutions/solutions_repository.h"
#include "common/domain/techmaps/techmaps_repository.h"
#include "common/models/solution_model.h"
#include "common/models/techmap_model.h"
#include "platform/async/shared_result.h"
#include "tech_maps/application/recipes/recipe_store.h"
#include "tech_maps/application/techmap_use_cases.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>

class ChooseStepController;

// What the recipe lanes share, kept until the last of them has sent (after the editor has
// gone too): a later save of a recipe must know what an earlier one made, the id its create
// gave it and the copy of the published map it was edited on.
struct RecipeRoad {
    // How a published map's ids moved to its copy.
    struct Copy {
        QString mapId;
        QHash<QString, QString> stageIds;
        QHash<QString, QString> recipeIds;
    };
    using Created = SharedResult<Result<SolutionModel, SolutionFailure>>;

    SolutionsRepository repository;
    TechmapsRepository maps;
    // While it lives a published map is copied through the editor, so that every save joins
    // its one copy; after it has gone, with the context it left when it closed.
    QPointer<ChooseStepController> editor;
    std::optional<TechmapCopyContext> copyAfterClose;
    QHash<QString, Copy> copies; // published map id → its copy
    // By the recipe key the create was sent under: the running create, and the id it made.
    std::unordered_map<QString, std::shared_ptr<Created>> creates;
    QHash<QString, QString> made;

    // The one copy of a published map for the recipe saves: made once, by the first save
    // that needs it (joining a copy the editor runs for another change); later saves take
    // its ids.
    static QCoro::Task<std::optional<Copy>> copyOnce(std::shared_ptr<RecipeRoad> road, TechmapModel map);
    // One save: the copy of a published map first, then a create of a recipe the backend
    // does not know yet (nor a create made meanwhile), else an update of its id. Needs
    // nothing of the store, which may have gone.
    static QCoro::Task<RecipeSaveReply> send(std::shared_ptr<RecipeRoad> road, RecipeEdit edit);
};
