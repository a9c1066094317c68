/*
 * Paints the whole table in each paint event, asking the owner's `Source` for cell and footer
 * content as it goes. `paintEvent` splits the widget at the right edge of the frozen first column:
 * the other columns and the add-column button are drawn under one clip, the first column under
 * another, the hovered delete button last. `paintCells` serves both sides and draws a column at a
 * time, body, then header, then footer. Scrolling enters through the rectangle helpers such as
 * `cellRect`, so painting relies on the same boxes they give other callers. The callbacks run
 * while painting, so columns and rows out of view are skipped.
 */
#include "household_registry/household_registry_table/resizable_editable_table.h"

#include "household_registry/household_registry_table/resizable_editable_table_looks.h"

#include "common/widgets/kit_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace resizable_editable_table_looks;

namespace {

// A header cell's top and right border, with the left one and the table's rounded top-left
// corner for the first column, and the rounded top-right corner for the last.
QPainterPath headerOutline(const QRectF &r, bool roundLeft, bool roundRight)
{
    // The path runs clockwise from the left side to the bottom right and stays open, so stroking
    // it leaves the bottom edge bare. A column other than the first starts at its top left and so
    // gets no left border: its neighbour's right border serves.
    const double k = headerCorner;
    QPainterPath path;
    path.moveTo(roundLeft ? r.bottomLeft() : r.topLeft());
    if (roundLeft) {
        path.lineTo(r.left(), r.top() + k);
        // Qt counts angles counter-clockwise from three o'clock: starting at 180 and sweeping -90
        // goes from the left edge up to the top edge. The arc's box is 24 px square for the 12 px
        // radius.
        path.arcTo(QRectF(r.left(), r.top(), 2 * k, 2 * k), 180, -90);
    } else {
        path.lineTo(r.topLeft());
    }
    if (roundRight) {
        path.lineTo(r.right() - k, r.top());
        path.arcTo(QRectF(r.right() - 2 * k, r.top(), 2 * k, 2 * k), 90, -90);
    } else {
        path.lineTo(r.topRight());
    }
    path.lineTo(r.bottomRight());
    return path;
}

// The title on at most two lines, the second elided.
QStringList headerTitleLines(const QString &text, const QFontMetricsF &metrics, double width)
{
    // Words fill the first line greedily and all the rest go to the second. If "Date of" fits but
    // "Date of birth" does not, the lines are "Date of" and "birth". Runs of spaces shrink to one,
    // and an empty title gives a single empty line.
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    QString first;
    int i = 0;
    for (; i < words.size(); ++i) {
        const QString candidate = first.isEmpty() ? words.at(i) : first + u' ' + words.at(i);
        // A first word wider than the cell is still taken, to be elided below; otherwise the first
        // line would stay empty.
        if (metrics.horizontalAdvance(candidate) > width && !first.isEmpty())
            break;
        first = candidate;
    }
    if (i >= words.size())
        return {metrics.elidedText(first, Qt::ElideRight, width)};
    const QString rest = words.mid(i).join(u' ');
    return {metrics.elidedText(first, Qt::ElideRight, width), metrics.elidedText(rest, Qt::ElideRight, width)};
}

} // namespace

void ResizableEditableTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (_columns.isEmpty())
        return;
    const double w0 = _columns.first().width;
    painter.save();
    // With a first column of 70 this clip starts at x = 90, so scrolled columns cannot paint over
    // the frozen one. The `max` keeps the width from going negative in a widget narrower than
    // that.
    painter.setClipRect(QRectF(deleteColumnWidth + w0, 0, std::max(0.0, width() - deleteColumnWidth - w0), height()));
    paintCells(painter, 1, int(_columns.size()) - 1, 0);
    paintAddColumnButton(painter);
    painter.restore();
    painter.save();
    painter.setClipRect(QRectF(deleteColumnWidth, 0, w0, height()));
    paintCells(painter, 0, 0, 0);
    painter.restore();

    // The delete button of the data row whose slot the pointer is over.
    if (_hoveredDeleteSlot && _source.rowHasData && _source.rowHasData(*_hoveredDeleteSlot)) {
        // Only the vertical centre is used, which keeps the 14 px icon in the middle of its row.
        // The clip stops the icon of a half-scrolled row from covering the header or footer.
        const QRectF cell = cellRect(*_hoveredDeleteSlot, 0);
        const QRectF box(3, cell.center().y() - 7, 14, 14);
        painter.setClipRect(QRectF(0, headerHeight, deleteColumnWidth, bodyHeight()));
        painter.drawPixmap(box, _deleteIcon, _deleteIcon.rect());
    }
}

