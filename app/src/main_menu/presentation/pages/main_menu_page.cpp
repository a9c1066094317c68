/*
 * Builds the home screen around one controller and swaps its whole content when the window crosses
 * a size breakpoint. MainMenuPage holds a single layout at a time, narrow or wide, and remembers
 * the size key it was built for; a resize or a show that gives another key replaces the layout.
 * Both layouts hand the controller to their list and menu and register themselves with it through
 * refreshKey, the narrow one with a callback that moves its drawer. The first show also queues the
 * opening work, which runs once per page.
 */
#include "main_menu/presentation/pages/main_menu_page.h"

#include "common/session/app_session.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/zelvane_title.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/page_frames/fill_background.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "login/application/register_navigation_status.h"
#include "main_menu/application/deep_link_controller.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/presentation/main_menu_icons.h"
#include "main_menu/presentation/main_menu_styles.h"
#include "main_menu/presentation/rounded_block.h"
#include "main_menu/presentation/side_menu/left_menu_body.h"
#include "main_menu/presentation/views/warmhouse_vertical_list.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// fromRgba reads the number as alpha, red, green, blue, so the leading FF makes this an opaque
// light grey.
const QColor webBackground = QColor::fromRgba(0xFFF8F8F8);

// Shared by both layouts, so every bar button has the same box of 34 with an inner space of 5.
IconBoxButton *barButton(const QString &icon, std::function<void()> action, QWidget *parent)
{
    return new IconBoxButton(std::move(action), {icon, KitColors::black}, {.size = 34, .innerSpace = 5}, parent);
}

// The dimmed area beside the open drawer; a tap on it closes the drawer.
class DrawerBarrier : public QWidget {
public:
    DrawerBarrier(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , _onTap(std::move(onTap))
    {
    }

protected:
    // Black at alpha 82 of 255, about a third opaque, so the menu stays visible underneath.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 82)); }
    void mousePressEvent(QMouseEvent *event) override
    {
        // The press ends here and does not travel on to the widgets behind the barrier.
        event->accept();
        if (_onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

} // namespace

// ---------------------------------------------------------------------------------------

MainMenuAppBar::MainMenuAppBar(MainMenuController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _effect(this, [this] {
        // The scroll flag is copied into a member so that painting needs no controller access.
        // _effect is declared last in the class, so _controller and _scrolled are already
        // initialised when this can first run.
        _scrolled = _controller.isWarmhouseListScrolled.value();
        update();
    })
{
    setFixedHeight(56);
    // The button callbacks hold a guarded pointer instead of the reference: a press after the
    // controller is gone does nothing.
    QPointer<MainMenuController> guard(&controller);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(ScreenPadding::getAppBarPadding(this)), 0, int(ScreenPadding::getAppBarPadding(this)), 0);
    row->addWidget(barButton(MainMenuIcons::sideMenu, [guard] {
        if (guard)
            guard->openDrawer();
    }, this));
    // Equal stretches between two equally wide buttons keep the name in the middle of the bar.
    row->addStretch(1);
    auto *logo = new StyledLabel(QStringLiteral("Zelvane"), menuStyle(KitColors::black, 16, 400), this);
    row->addWidget(logo);
    row->addStretch(1);
    row->addWidget(barButton(MainMenuIcons::notifications, [guard] {
        if (guard)
            guard->toNotificationPage();
    }, this));
}

void MainMenuAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitColors::page);
    // Drawn over the bar's own last pixel row, y = 55 of 56, so the line appears and goes without
    // moving the list.
    if (_scrolled)
        painter.fillRect(QRect(0, height() - 1, width(), 1), KitColors::border);
}

// ---------------------------------------------------------------------------------------

MainMenuLayout::MainMenuLayout(MainMenuController &controller, QWidget *parent)
    : QWidget(parent)
{
    fillBackground(this, KitColors::page);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new MainMenuAppBar(controller, this));
    _list = new WarmhouseVerticalList(controller, this);
    column->addWidget(_list, 1);

    // The drawer stays out of the column: it lies over the bar and the list, and placeDrawer sets
    // its geometry by hand.
    _drawer = new QWidget(this);
    // Created before the panel on purpose: later siblings stack higher, so the panel covers the
    // barrier and presses on the panel do not close the drawer.
    new DrawerBarrier([this] { setDrawerOpen(false); }, _drawer);
    _drawerPanel = new RoundedBlock({.fill = KitColors::page, .radius = 0}, _drawer);
    auto *panelColumn = new QVBoxLayout(_drawerPanel);
    panelColumn->setContentsMargins(0, 80, 0, 0);
    _drawerBody = new LeftMenuBody(controller, _drawerPanel);
    panelColumn->addWidget(_drawerBody);
    _drawer->hide();
    // The page can replace this layout while the controller lives on, so the callback must check
    // that the layout still exists.
    QPointer guard(this);
    controller.refreshKey(this, [guard](bool open) {
        if (guard)
            guard->setDrawerOpen(open);
    });
}

bool MainMenuLayout::isDrawerOpen() const
{
    // isVisible also depends on the parents: while the page itself is hidden, this answers false
    // even for an opened drawer.
    return _drawer->isVisible();
}

void MainMenuLayout::setDrawerOpen(bool open)
{
    // Placed before it is shown, so it appears at the current size, then raised above the bar and
    // the list.
    placeDrawer();
    _drawer->setVisible(open);
    if (open)
        _drawer->raise();
}

