#pragma once

#include "common/styles/text_style.h"

#include <QString>

#include <optional>

class QPainter;
class QRectF;
class QFontMetricsF;

// Painting and measuring texts in the shared text styles.
namespace KitText {

// A style of the application's font family.
TextStyle style(const QColor &color, double size, int weight, std::optional<double> lineHeight = std::nullopt);

QFontMetricsF metrics(const TextStyle &style);
// The height of one line: the style's line height times its size, else the font's own.
qreal lineHeight(const TextStyle &style);
qreal width(const TextStyle &style, const QString &text);

// One line, elided at the end when too wide.
void drawLine(QPainter &painter, const QRectF &box, const TextStyle &style, const QString &text,
              Qt::Alignment alignment = Qt::AlignCenter);
// The text as a line of `width` shows it: cut with "…" at the end when too wide.
QString elidedLine(const TextStyle &style, const QString &text, qreal width);
// One line that fits its box already (as elidedLine gives it), for texts that keep their lines.
void drawFittingLine(QPainter &painter, const QRectF &box, const TextStyle &style, const QString &text,
                     Qt::Alignment alignment = Qt::AlignCenter);

} // namespace KitText
