#pragma once

#include "common/styles/text_style.h"

#include <QString>
#include <Qt>

class QPainter;
class QRectF;

namespace monitoring_grid_text {

// One line of text in a box, elided at the end when too wide: what KitText::drawLine draws,
// pixel for pixel, but laid out once per text, style and box instead of on every paint.
//
// QPainter::drawText itemises, shapes and breaks its text on every call, and eliding first
// shapes it once more; that was most of a grid paint, which draws the same few hundred texts
// as the last one did. The grid keeps the laid-out line (bounded, so scrolling through long
// tables cannot grow it without end) and draws it where drawText would: the offsets in the
// box come from QPainter::boundingRect of a box of the same size, and the line is clipped to
// the box exactly when drawText clips it. Forms this does not cover (a transformed painter,
// a right-to-left painter, decorated fonts, texts of more than one line) are drawn by drawText
// itself.
void drawLine(QPainter &painter, const QRectF &box, const TextStyle &style, const QString &text,
              Qt::Alignment alignment = Qt::AlignCenter);

// Whether drawLine draws a one-line text with this painter, in its current state, from a kept
// line (else through drawText).
bool drawsKeptLine(const QPainter &painter, Qt::Alignment alignment);

} // namespace monitoring_grid_text
