/*
 * Builds a scrolling column with a header above a row, which callers fill through headerLayout and
 * rowLayout. Equal stretches above and below centre the column when there is height to spare and
 * shrink to nothing when there is not.
 */
#include "common/widgets/page_frames/wide_frame_column.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

WideFrameColumn::WideFrameColumn(QWidget *parent)
    : QScrollArea(parent)
    , _header(new QWidget)
    , _headerLayout(new QHBoxLayout(_header))
    , _row(new QWidget)
    , _rowLayout(new QHBoxLayout(_row))
{
    setFrameShape(QFrame::NoFrame);
    // Lets the content grow to the viewport's height; without it the stretches would have no spare
    // room to share.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _headerLayout->setContentsMargins(0, 0, 0, 0);
    _headerLayout->setSpacing(0);
    _rowLayout->setContentsMargins(0, 0, 0, 0);
    _rowLayout->setSpacing(0);
    _rowLayout->setAlignment(Qt::AlignTop);
    column->addStretch(1);
    column->addWidget(_header, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(_row, 0, Qt::AlignHCenter);
    column->addStretch(1);
    setWidget(content);
}

void WideFrameColumn::setHeaderMaxWidth(int width)
{
    _header->setMaximumWidth(width);
    _header->setMinimumWidth(width);
}

void WideFrameColumn::setRowFullWidth(bool fullWidth)
{
    // An empty alignment lets the row fill its cell, while centring keeps it at its preferred
    // width.
    widget()->layout()->setAlignment(_row, fullWidth ? Qt::Alignment() : Qt::AlignHCenter);
}

QWidget *WideFrameColumn::spacer(int width, int height)
{
    auto *box = new QWidget;
    box->setFixedSize(width, height);
    return box;
}
