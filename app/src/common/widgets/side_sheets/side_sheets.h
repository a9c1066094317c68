#pragma once

#include "common/widgets/side_sheets/side_sheet_widget.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class OverlayEntry;

// Shows `content` as the side sheet `id` on the application's navigator, first closing a
// sheet open under the same identifier (its onClosed runs before the new one opens).
// onClosed runs once the sheet has closed, by whatever means, after the sheet has left the
// registry of open sheets; openers pass the deletion of the content's controller.
// Completes once the sheet is shown, with false (and nothing shown) without a navigator.
QCoro::Task<bool> showCustomSideSheetWithControllerDeleteEvent(QWidget *content, std::function<void()> onClosed,
                                                               QString id, SideSheetOptions options = {});

// Closes the sheet `id` at once (no slide-out) and completes when it has closed; completes
// at once when it is not open.
QCoro::Task<> closeSideSheet(QString id);
// The first, synchronous half of closeSideSheet: takes the focus away and closes the
// sheet; returns whether it was open.
bool requestSideSheetClose(const QString &id);

// Whether the notifications sheet is open.
bool isSideSheetOpen();
// The layer of the open sheet `id`, else null.
OverlayEntry *openSideSheet(const QString &id);
