/*
 * Paints the parts of a stage row from geometry worked out elsewhere: bars with their labels,
 * overdue days with their buttons, the prompt for a row without a stage and the "see all" chip.
 * The methods keep no state and put the painter back as they found it, so they can be called on a
 * shared painter. Within one bar the layers go from the base colour through the elapsed and
 * current days to the label, and a later layer covers an earlier one. paintBars and paintOverdue
 * both move the painter to the row's origin, so bar geometry is relative to the row.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_stage_row.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "inner_page/monitoring_table/decoration/striped_painter.h"
#include "platform/translations/translations.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// A rectangle rounded on the chosen sides.
QPainterPath roundedPath(const QRectF &rect, double radius, bool roundLeft, bool roundRight)
{
    // Limited to half of the shorter side so that opposite corners cannot overlap: a rectangle 6
    // wide and 32 high gets a radius of at most 3.
    const double r = std::min({radius, rect.height() / 2, rect.width() / 2});
    QPainterPath path;
    path.moveTo(rect.left() + (roundLeft ? r : 0), rect.top());
    if (roundRight) {
        path.lineTo(rect.right() - r, rect.top());
        // Qt counts angles counter-clockwise from three o'clock, so a sweep of -90 goes clockwise:
        // this corner runs from the top (90) to the right side (0). The path goes round clockwise
        // from the top left, and the other corners follow the same pattern.
        path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
        path.lineTo(rect.right(), rect.bottom() - r);
        path.arcTo(QRectF(rect.right() - 2 * r, rect.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    } else {
        path.lineTo(rect.right(), rect.top());
        path.lineTo(rect.right(), rect.bottom());
    }
    if (roundLeft) {
        path.lineTo(rect.left() + r, rect.bottom());
        path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
        path.lineTo(rect.left(), rect.top() + r);
        path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
    } else {
        path.lineTo(rect.left(), rect.bottom());
        path.lineTo(rect.left(), rect.top());
    }
    path.closeSubpath();
    return path;
}

} // namespace

void MonitoringStageRow::paintBars(QPainter &painter, const QList<StageBarGeometry> &bars, QPointF origin)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    QColor hatch = KitColors::border;
    hatch.setAlphaF(0.85f);
    const StripedPainter stripes(hatch);
    for (const StageBarGeometry &bar : bars) {
        if (!bar.hasBar())
            continue;
        painter.setPen(Qt::NoPen);
        // A past bar is dark over its whole length; any other starts in the planned colour and
        // gets its dark parts from the layers below.
        painter.setBrush(bar.isPast ? darkColor : plannedColor);
        painter.drawRoundedRect(bar.bar, StageBarGeometry::radius, StageBarGeometry::radius);
        if (bar.elapsed) {
            // The left end is always round. The right end is square when today's part follows
            // directly, so that no notch shows between the two.
            const QPainterPath path =
                roundedPath(*bar.elapsed, StageBarGeometry::radius, true, !bar.elapsedJoinsToday);
            painter.fillPath(path, darkColor);
            painter.save();
            // The clip is set while coordinates are still the row's; only then does the origin
            // move to the elapsed part's corner, from which the stripes are painted. In the other
            // order the clip would be shifted by that corner's offset.
            painter.setClipPath(path, Qt::IntersectClip);
            painter.translate(bar.elapsed->topLeft());
            stripes.paint(painter, bar.elapsed->size());
            painter.restore();
        }
        if (bar.today)
            painter.fillPath(roundedPath(*bar.today, StageBarGeometry::radius, bar.todayRoundsLeft,
                                         bar.todayRoundsRight),
                             darkColor);
        paintLabel(painter, bar.bar, bar.segment.label, bar.highlightStart, bar.highlightWidth);
    }
    painter.restore();
}

void MonitoringStageRow::paintLabel(QPainter &painter, const QRectF &box, const QString &text, double highlightStart,
                                    double highlightWidth)
{
    constexpr double padding = 20;
    // Keeps the highlight inside the box: in a box 100 wide, a start of 90 and a width of 30
    // become 90 and 10.
    const double hs = std::clamp(highlightStart, 0.0, box.width());
    const double hw = std::clamp(highlightWidth, 0.0, box.width() - hs);
    const TextStyle grey = KitText::style(KitColors::secondaryText, 12, 300);
    const TextStyle black = KitText::style(KitColors::black, 12, 300, 1.2);
    const QRectF textBox = box.adjusted(padding, 0, 0, 0);
    const Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeft;
    // The text starts at 20. A highlight from 0 to 50 covers that point, so the label is painted
    // once in black; one from 40 to 90 does not, so it takes the two passes below.
    if (hw > 0 && hs <= padding && hs + hw >= padding) {
        KitText::drawLine(painter, textBox, black, text, align);
        return;
    }
    KitText::drawLine(painter, textBox, grey, text, align);
    if (hw > 0) {
        painter.save();
        // The black text goes over the grey one in the same box, and the clip lets it show only
        // within the highlight.
        painter.setClipRect(QRectF(box.left() + hs, box.top(), hw, box.height()), Qt::IntersectClip);
        KitText::drawLine(painter, textBox, black, text, align);
        painter.restore();
    }
}

void MonitoringStageRow::paintOverdue(QPainter &painter, const QList<StageBarGeometry> &bars, QPointF origin,
                                      double dayWidth)
{
    painter.save();
    painter.translate(origin);
    for (const StageBarGeometry &bar : bars) {
        // Both columns are included, and a negative first column means no overdue days. With days
        // 40 wide, column 2 is filled from 81 to 119, which leaves one pixel free on each side.
        for (int c = bar.overdueFirstColumn; c >= 0 && c <= bar.overdueLastColumn; ++c)
            painter.fillRect(QRectF(c * dayWidth + 1, 1, dayWidth - 2, StageBarGeometry::rowHeight - 2),
                             overdueColor);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // A second pass over the bars, so that no bar's overdue days can cover another's button.
    for (const StageBarGeometry &bar : bars) {
        if (!bar.overdueButton)
            continue;
        const QRectF pill(bar.overdueButton->left(), bar.overdueButton->top() + 4, bar.overdueButton->width(), 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(overdueButtonColor);
        painter.drawRoundedRect(pill, 8, 8);
        KitText::drawLine(painter, pill.adjusted(10, 0, -10, 0), KitText::style(overdueColor, 12, 300),
                          translate(QStringLiteral("overdue_next_step_button_dialog")));
    }
    painter.restore();
}

// The returned rectangle is in the same coordinates as the box, so the caller can test presses
// against it.
QRectF MonitoringStageRow::paintInitialStagePrompt(QPainter &painter, const QRectF &box)
{
    painter.save();
    KitPaint::flatFill(painter, KitColors::inactive);
    painter.drawRoundedRect(box, 8, 8);
    const QString buttonText = translate(QStringLiteral("select_stage"));
    const TextStyle buttonStyle = KitText::style(KitColors::white, 12, 400);
    // The text plus 8 on each side, but never wider than the box less 16, and 0 in a box narrower
    // than that. In a box 200 wide with a button text of 80, the button is 96 wide and runs from
    // 100 to 196, which leaves the grey text from 8 to 92.
    const double buttonWidth = std::min(KitText::width(buttonStyle, buttonText) + 16, std::max(box.width() - 16, 0.0));
    const QRectF button(box.right() - 4 - buttonWidth, box.top() + 4, buttonWidth, box.height() - 8);
    const QRectF text(box.left() + 8, box.top(), std::max(button.left() - 8 - box.left() - 8, 0.0), box.height());
    KitText::drawLine(painter, text, KitText::style(KitColors::secondaryText, 12, 300),
                      translate(QStringLiteral("stage_not_selected_short")), Qt::AlignVCenter | Qt::AlignLeft);
    painter.setBrush(KitColors::purple);
    painter.drawRoundedRect(button, 6, 6);
    KitText::drawLine(painter, button.adjusted(8, 0, -8, 0), buttonStyle, buttonText);
    painter.restore();
    return button;
}

void MonitoringStageRow::paintSeeAll(QPainter &painter, const QRectF &box)
{
    const QString text = translate(QStringLiteral("see_all"));
    const TextStyle style = KitText::style(KitColors::black, 14, 300);
    const QRectF inner = box.adjusted(6, 4, -6, -4);
    // The text plus 4 on each side, held to the inner box so that in a narrow column the text is
    // squeezed rather than the chip overflowing.
    const double width = std::min(KitText::width(style, text) + 8, inner.width());
    const QRectF chip(inner.center().x() - width / 2, inner.top(), width, inner.height());
    painter.save();
    KitPaint::flatFill(painter, KitColors::whiteInactive);
    painter.drawRoundedRect(chip, 4, 4);
    KitText::drawLine(painter, chip.adjusted(4, 0, -4, 0), style, text);
    painter.restore();
}

QString MonitoringStageRow::hoverText(const QString &label)
{
    return label + QStringLiteral(". Нажмите, чтобы менять срок этапа или поменять его.");
}

QString MonitoringStageRow::actionText(const QString &label)
{
    return label + QStringLiteral(". Нажмите, чтобы поменять срок этапа или перейти на следующий этап");
}
