#pragma once

#include "inner_page/monitoring_table/all_stages_table/presentation/stage_bar_geometry.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// Paints the stage bars of one row, as the monitoring table's stage row and the all-stages
// table show them: the planned bar, the hatched days lived through, today's solid day and
// a label that turns black where the bar is dark. `origin` is the row's top-left corner in
// the painter's coordinates.
class MonitoringStageRow {
public:
    MonitoringStageRow() = delete;

    static inline const QColor plannedColor{0xFFE5E3FFu};
    static inline const QColor darkColor{0xFFB3B1FEu};
    static inline const QColor overdueColor{0xFFFF5A5Au};
    static inline const QColor overdueButtonColor{0xFFFAE9E9u};

    static void paintBars(QPainter &painter, const QList<StageBarGeometry> &bars, QPointF origin);
    // The label: grey over the bar, black over [highlightStart, highlightStart + width]; all
    // black when the dark part covers the text's start.
    static void paintLabel(QPainter &painter, const QRectF &box, const QString &text, double highlightStart,
                           double highlightWidth);
    // The red overdue days and the pill that leads to the next stage.
    static void paintOverdue(QPainter &painter, const QList<StageBarGeometry> &bars, QPointF origin, double dayWidth);
    // The grey "stage not selected" pill; returns the "Select stage" button's rectangle.
    static QRectF paintInitialStagePrompt(QPainter &painter, const QRectF &box);
    // The "See all" chip centred in the box.
    static void paintSeeAll(QPainter &painter, const QRectF &box);

    // The tooltip and the accessible text of a bar.
    static QString hoverText(const QString &label);
    static QString actionText(const QString &label);
};
