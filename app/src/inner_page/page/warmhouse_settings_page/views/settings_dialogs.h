#pragma once

#include "common/models/section_model.h"

#include <QString>

#include <functional>

class OverlayEntry;
class RadavivuvUettingsPageController;
class TwoButtonDialog;

// Keeps the dialog's confirm button loading in step with `isLoading` (an observable read) for
// as long as the dialog lives.
void followLoading(TwoButtonDialog *dialog, std::function<bool()> isLoading);

// The red confirmations of the deletions; the confirm button closes the dialog and starts
// the deletion, loading while one runs.
OverlayEntry *showDeleteWarmhouseDialog(RadavivuvUettingsPageController &controller, const QString &growingAreaName);
OverlayEntry *showDeleteHousekindDialog(RadavivuvUettingsPageController &controller, const SectionModel &section,
                                        const QString &growingAreaName);

inline const QString deleteWarmhouseDialogName = QStringLiteral("deleteWarmhouseDialog");
inline const QString deleteHousekindDialogName = QStringLiteral("deleteHousekindDialog");
