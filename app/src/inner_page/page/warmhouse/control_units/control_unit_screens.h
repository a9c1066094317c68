#pragma once

#include <QString>

class InnerGrowingAreaPageController;
class OverlayEntry;

// The openers of the control-unit screens. The controller decides when; these know how a
// screen is framed on wide windows (a dialog over a 54 % barrier, an overlay) and on
// narrow ones (a page, a bottom sheet). Nothing opens without a navigator.
namespace ControlUnitScreens {

inline const QString selectionPageName = QStringLiteral("/controlUnitSelectionPage");
inline const QString zoneSelectionPageName = QStringLiteral("/controlUnitZoneSelectionPage");
// The dialogs that close themselves once an answer arrives go by name: a notice of an
// earlier try may stand over them by then.
inline const QString selectionDialogName = QStringLiteral("controlUnitSelectionDialog");
inline const QString zoneSelectionDialogName = QStringLiteral("controlUnitZoneSelectionDialog");
inline const QString consultationDialogName = QStringLiteral("controlUnitConsultationDialog");
inline const QString detachDialogName = QStringLiteral("controlUnitDetachDialog");

// Step 1 of the attach flow; `wide` picks the dialog or the page.
void openSelectionStep(InnerGrowingAreaPageController &controller, bool wide);
// Step 2 of the attach flow.
void openZoneStep(InnerGrowingAreaPageController &controller, bool wide);
// The offer of a consultation; an empty message shows the default text.
void openConsultationDialog(InnerGrowingAreaPageController &controller, const QString &message = {});
// The wide overlay of the attached unit; null without a navigator.
OverlayEntry *openControlUnitsOverlay(InnerGrowingAreaPageController &controller);
void openDetachDialog(InnerGrowingAreaPageController &controller, const QString &mac);
void openOfflineDialog(const QString &growingAreaName);
// The messenger chooser of the support chats.
void openSupportChooser();
// After an attach: where sensors are attached next.
void showAttachSensorsHint(bool wide);
void showConsultationRequestSent(bool wide);
// The narrow information sheet: grab handle, title, text and a white "go" that closes it.
void showInformationSheet(const QString &title, double titleSize, const QString &text, double heightFraction);

} // namespace ControlUnitScreens
