#pragma once

#include "common/data/result.h"
#include "common/domain/techmaps/techmap_failure.h"
#include "common/models/techmap_model.h"

#include <QCoroTask>

#include <functional>

// What the task editor asks of the map editor, which it may not include: whether the map
// editor is open, and its copy of a published map (which also brings the map editor up to
// date). The composition root installs both; without them the editor copies the map into
// the selected company itself.
struct AddTaskHooks {
    std::function<bool()> isMapEditorOpen;
    std::function<QCoro::Task<Result<TechmapModel, TechmapFailure>>(TechmapModel map)> copyTechmapIfPublished;

    static AddTaskHooks &installed();
};
