#pragma once

#include <QColor>

// The colour roles every control and dialog of the kit paints with.
namespace KitColors {
inline const QColor purple{0xFF6865FFu};        // primary and confirming
inline const QColor purpleHover{0xFF605DEBu};   // purple while pressed or hovered
inline const QColor lavender{0xFFF4F4FDu};      // behind purple text
inline const QColor inactive{0xFFF1F1F1u};      // inactive fill
inline const QColor inactiveHover{0xFFE7E7E7u}; // light grey while pressed or hovered
inline const QColor whiteInactive{0xFFF6F6F6u}; // an inactive white button
inline const QColor border{0xFFDCDCDCu};        // borders and dividers
inline const QColor page{0xFFFDFDFDu};          // page and bar background
inline const QColor secondaryText{0xFF828282u};
inline const QColor errorRed{0xFFDD3434u};
inline const QColor destructiveRed{0xFFFF5A5Au};
inline const QColor warningOrange{0xFFEA9920u};
inline const QColor black{0xFF000000u};
inline const QColor white{0xFFFFFFFFu};
// The dimmed barrier behind modal sheets, pickers and dialogs that dim the page.
inline const QColor dimmedBarrier{0, 0, 0, 138};
} // namespace KitColors
