/*
 * Builds the wide frame of the inner page and fits it to its width. The constructor makes the
 * lasting parts once: header, row, content column, card and one stacked widget for each tab of the
 * role. layOut runs at the end of that and again on each resize; it sets visibility and paddings
 * every time but replaces the side menu only when the width crosses a threshold. An effect turns
 * the controller's tab index into the stacked tab to show.
 */
#include "inner_page/page/web/inner_page_web.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/window_ground.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/inner_page_breakpoints.h"
#include "inner_page/page/inner_page_tabs.h"
#include "inner_page/page/web/inner_page_side_menu.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The light card with the grey border; its bottom corners are square.
class InnerContentCard : public QWidget {
public:
    explicit InnerContentCard(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("innerContentKey"));
        // Every tab sits on the card's white: a tab's own backgrounds (a scroll area's
        // viewport, say) take the card's colour, not the grey of the page around it.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, KitColors::page);
        setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The box runs 16 past the bottom edge, so its lower curves and bottom line fall outside
        // the widget and are clipped: at a height of 50 it ends at 66 and the lower curves begin
        // at 50. The half-pixel inset centres the 1-wide pen on pixels, which keeps the line
        // sharp.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 16);
        QPainterPath path;
        path.addRoundedRect(box, 16, 16);
        painter.fillPath(path, KitColors::page);
        painter.setPen(QPen(KitColors::border, 1));
        painter.drawPath(path);
    }
};

// The compact header: the grey product name 20 in from the left and top.
class CompactInnerPageHeader : public QWidget {
public:
    explicit CompactInnerPageHeader(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(67);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xFFF6F6F6u));
        KitText::drawLine(painter, QRectF(20, 20, 112, 17), KitText::style(KitColors::secondaryText, 16, 600),
                          QStringLiteral("Zelvane"), Qt::AlignLeft | Qt::AlignVCenter);
    }
};

} // namespace

InnerPageWeb::InnerPageWeb(InnerPageController &controller, InnerGrowingAreaPageController &growingArea, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _growingArea(growingArea)
{
    // The role comes first because the tab table, the tab widgets, the index and the side menu all
    // depend on it.
    _employee = InnerPageTabs::prepareRole();
    KitLayout::fillGround(this, QColor(0xFFF6F6F6u));

    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _compactHeader = new CompactInnerPageHeader(this);
    _column->addWidget(_compactHeader);
    _row = new QHBoxLayout;
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    _column->addLayout(_row, 1);
    _contentColumn = new QVBoxLayout;
    _contentColumn->setSpacing(0);
    _topStrip = new QWidget(this);
    _contentColumn->addWidget(_topStrip);
    _card = new InnerContentCard(this);
    auto *cardColumn = new QVBoxLayout(_card);
    // Leaves 1 free for the border on three sides; no border shows at the bottom.
    cardColumn->setContentsMargins(1, 1, 1, 0);
    _tabs = new QStackedWidget(_card);
    cardColumn->addWidget(_tabs);
    _contentColumn->addWidget(_card, 1);
    _row->addLayout(_contentColumn, 1);

    const int count = int(InnerPageTabs::table(InnerPageTabs::Layout::wide, _employee).size());
    for (int i = 0; i < count; ++i)
        _tabs->addWidget(InnerPageTabs::build(InnerPageTabs::Layout::wide, _employee, i));
    // Needs the header, strip and content column made above, and creates the first side menu.
    layOut(CustomSizeSelection::getWidth(parent));
    _effect = std::make_unique<Effect>(this, [this, count] {
        InnerPageTabs::show(*_tabs, InnerPageTabs::resolveIndex(_controller.tabIndex.value(), count, _employee));
    });
}

void InnerPageWeb::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut(event->size().width());
}

void InnerPageWeb::layOut(double width)
{
    const auto mode = [](double w) {
        return InnerPageWebBreakpoints::isCompactSidebar(w) ? 0 : (InnerPageWebBreakpoints::isNarrowSidebar(w) ? 1 : 2);
    };
    // Both tests compare with the previous width, so they must run before _laidOutFor is
    // overwritten. Its start value of -1 makes the first call build the menu.
    const bool modeChanged = _laidOutFor < 0 || mode(_laidOutFor) != mode(width);
    // Going from 1190 to 1210 rebuilds the menu even when the mode stays the same; going from 1210
    // to 1300 does so only if the mode changes.
    const bool paddingChanged = _laidOutFor < 0 || (_laidOutFor > 1200) != (width > 1200);
    _laidOutFor = width;
    const bool compact = InnerPageWebBreakpoints::isCompactSidebar(width);
    _compactHeader->setVisible(compact);
    _topStrip->setVisible(!compact);
    _topStrip->setFixedHeight(int(InnerPageWebBreakpoints::contentTopInset(width)));
    _contentColumn->setContentsMargins(int(InnerPageWebBreakpoints::contentLeftPadding(width)), 0,
                                       int(InnerPageWebBreakpoints::contentRightPadding(width)), 0);
    if (modeChanged || paddingChanged) {
        // The old menu is deleted only once control is back in the event loop, while _sideMenu
        // moves to the new one at once.
        if (_sideMenu)
            _sideMenu->deleteLater();
        _sideMenu = new InnerPageSideMenu(_controller, _employee, width, this);
        _row->insertWidget(0, _sideMenu);
    }
}
