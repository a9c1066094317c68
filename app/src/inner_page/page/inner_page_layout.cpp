/*
 * Builds the narrow frame, a stack of tabs above a bottom bar, and keeps both in step with the
 * controller's tabIndex. A tap on the bar goes to the controller or opens the drawer; the effect
 * then reads the tab and updates the stack, the highlighted item and an open drawer. Entries of
 * the drawer arrive in onSideMenuAction(), which changes the tab, closes the drawer or shows a
 * sheet over it. The role is read once in the constructor and settles the tabs, the bar and
 * whether there is a drawer at all.
 */
#include "inner_page/page/inner_page_layout.h"

#include "common/pop_ups/bottom_sheets/bottom_sheets.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/window_ground.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/inner_page_breakpoints.h"
#include "inner_page/page/inner_page_tabs.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The white strip of the bar, with the thin grey line above it.
class BottomBar : public QWidget {
public:
    explicit BottomBar(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(InnerPageBottomBar::height);
    }
    // Filled by buildBar() from left to right; the effect relies on this order to highlight by
    // index.
    QList<InnerPageBarItem *> items;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), KitColors::white);
        painter.fillRect(QRect(0, 0, width(), 1), KitColors::border);
    }
    void resizeEvent(QResizeEvent *) override
    {
        // The employee bar has two items placed by its own row layout, so only the bar of five is
        // placed by hand.
        if (items.size() != 5)
            return;
        // On a bar of 375 the gap is 6.75 and the items start at 24, 90, 157, 224 and 291, so the
        // last ends 24 before the edge. x stays a double so that the rounding does not add up.
        const double gap = InnerPageBottomBar::itemSpacing(width());
        double x = 24;
        for (InnerPageBarItem *item : items) {
            item->move(int(x), 12);
            x += InnerPageBottomBar::itemWidth + gap;
        }
    }
};

// The end drawer: a dimmed layer over the page with the sheet 85 % of the width at the right.
class EndDrawer : public QWidget {
public:
    EndDrawer(QWidget *sheet, std::function<void()> onOutside, QWidget *parent)
        : QWidget(parent)
        , _sheet(sheet)
        , _onOutside(std::move(onOutside))
    {
        // The drawer becomes the sheet's parent, so the sheet is shown and deleted together with
        // it.
        sheet->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // A page 400 wide gives a sheet of 340 starting at x = 60.
        const int width = int(this->width() * 0.85);
        _sheet->setGeometry(this->width() - width, 0, width, height());
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), KitColors::dimmedBarrier);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release the sheet leaves unhandled can reach this layer too, so the position decides.
        // The callback closes the drawer while this handler is still running, which works because
        // closeDrawer() defers the deletion.
        if (!_sheet->geometry().contains(event->position().toPoint()) && _onOutside)
            _onOutside();
    }

private:
    QWidget *_sheet;
    std::function<void()> _onOutside;
};

// The sheet of a feature that the web version offers.
QWidget *unavailableFeatureCard(const QString &titleKey)
{
    // Made without a parent; showUnavailableFeatureSheet() hands it on to the bottom sheet.
    auto *card = new QWidget;
    auto *column = new QVBoxLayout(card);
    // The sheet draws the grab handle above.
    column->setContentsMargins(20, 0, 20, 24);
    column->setSpacing(12);
    column->addWidget(new StyledLabel(translate(QStringLiteral("available_in_web_version")),
                                      KitText::style(KitColors::purple, 12, 300), card));
    auto *title = new StyledLabel(translate(titleKey), KitText::style(KitColors::black, 24, 400), card);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *hint = new StyledLabel(translate(QStringLiteral("web_version_feature_hint")), KitText::style(KitColors::black, 16, 300), card);
    hint->setWordWrap(true);
    column->addWidget(hint);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *arrow = new QLabel(content);
    arrow->setPixmap(KitIcon{QStringLiteral(":/assets/images/inner_task_page/left_arrow.svg"), KitColors::black}.pixmap(QSize(18, 18)));
    row->addStretch(1);
    row->addWidget(arrow);
    row->addWidget(new StyledLabel(translate(QStringLiteral("understood_return_back")), KitText::style(KitColors::black, 14, 400), content));
    row->addStretch(1);
    // The button captures nothing and looks the navigator up when pressed. It closes only the
    // topmost overlay, so the drawer, a child of the page and no overlay, stays open underneath.
    auto *button = new WhiteButtonWithChild(ButtonOptions{.onPressed = [] {
                                                if (Navigator *navigator = Navigator::instance())
                                                    navigator->overlay().closeTopmost();
                                            }},
                                            content, card);
    button->setFixedHeight(42);
    column->addWidget(button);
    KitLayout::fillGround(card, KitColors::white);
    return card;
}

} // namespace

