/*
 * Paints a sensor grid from counts that are fixed at construction. Each paint has the card rules
 * turn the counts into a fill, then walks the cells row by row and picks a symbol by comparing the
 * index with running totals.
 */
#include "inner_page/page/warmhouse/indicators/sensor_matrix.h"

#include "common/widgets/kit_colors.h"

#include <QPainter>

namespace {

// The product has to match IndicatorCardRules::matrixCells, which bounds the paint loop: with 24
// cells the last index, 23, falls in column 5 of row 3.
constexpr int matrixColumns = 6;
constexpr int matrixRows = 4;

} // namespace

SensorMatrix::SensorMatrix(Form form, IndicatorCardRules::MatrixInput counts, QWidget *parent)
    : QWidget(parent)
    , _form(form)
    , _counts(counts)
{
    setFixedSize(sizeHint());
    // Mouse events pass to what lies beneath, so the matrix does not block a tap on its row or
    // card.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize SensorMatrix::sizeHint() const
{
    return _form == Form::wide ? QSize(33, 25) : QSize(33, 50);
}

void SensorMatrix::paintCross(QPainter &painter, const QRectF &box, qreal width)
{
    QPen pen(KitColors::errorRed, width);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
}

void SensorMatrix::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool wide = _form == Form::wide;
    const qreal gap = wide ? 2.5 : 3;
    const qreal cross = wide ? 5 : 3;
    // Cells of the widest symbol, the whole grid centred.
    const qreal cell = std::max(cross, 4.0);
    const qreal gridWidth = matrixColumns * cell + (matrixColumns - 1) * gap;
    const qreal gridHeight = matrixRows * cell + (matrixRows - 1) * gap;
    const QPointF origin((width() - gridWidth) / 2, (height() - gridHeight) / 2);
    const IndicatorCardRules::MatrixFill cells = fill();
    for (int i = 0; i < IndicatorCardRules::matrixCells; ++i) {
        // The remainder gives the column and the integer division the row: cell 8 is column 2 of
        // row 1.
        const QPointF centre = origin
            + QPointF((i % matrixColumns) * (cell + gap) + cell / 2, (i / matrixColumns) * (cell + gap) + cell / 2);
        if (i < cells.crosses) {
            paintCross(painter, QRectF(centre - QPointF(cross / 2, cross / 2), QSizeF(cross, cross)), wide ? 1.2 : 1);
            continue;
        }
        QColor colour = KitColors::purple;
        qreal diameter = 3;
        // The bounds add up, so the order of the tests matters: with 2 crosses, 3 warnings and 1
        // error, cells 0-1 are crosses, 2-4 orange, 5 red and the rest purple.
        if (i < cells.crosses + cells.warnings) {
            colour = KitColors::warningOrange;
            diameter = 4;
        } else if (i < cells.crosses + cells.warnings + cells.errors) {
            colour = KitColors::errorRed;
            diameter = 4;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(centre, diameter / 2, diameter / 2);
    }
}
