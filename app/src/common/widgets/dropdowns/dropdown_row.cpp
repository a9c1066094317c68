/*
 * Draws one menu row and handles its taps. The content and the mark let the mouse through, so
 * press and release arrive at the row itself. Enter and leave set one flag and ask for a repaint,
 * and the paint handler reads that flag to shade the row behind its children.
 */
#include "common/widgets/dropdowns/dropdown_row.h"

#include "common/widgets/dropdowns/dropdown_menu.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icon_view.h"
#include "common/widgets/kit_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int inset = 6;
constexpr int innerSpace = 12;
constexpr int markSize = 18;

} // namespace

DropdownRow::DropdownRow(QWidget *content, bool selected, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , _onTap(std::move(onTap))
    , _selected(selected)
{
    setFixedHeight(DropdownMenu::rowHeight);
    setAttribute(Qt::WA_Hover);
    auto *layout = new QHBoxLayout(this);
    // Margins of 6 + 12 = 18 px put the content 12 px inside the hover shade, which starts 6 px
    // from the side.
    layout->setContentsMargins(inset + innerSpace, 0, inset + innerSpace, 0);
    layout->setSpacing(8);
    if (content) {
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(content, 1);
    }
    if (selected) {
        // The selected mark; a tap on it is the row's.
        auto *mark = new KitIconView(KitIcon{KitIcons::check, KitColors::purple}, markSize);
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(mark, 0, Qt::AlignVCenter);
    }
}

void DropdownRow::paintEvent(QPaintEvent *)
{
    if (!_hovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(inset, 0, -inset, 0), 8, 8);
    painter.fillPath(path, KitColors::inactive);
}

void DropdownRow::enterEvent(QEnterEvent *event)
{
    _hovered = true;
    update();
    QWidget::enterEvent(event);
}

void DropdownRow::leaveEvent(QEvent *event)
{
    _hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void DropdownRow::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps the mouse with this row, so the matching release comes here even
    // when the pointer has moved off it.
    event->accept();
}

void DropdownRow::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release outside the row cancels the tap. The call stays last, since the action can close
    // the menu that holds this row.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
        _onTap();
}