QString InnerPageBarItem::image(const char *file)
{
    return QStringLiteral(":/assets/images/bottom_navigation/") + QString::fromLatin1(file);
}

InnerPageBarItem::InnerPageBarItem(const QString &iconPath, const QString &label, int width, std::function<void()> onTap,
                                   QWidget *parent)
    : ReleaseTapArea(std::move(onTap), parent)
    , _iconPath(iconPath)
    , _label(label)
{
    // The height of 50 holds what paintEvent() draws: the picture from 2 to 26 and the label from
    // 30 to 46.
    setFixedSize(width, 50);
}

void InnerPageBarItem::setSelected(bool selected)
{
    _selected = selected;
    update();
}

void InnerPageBarItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = _selected ? KitColors::purple : KitColors::black;
    // Centres the 24 wide picture: an item of 60 puts it at x = 18.
    KitIcon{_iconPath, colour}.paint(painter, QRectF((width() - 24) / 2.0, 2, 24, 24));
    TextStyle style = KitText::style(colour, 10, 300);
    KitText::drawLine(painter, QRectF(0, 30, width(), 16), style, _label, Qt::AlignCenter);
}

InnerPageLayout::InnerPageLayout(InnerPageController &controller, InnerGrowingAreaPageController &growingArea, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _growingArea(growingArea)
{
    // Must come before the table and the tabs are asked for, since both depend on the role.
    _employee = InnerPageTabs::prepareRole();
    KitLayout::fillGround(this, KitColors::page);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _tabs = new QStackedWidget(this);
    const int count = int(InnerPageTabs::table(InnerPageTabs::Layout::narrow, _employee).size());
    // Every tab is built up front, in the order of the table, so a page's index in the stack
    // equals its index in the table.
    for (int i = 0; i < count; ++i)
        _tabs->addWidget(InnerPageTabs::build(InnerPageTabs::Layout::narrow, _employee, i));
    _column->addWidget(_tabs, 1);
    // The bar has to exist before the effect, whose body uses _bar and its items.
    buildBar();
    _effect = std::make_unique<Effect>(this, [this, count] {
        const int tab = _controller.tabIndex.value();
        // The tab index is shared with the wide frame, so it is resolved against this role's
        // number of tabs before the stack uses it.
        InnerPageTabs::show(*_tabs, InnerPageTabs::resolveIndex(tab, count, _employee));
        // The cast holds because buildBar() stores nothing but a BottomBar in _bar.
        auto *bar = static_cast<BottomBar *>(_bar);
        const int selection = InnerPageBottomBar::selectionIndex(tab);
        // Employee items match tabs 0 and 1 directly, so another tab highlights none of them. In
        // the bar of five the index is mapped first: tab 5 lights item 3 and tab 4 lights item 4.
        for (int i = 0; i < bar->items.size(); ++i)
            bar->items[i]->setSelected(_employee ? tab == i : selection == i);
        // The drawer follows the tab: its equipment entry is selected on tab 4.
        if (_drawer && _drawer->isVisible()) {
            // The selected entry is fixed when the sheet is made, so the drawer is made again.
            // Closing comes first, as openDrawer() returns early while one is open.
            closeDrawer();
            openDrawer();
        }
    });
}

// Makes the bar for the role and adds it below the tabs. The employee's two items sit in a row
// layout, while the five others are placed by BottomBar::resizeEvent().
void InnerPageLayout::buildBar()
{
    auto *bar = new BottomBar(this);
    InnerPageController *owner = &_controller;
    if (_employee) {
        auto *row = new QHBoxLayout(bar);
        // The margins and the item height add up to the fixed height of the bar: 12 + 50 + 23 =
        // 85.
        row->setContentsMargins(24, 12, 24, 23);
        const std::pair<const char *, const char *> items[] = {{"indicators_icon_base.svg", "indicators"},
                                                               {"tracker_icon_base.svg", "task_tracker"}};
        for (int i = 0; i < 2; ++i) {
            auto *item = new InnerPageBarItem(InnerPageBarItem::image(items[i].first), translate(QString::fromLatin1(items[i].second)),
                                     InnerPageBottomBar::employeeItemWidth, [owner, i] { owner->onTabClick(i); }, bar);
            bar->items.append(item);
            // A stretch before each item and one after the last spread the two items evenly.
            row->addStretch(1);
            row->addWidget(item);
        }
        row->addStretch(1);
    } else {
        struct Item {
            const char *icon;
            const char *label;
        };
        const Item items[] = {{"indicators_icon_base.svg", "indicators"},
                              {"techmaps_icon_base.svg", "techmap_header"},
                              {"tracker_icon_base.svg", "task_tracker"},
                              {"climate_main_icon.svg", "climate"},
                              {"more_icon_base.svg", "more_header"}};
        for (int i = 0; i < 5; ++i) {
            // The first three items open the tab of their own index. Item 3 opens tab 5, the
            // reverse of selectionIndex(), and item 4 opens the drawer without changing the tab.
            std::function<void()> tap;
            if (i == 3)
                tap = [owner] { owner->onTabClick(5); };
            else if (i == 4)
                tap = [this] { openDrawer(); };
            else
                tap = [owner, i] { owner->onTabClick(i); };
            auto *item = new InnerPageBarItem(InnerPageBarItem::image(items[i].icon), translate(QString::fromLatin1(items[i].label)),
                                     InnerPageBottomBar::itemWidth, std::move(tap), bar);
            bar->items.append(item);
        }
    }
    _bar = bar;
    _column->addWidget(bar);
}

bool InnerPageLayout::isDrawerOpen() const
{
    return _drawer && _drawer->isVisible();
}

void InnerPageLayout::openDrawer()
{
    // Employees have no drawer, and a second call while one is shown keeps the one there is.
    if (_employee || isDrawerOpen())
        return;
    const std::optional<InnerPageSideMenuAction> selected =
        _controller.tabIndex.value() == InnerPageController::equipment ? std::optional(InnerPageSideMenuAction::equipment)
                                                                        : std::nullopt;
    auto *sheet = new InnerPageSideMenuSheet([this](InnerPageSideMenuAction action) { onSideMenuAction(action); }, selected);
    // A drawer can exist without being visible, for instance while the page itself is hidden; it
    // is replaced here, not left behind.
    if (_drawer)
        _drawer->deleteLater();
    // The drawer is a child outside the column layout, so it can cover the tabs and the bar, but
    // its geometry has to be set by hand.
    _drawer = new EndDrawer(sheet, [this] { closeDrawer(); }, this);
    placeDrawer();
    _drawer->show();
    _drawer->raise();
}

void InnerPageLayout::closeDrawer()
{
    if (_drawer) {
        _drawer->hide();
        _drawer->deleteLater();
        // Cleared at once, because the guarded pointer would keep pointing to the old drawer until
        // the deferred deletion runs. The deletion is deferred since the call may come from the
        // drawer or its sheet.
        _drawer = nullptr;
    }
}

void InnerPageLayout::placeDrawer()
{
    if (_drawer)
        _drawer->setGeometry(rect());
}

void InnerPageLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the drawer, so it follows the page's size here.
    placeDrawer();
}

