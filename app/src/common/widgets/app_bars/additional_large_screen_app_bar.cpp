/*
 * Shows a sheet's title and close button on wide windows and draws a divider below them while the
 * list is scrolled. The presentation overrides show or hide the inner bar. The scroll bar's
 * valueChanged signal drives _followScroll(), which keeps the divider state that paintEvent()
 * reads.
 */
#include "common/widgets/app_bars/additional_large_screen_app_bar.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString thinCross = QStringLiteral(":/assets/images/dialog_icons/cross_thin.svg");

} // namespace

AdditionalLargeScreenAppBar::AdditionalLargeScreenAppBar(double sideMargin, const QString &title,
                                                         std::function<void()> onClose, QAbstractScrollArea *scrollArea,
                                                         QWidget *parent)
    : AdaptiveFrame(parent)
    , _scrollArea(scrollArea)
    , _bar(new QWidget(this))
{
    _title = new StyledLabel(title, KitText::style(KitColors::black, 14, 400), _bar);
    _close = new BackgroundContainerButton(34, KitIcon{thinCross, KitColors::black}, std::move(onClose), std::nullopt, _bar);
    auto *row = new QHBoxLayout(_bar);
    row->setContentsMargins(int(sideMargin), 20, int(sideMargin), 24);
    row->addWidget(_title, 1);
    row->addWidget(_close);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_bar);
    // The scroll area is optional, and without one the divider never appears. With this as the
    // context object, the connection ends when the header is destroyed.
    if (_scrollArea)
        connect(_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { _followScroll(); });
    refreshPresentation();
}

int AdditionalLargeScreenAppBar::presentationFor() const
{
    return CustomSizeSelection::isMoreThen550(this) ? WidePresentation : NarrowPresentation;
}

void AdditionalLargeScreenAppBar::present(int presentation)
{
    _bar->setVisible(presentation == WidePresentation);
}

void AdditionalLargeScreenAppBar::_followScroll()
{
    const bool scrolled = _scrollArea && _scrollArea->verticalScrollBar()->value() > 0;
    // Repaints only when the top is left or reached again: scrolling from 0 to 5 and on to 40 asks
    // for one update.
    if (scrolled == _showsDivider)
        return;
    _showsDivider = scrolled;
    update();
}

void AdditionalLargeScreenAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitColors::page);
    // The divider lies in the last pixel row of the header itself, inside the 24 px bottom margin,
    // so it needs no layout space.
    if (_showsDivider)
        painter.fillRect(QRect(0, height() - 1, width(), 1), KitColors::border);
}
