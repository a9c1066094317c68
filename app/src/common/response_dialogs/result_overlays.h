#pragma once

#include "platform/navigation/pending_result.h"

#include <QString>

// Feedback after an operation, shown as dialog layers of the application's navigator above
// every page, sheet and dialog. Texts come already translated. Without a navigator nothing
// is shown and the returned results are complete at once.
//
// Each timed overlay owns its timer on the app-wide clock and closes itself, and only
// itself, when the time is up, whatever is on top by then; closing it earlier stops the
// timer.

// A 100 x 100 box with a check mark (success) or a cross, for 1 s; a tap beside it closes
// it at once. Complete as soon as it shows.
PendingResult showAnimatedContainer(bool success);
// The check mark above a message of at most 3 lines, for 1 s. Complete as soon as it shows.
PendingResult showAnimatedContainerWithText(const QString &message);
// As the text variant, with a confetti burst 40 ms after it shows; complete when it has
// closed.
PendingResult showAnimatedContainerWithTextAndConfetti(const QString &message);
// A pulsing icon above the message, until hideAnimatedContainerWithTextGenerating; the user
// cannot close it. Shows nothing while a dialog is the current route. Complete when it has
// closed (at once when nothing was shown).
PendingResult showAnimatedContainerWithTextGenerating(const QString &message);
// Closes the generating overlay this module opened; does nothing when it is not open (it
// never closes another dialog).
void hideAnimatedContainerWithTextGenerating();
// A 136 x 136 box with purple dots, until hideLoadingDialog. Shows nothing while a dialog is
// the current route.
void showLoadingContainer();
// The same box over a transparent barrier that a tap outside it takes away (also
// hideLoadingDialog): a wait the user may stop watching.
void showDismissibleLoadingContainer();
// Closes the loading box this module opened; does nothing when it is not open.
void hideLoadingDialog();
// A snack bar at the top of the window with the message in purple, for 10 s; a swipe closes
// it.
void showCustomSuccessSnackbar(const QString &message);
