/*
 * Reads a map that may not be loaded yet: without one, the stages and the name simply come back
 * empty.
 */
#pragma once

// What the files of ChooseStepController share.

#include "common/models/techmap_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace choose_step {

inline constexpr auto navTag = "[TM_NAV][choose_step] ";

// A map that has no stage list also gives an empty list.
inline QList<StageModel> stagesOf(const std::optional<TechmapModel> &map)
{
    return map && map->stages ? *map->stages : QList<StageModel>{};
}

inline QString trimmedMapName(const std::optional<TechmapModel> &map)
{
    return map ? map->name.trimmed() : QString();
}

} // namespace choose_step
