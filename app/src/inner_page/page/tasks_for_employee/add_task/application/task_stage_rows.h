#pragma once

#include "common/models/section_model.h"
#include "common/models/stage_model.h"

#include <QList>
#include <QString>

#include <optional>

// The rows the stage chooser offers. The menu and the wheel differ: the wheel marks the
// current stage after its name and cuts long labels (it cannot shorten them in the middle),
// the menu replaces the name by the mark and always says which section a row belongs to.
namespace TaskStageRows {

enum class Chooser { menu, wheel };

// The fixed marks of a section's current stage.
inline const QString wheelCurrentMark = QStringLiteral(" (текущий этап)");
inline const QString menuCurrentLabel = QStringLiteral("Текущий этап");
inline constexpr int wheelLabelLimit = 40;

// Each stage of the chosen section's map, else of every section's map, in order.
QList<SectionStageSelection> forSections(const QList<SectionModel> &sections,
                                         const std::optional<SectionModel> &selectedSection, Chooser chooser);
// A map's stages without the initial stage: no prefix and no mark.
QList<SimpleStage> forMap(const QList<StageModel> &mapStages);
QString stageName(const QString &name);
// Labels over the wheel's limit become the limit's characters and "…".
QString shortenForWheel(const QString &label);

} // namespace TaskStageRows
