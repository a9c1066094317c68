#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

class OverlayEntry;

// The confirmation before a recipe is deleted. Confirm runs `remove` once (a second press
// while it runs does nothing) and closes the dialog when it is done, whatever the outcome;
// Cancel calls `cancel` first (which stops a running delete) and closes at once unless a
// delete runs, which closes the dialog when it returns. The close button and a tap beside
// the dialog close it without cancelling.
OverlayEntry *showDeleteRecipeDialog(const QString &sectionVarietyName, const QString &growingAreaName,
                                     std::function<QCoro::Task<bool>()> remove, std::function<void()> cancel);

// The confirmation before a tank is deleted; confirm closes the dialog, then runs `remove`.
OverlayEntry *showDeleteTankDialog(const QString &tankName, const QString &stageName, std::function<void()> remove);