void InnerPageLayout::onSideMenuAction(InnerPageSideMenuAction action)
{
    switch (action) {
    case InnerPageSideMenuAction::equipment:
        // The tab changes before the drawer closes: the effect may reopen a visible drawer to
        // update its selection, and closing last leaves it shut.
        _controller.onTabClick(InnerPageController::equipment);
        closeDrawer();
        return;
    case InnerPageSideMenuAction::lighting:
    case InnerPageSideMenuAction::irrigation:
    case InnerPageSideMenuAction::pppJournal:
        closeDrawer();
        return;
    case InnerPageSideMenuAction::monitoringTable:
        showUnavailableFeatureSheet(QStringLiteral("monitoring_table_header"));
        return;
    case InnerPageSideMenuAction::objectRegistry:
        showUnavailableFeatureSheet(QStringLiteral("object_registry_header"));
        return;
    case InnerPageSideMenuAction::analytics:
        showUnavailableFeatureSheet(QStringLiteral("analytics_header"));
        return;
    }
}

OverlayEntry *InnerPageLayout::showUnavailableFeatureSheet(const QString &titleKey)
{
    // Checked before the card is made, as the card has no parent yet that would delete it.
    if (!Navigator::instance())
        return nullptr;
    QWidget *card = unavailableFeatureCard(titleKey);
    card->adjustSize();
    const int available = std::max(1, window() ? window()->height() : height());
    // The sheet's height is given as a share of the window: a card of 230 in a window of 800 gives
    // 250 / 800 = 0.3125. The limits keep it between a tenth and the full height.
    const double fraction = std::clamp(double(card->sizeHint().height() + 20) / available, 0.1, 1.0);
    return showBottomSheetForSmallScreens(card, fraction);
}