void ResizableEditableTable::paintAddColumnButton(QPainter &painter)
{
    const QRectF box = addColumnButtonRect();
    if (box.isEmpty() || box.right() < 0 || box.left() > width())
        return;
    const bool hovered = _pointer && box.contains(*_pointer);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(hovered ? QColor(Qt::black) : lockedText, 1));
    painter.setBrush(Qt::white);
    // Half a pixel inwards, so the 1 px antialiased border falls on whole pixels instead of
    // blurring over two.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QPixmap &icon = hovered ? _addIconHovered : _addIcon;
    painter.drawPixmap(QRectF(box.center().x() - 9, box.center().y() - 9, 18, 18), icon, icon.rect());
    painter.restore();
}

// Draws the columns from `firstColumn` to `lastColumn`, both included. The caller must have set
// the clip for its side of the table, since a partly scrolled column is painted at its full width.
void ResizableEditableTable::paintCells(QPainter &painter, int firstColumn, int lastColumn, double)
{
    const TextStyle headerStyle = KitText::style(textColor, 14, 300);
    const TextStyle cellStyle = KitText::style(textColor, 14, 300);
    const TextStyle computedStyle = KitText::style(mutedText, 14, 300);
    const TextStyle lockedStyle = KitText::style(lockedText, 14, 300);
    const TextStyle footerStyle = footerTextStyle();
    const QFontMetricsF headerMetrics = KitText::metrics(headerStyle);
    const double body = bodyHeight();
    // Rows that touch the view, partly shown ones included: offset 100 with a body of 180 gives
    // rows 2 to 7. With no rows `lastRow` is -1 and the row loop is skipped, while header and
    // footer are still drawn.
    const int firstRow = std::max(0, int(std::floor(_yOffset / rowHeight)));
    const int lastRow = std::min(_rows - 1, int(std::floor((_yOffset + body) / rowHeight)));
    const double viewRight = width();

    for (int c = firstColumn; c <= lastColumn && c < _columns.size(); ++c) {
        // Row 0 stands for the whole column here: only the horizontal extent is used.
        const QRectF column = cellRect(0, c);
        if (column.right() < 0 || column.left() > viewRight)
            continue;
        const bool computed = _source.isComputed && _source.isComputed(c);

        // Body.
        painter.save();
        // Must intersect: replacing the caller's clip would let a scrolled column's body run over
        // the frozen column.
        painter.setClipRect(QRectF(column.left(), headerHeight, column.width(), body), Qt::IntersectClip);
        for (int r = firstRow; r <= lastRow; ++r) {
            const QRectF cell = cellRect(r, c);
            const bool focused = _focused && _focused->row == r && _focused->column == c;
            const bool hasData = _source.rowHasData && _source.rowHasData(r);
            const bool marked = hasData && _source.isRowMarked && _source.isRowMarked(r);
            // One background per cell, in this order: focus hides the marked tint, which hides the
            // computed one. Rows without data keep the white ground and get just the grid lines.
            if (focused)
                painter.fillRect(cell, focusedFill);
            else if (marked)
                painter.fillRect(cell, markedFill);
            else if (computed && hasData)
                painter.fillRect(cell, computedFill);
            if (marked && c == 0)
                painter.drawPixmap(rowMarkRect(r), _rowMark, _rowMark.rect());
            painter.setPen(gridLine);
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
            painter.drawLine(cell.topRight(), cell.bottomRight());
            if (c == 0)
                painter.drawLine(cell.topLeft(), cell.bottomLeft());
            // The line editor lies over the focused cell and shows its text, so neither the
            // owner's drawing nor the text is painted beneath it.
            if (focused)
                continue;
            // The owner gets the pointer relative to the cell's top left: a pointer at (250, 110)
            // over a cell at (230, 96) is passed as (20, 14).
            const std::optional<QPointF> pointer =
                _pointer && cell.contains(*_pointer) ? std::optional<QPointF>(*_pointer - cell.topLeft()) : std::nullopt;
            // Asked for rows without data too, so the owner can draw there. Returning false falls
            // through to the plain text below; the save and restore keep its pen, brush or clip
            // changes away from the next cells.
            if (_source.paintCell) {
                painter.save();
                const bool drawn = _source.paintCell(painter, cell, r, c, pointer);
                painter.restore();
                if (drawn)
                    continue;
            }
            if (hasData && _source.text) {
                const QString text = _source.text(r, c);
                const bool locked = _source.isLocked && _source.isLocked(r, c);
                // Locked grey wins over the computed column's muted colour.
                if (!text.isEmpty())
                    KitText::drawLine(painter, cell.adjusted(cellPadding, 0, -cellPadding, 0),
                                      locked ? lockedStyle : computed ? computedStyle : cellStyle, text,
                                      Qt::AlignLeft | Qt::AlignVCenter);
            }
        }
        painter.restore();

        // Header.
        // Borders on top and right (and left for the first column), 2 px at the bottom; the
        // first and the last column round the table's top corners.
        const QRectF header(column.left(), 0, column.width(), headerHeight);
        const QRectF inner = header.adjusted(0.5, 0.5, -0.5, 0);
        const QPainterPath outline = headerOutline(inner, c == 0, c == _columns.size() - 1);
        QPainterPath area = outline;
        // The fill needs a closed shape, so a copy of the outline gets the bottom edge; the border
        // is stroked from the open original.
        area.lineTo(inner.bottomLeft());
        area.closeSubpath();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(area, headerFill);
        painter.setPen(QPen(gridLine, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
        painter.restore();
        painter.fillRect(QRectF(header.left(), header.bottom() - 2, header.width(), 2), gridLine);
        const Column &info = _columns.at(c);
        if (info.iconHeader) {
            painter.drawPixmap(QRectF(header.left() + 12, header.center().y() - 9, 18, 18), _headerIcon, _headerIcon.rect());
        } else {
            const QRectF textBox = header.adjusted(headerPadding, 6, -headerPadding, -6);
            const QStringList lines = headerTitleLines(info.title, headerMetrics, textBox.width());
            const double lineHeight = headerMetrics.height();
            double y = textBox.center().y() - lineHeight * lines.size() / 2;
            for (const QString &line : lines) {
                KitText::drawLine(painter, QRectF(textBox.left(), y, textBox.width(), lineHeight), headerStyle, line,
                                  Qt::AlignLeft | Qt::AlignVCenter);
                y += lineHeight;
            }
        }

        // Footer.
        const QRectF footer = footerRect(c);
        painter.fillRect(footer, headerFill);
        painter.setPen(gridLine);
        painter.drawLine(footer.topLeft(), footer.topRight());
        painter.drawLine(footer.topRight(), footer.bottomRight());
        // One pixel up, so the closing line lies within the footer's own box.
        painter.drawLine(QPointF(footer.left(), footer.bottom() - 1), QPointF(footer.right(), footer.bottom() - 1));
        if (c == 0)
            painter.drawLine(footer.topLeft(), footer.bottomLeft());
        if (_source.footer) {
            const QString text = _source.footer(c);
            if (!text.isEmpty())
                KitText::drawLine(painter, footerTextBox(c), footerStyle, text, Qt::AlignLeft | Qt::AlignVCenter);
            if (const std::optional<QRectF> mark = footerMarkRect(c))
                painter.drawPixmap(*mark, _autoMark, _autoMark.rect());
        }
    }
}
