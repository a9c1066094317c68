#pragma once

#include "common/models/stage_model.h"

#include <QString>

class ChooseStepController;
class OverlayEntry;

// Asks the grower to confirm the stage (or, with `skip`, skipping the stage choice). The
// confirm button is busy and Enter does nothing while the section update runs; cancel stops
// the update and closes the dialog.
OverlayEntry *showChooseStepDialog(ChooseStepController &controller, const StageModel &stage,
                                   const QString &techmapTitle, bool skip);

// The dialog's name among the navigator's layers.
inline const QString chooseStepDialogName = QStringLiteral("chooseStepDialog");

// The description: the initial stage is named as the preparation for work.
QString chooseStepDescription(const StageModel &stage, const QString &techmapTitle, bool skip);
