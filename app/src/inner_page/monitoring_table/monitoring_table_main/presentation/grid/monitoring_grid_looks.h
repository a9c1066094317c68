#pragma once

// The measures, colours and small drawings the grid's events and its painting share.

#include "common/styles/text_style.h"
#include "common/widgets/kit_colors.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_rows.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <Qt>

class QPainter;

namespace monitoring_grid_looks {

inline const QColor highlightColor{0xFFF6F6F6u};
inline const QColor hintColor{0xFFDCDCDCu};
inline constexpr double titleLeftPadding = 24;
inline constexpr double titleRightPadding = 16;
inline constexpr double infoSignSide = 12;
inline constexpr double infoSignGap = 8;

// The grid's texts are laid out once, not on every paint (see monitoring_grid_text.h).
void drawGridLine(QPainter &painter, const QRectF &box, const TextStyle &style, const QString &text,
                  Qt::Alignment alignment = Qt::AlignCenter);

bool isEditableKind(MonitoringCellKind kind);

// Where a cell's photo sign stands (15 × 15 at 4 from the bottom right corner) with the
// margin around it that the pointer may hover or press.
QRectF photoSignArea(const QRectF &cell);

// The "A" of a value filled in automatically, left of the photo sign when there is one.
QRectF automaticMarkerRect(const QRectF &cell, bool hasPhotos);

QRectF weatherIconRect(const QRectF &cell);

// The marker drawn once per size and pixel ratio: most automatic cells show it, and its
// letter's font was looked up again for every cell of every paint.
void paintAutomaticMarker(QPainter &painter, const QRectF &marker);

void paintInfoSign(QPainter &painter, const QRectF &sign);

QString weatherTooltipKey(WeatherCondition condition);

TextStyle cellStyle(const QString &parameterKey, const QColor &color = KitColors::black);

} // namespace monitoring_grid_looks