// The drawer covers the whole layout and the panel leaves a strip of 40 at the right for the
// closing tap: a layout 400 wide gets a panel of 360. Below 40 the panel width stops at 0 instead
// of going negative.
void MainMenuLayout::placeDrawer()
{
    _drawer->setGeometry(rect());
    if (auto *barrier = _drawer->findChild<DrawerBarrier *>())
        barrier->setGeometry(_drawer->rect());
    _drawerPanel->setGeometry(0, 0, std::max(0, width() - 40), height());
}

void MainMenuLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeDrawer();
}

// ---------------------------------------------------------------------------------------

MainMenuWebLayout::MainMenuWebLayout(MainMenuController &controller, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QWidget(this);
    top->setFixedHeight(56);
    auto *topRow = new QHBoxLayout(top);
    const int side = int(ScreenPadding::getInnerPageScreenPadding(this));
    topRow->setContentsMargins(side, 0, side, 0);
    topRow->addWidget(new ZelvaneTitle(top));
    topRow->addStretch(1);
    QPointer<MainMenuController> guard(&controller);
    topRow->addWidget(barButton(MainMenuIcons::notifications, [guard] {
        if (guard)
            guard->toNotificationPage();
    }, top));
    column->addWidget(top);

    auto *row = new QHBoxLayout;
    // Margins are read once, at construction; a change of breakpoint reaches them because the page
    // builds a new layout.
    row->setContentsMargins(0, 0, CustomSizeSelection::isMoreThen1200(this) ? 40 : 20, 0);
    row->setSpacing(0);
    _sideMenu = new SideMenu(controller, this);
    row->addWidget(_sideMenu);
    _panel = new RoundedBlock({.fill = KitColors::page, .border = KitColors::border, .radius = 16, .openBottom = true}, this);
    auto *panelColumn = new QVBoxLayout(_panel);
    // One pixel at the top and sides keeps the list off the panel's border; the bottom gets none
    // because the block is open there.
    panelColumn->setContentsMargins(1, 1, 1, 0);
    _list = new WarmhouseVerticalList(controller, _panel);
    panelColumn->addWidget(_list);
    row->addWidget(_panel, 1);
    column->addLayout(row, 1);
    // There is no drawer here, so the callback is empty.
    controller.refreshKey(this, {});
}

void MainMenuWebLayout::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), webBackground);
}

// ---------------------------------------------------------------------------------------

MainMenuPage::MainMenuPage(MainMenuController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    // The layout has to exist before build(), which puts the content into it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Whoever reaches the main menu has no use for the onboarding slides any more.
    RegisterNavigationStatus::setOnboardingFinished();
    build();
}

// Joins the size tests into one string, so a single comparison tells whether to rebuild. In wide
// mode a width of 900 starts the key with "1|1|0|1" and 1100 with "1|0|0|1": the layout class is
// the same, but crossing 1024 still rebuilds it. A new size-dependent value read in a layout's
// constructor needs its breakpoint here.
QString MainMenuPage::layoutKey() const
{
    const bool wide = CustomSizeSelection::isMoreThen600();
    const double width = CustomSizeSelection::getWidth(this);
    // Breakpoints where the layout, the side menu or the paddings change.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(wide)
        .arg(width < 1024)
        .arg(width > 1200)
        .arg(width > 768)
        .arg(CustomSizeSelection::isMoreThen550(this));
}

void MainMenuPage::build()
{
    // Every build of the page marks registration as finished.
    AppSession::setFinishedRegistration(true);
    // Stored before the new layout goes in, so a resize arriving during the swap would find the
    // key current and not build again.
    _builtKey = layoutKey();
    // The cast gives both branches a common type; pointers to the two unrelated layout classes
    // have none.
    QWidget *next = CustomSizeSelection::isMoreThen600() ? static_cast<QWidget *>(new MainMenuWebLayout(_controller, this))
                                                         : new MainMenuLayout(_controller, this);
    if (_layout) {
        // replaceWidget returns the old layout item, which the caller must delete; the widget
        // itself is not deleted with it. It goes through deleteLater, as a build can run in the
        // middle of event handling. State kept in the old layout, such as an open drawer, goes
        // with it.
        delete layout()->replaceWidget(_layout, next);
        _layout->deleteLater();
    } else {
        layout()->addWidget(next);
    }
    _layout = next;
}

void MainMenuPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (layoutKey() != _builtKey)
        build();
}

void MainMenuPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The constructor may have built before the page had its final size, so the key is checked
    // again on every show.
    if (layoutKey() != _builtKey)
        build();
    // exchange returns the previous value: false on the first show, which goes on, and true on
    // later ones, which stop here.
    if (std::exchange(_opened, true))
        return;
    // After the first frame: reload when asked to, and take up a waiting invitation.
    QPointer guard(this);
    QPointer<MainMenuController> controller(&_controller);
    // A zero timer waits for the event loop. With the page as its context the call is dropped if
    // the page is destroyed first; the controller needs its own guard.
    QTimer::singleShot(0, this, [guard, controller] {
        if (!guard || !controller)
            return;
        launch(controller->handleMainMenuPageOpened(), QStringLiteral("main menu opened"));
        ControllerRegistry &registry = ControllerRegistry::instance();
        // The deep link controller is optional here: when none is registered, the invitation step
        // is skipped.
        if (registry.isRegistered<DeepLinkController>())
            registry.find<DeepLinkController>()->processPendingInviteIfPossible();
    });
}
