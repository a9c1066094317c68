#pragma once

#include "common/models/section_model.h"
#include "common/models/stage_model.h"

#include <QString>

class InnerHousekindPageController;
class OverlayEntry;

// The update dialog of a section card: change the crop (updateKind) or the map
// (updateTechmap). Closing it clears the controller's isUpdateDialogOpen.
OverlayEntry *showInnerUpdateHousekindDialog(InnerHousekindPageController &controller, const SectionModel &section,
                                             int index);

// Confirms the move of a section to its next stage; the confirm button loads while the
// request runs.
OverlayEntry *showTechmapNextStepDialog(InnerHousekindPageController &controller, const StageModel &current,
                                        const StageModel &next, const SectionModel &section);

// The dialog's text: the initial stage is named as the preparation for work.
QString nextStepDescription(const StageModel &next, const SectionModel &section);

inline const QString innerUpdateHousekindDialogName = QStringLiteral("innerUpdateHousekindDialog");
inline const QString toNextStepDialogName = QStringLiteral("toNextStepDialog");
