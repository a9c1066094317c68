#pragma once

#include <QColor>

// The colours the page's frames and error values share.
namespace AllSensorsLooks {
inline const QColor frameGrey(0xDC, 0xDC, 0xDC);
inline const QColor cardRed(0xDD, 0x34, 0x34);
inline const QColor compactRed(0xFF, 0x5A, 0x5A);
} // namespace AllSensorsLooks
