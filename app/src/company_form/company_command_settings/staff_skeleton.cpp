/*
 * Paints grey placeholders for the member list while it loads, either as a table or as narrow
 * rows, and wraps them in a shimmer. makeStaffSkeleton picks the form from the window width. Both
 * forms use fixed pixel offsets, while the table also takes its column widths from the layout
 * object, so a change to the real rows has to be repeated here.
 */
#include "company_form/company_command_settings/staff_skeleton.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/loaders/skeleton_shimmer.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

const QColor shape{0xFFEDEDEDu};

void bar(QPainter &painter, qreal x, qreal y, qreal w, qreal h, qreal radius = 8)
{
    painter.drawRoundedRect(QRectF(x, y, w, h), radius, radius);
}

void divider(QPainter &painter, qreal y, qreal width)
{
    painter.fillRect(QRectF(0, y, width, 1), KitColors::border);
}

} // namespace

StaffSkeletonTable::StaffSkeletonTable(CompanyCommandLayout layout, QWidget *parent)
    : QWidget(parent)
    , _layout(layout)
{
    setFixedSize(sizeHint());
}

QSize StaffSkeletonTable::sizeHint() const
{
    // A header of 40 and six rows of 50 make 340; paintEvent repeats these numbers and must change
    // with them.
    return {int(_layout.tableWidth()), 40 + 6 * 50};
}

void StaffSkeletonTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal name = _layout.nameColumnWidth;
    const qreal role = _layout.roleColumnWidth;
    KitPaint::flatFill(painter, shape);
    bar(painter, 10, 12, 120, 16);
    bar(painter, name + 20, 12, 90, 16);
    divider(painter, 39, width());
    for (int row = 0; row < 6; ++row) {
        // The row centre is top + 25: in row 2, top is 140 and the 28-high avatar runs from 151 to
        // 179, centred on 165.
        const qreal top = 40 + row * 50;
        painter.setBrush(shape);
        bar(painter, 10, top + 11, 28, 28, 6);
        // Alternating bar lengths keep the rows from looking identical.
        const bool even = row % 2 == 0;
        const qreal textLeft = 10 + 28 + 12;
        bar(painter, textLeft, top + 25 - 14, even ? 120 : 160, 12);
        bar(painter, textLeft, top + 25 + 4, even ? 170 : 140, 10);
        // This 34-wide square ends 20 before the right edge of the name column.
        bar(painter, name - 20 - 34, top + 8, 34, 34);
        bar(painter, name + 10, top + 5, _layout.roleCellWidth(), 40);
        // Half of the width left over centres the square in the action column: a column of 54
        // would leave 10 on either side.
        bar(painter, name + role + (_layout.actionColumnWidth - 34) / 2, top + 8, 34, 34);
        // The last row has no line under it.
        if (row < 5)
            divider(painter, top + 49, width());
    }
}

MobileSkeletonRow::MobileSkeletonRow(bool divider, QWidget *parent)
    : QWidget(parent)
    , _divider(divider)
{
    setFixedHeight(sizeHint().height());
}

QSize MobileSkeletonRow::sizeHint() const
{
    // A divider adds one pixel, giving 67 instead of 66, so the content keeps its full 50; the
    // width of 300 is only a hint.
    return {300, 8 + 50 + 8 + (_divider ? 1 : 0)};
}

void MobileSkeletonRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, shape);
    const qreal middle = 8 + 25;
    bar(painter, 0, middle - 14, 28, 28, 6);
    bar(painter, 40, middle - 22, 110, 12);
    bar(painter, 40, middle - 4, 160, 10);
    bar(painter, 40, middle + 12, 90, 10);
    // The squares are placed from the right edge and follow the row's width: their left sides lie
    // 34, 74 and 130 before it.
    const qreal right = width();
    bar(painter, right - 34, middle - 17, 34, 34);
    bar(painter, right - 34 - 6 - 34, middle - 17, 34, 34);
    bar(painter, right - 34 - 6 - 34 - 12 - 10 - 34, middle - 17, 34, 34);
    if (_divider)
        divider(painter, height() - 1, width());
}

QWidget *makeMobileSkeletonRows(QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int row = 0; row < 6; ++row)
        layout->addWidget(new MobileSkeletonRow(row < 5, column));
    // The stretch takes spare height, so the rows stay together at the top.
    layout->addStretch(1);
    return column;
}

QWidget *makeStaffSkeleton(double windowWidth, QWidget *parent)
{
    QWidget *shapes = CompanyCommandLayout::listIsWide(windowWidth)
                          ? static_cast<QWidget *>(new StaffSkeletonTable(CompanyCommandLayout::of(windowWidth)))
                          : makeMobileSkeletonRows();
    return new SkeletonShimmer(shapes, 1500ms, parent);
}
