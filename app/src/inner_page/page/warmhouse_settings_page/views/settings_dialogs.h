#pragma once

#include "common/models/section_model.h"

#include <QString>

class OverlayEntry;
class RadavivuvUettingsPageController;

// The red confirmations of the deletions; the confirm button closes the dialog and starts
// the deletion, loading while one runs.
OverlayEntry *showDeleteWarmhouseDialog(RadavivuvUettingsPageController &controller, const QString &growingAreaName);
OverlayEntry *showDeleteHousekindDialog(RadavivuvUettingsPageController &controller, const SectionModel &section,
                                        const QString &growingAreaName);

inline const QString deleteWarmhouseDialogName = QStringLiteral("deleteWarmhouseDialog");
inline const QString deleteHousekindDialogName = QStringLiteral("deleteHousekindDialog");
