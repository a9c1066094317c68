/*
 * Builds the widgets of the control tab and of the two pages for a single device type. ControlPage
 * and ControlLayout are two frames around the same ControlElementList, which holds a
 * ControlElement per device kind. A row reads its state from ControlPageController and is rebuilt
 * whole when the devices or its text change; its taps go back to the controller, which navigates.
 * The device type pages share one column builder and look up the growing area and the inner tabs
 * in the registry, doing without them when they are not registered.
 */
#include "inner_page/page/control/control_views.h"

#include "analytics/analytics_events.h"
#include "common/connectivity/network_status_getter.h"
#include "common/models/device_kinds.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/bare_column.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/containers/tinted_container.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/control/control_page_controller.h"
#include "inner_page/page/control/device_by_type_controllers.h"
#include "inner_page/page/inner_page_breakpoints.h"
#include "inner_page/page/inner_page_layout.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString settingsIcon = QStringLiteral(":/assets/icons/gear.svg");
const QString controlErrorIcon = QStringLiteral(":/assets/images/main_menu/message_error_icon.svg");
const QString controlWarningIcon = QStringLiteral(":/assets/images/main_menu/message_warning_icon.svg");

// Centres its content between two equal stretches, so the box may grow past minWidth without the
// text moving to one side. With an icon the text is black at size 12; without one it takes
// textColour at size 14. An empty onTap is passed for boxes that only inform. The parent may be
// null, in which case the icon is drawn at a pixel ratio of 1.
QWidget *pill(const QString &text, const QColor &textColour, const QColor &fill, int minWidth, int height,
              std::function<void()> onTap, QWidget *parent, const QString &icon = {})
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addStretch(1);
    if (!icon.isEmpty()) {
        auto *picture = new QLabel(content);
        // The marker's picture keeps its own colours.
        picture->setPixmap(KitIcon{icon, QColor()}.pixmap(QSize(16, 16), parent ? parent->devicePixelRatioF() : 1.0));
        picture->setObjectName(QStringLiteral("markerIcon"));
        row->addWidget(picture);
    }
    row->addWidget(new StyledLabel(text, KitText::style(icon.isEmpty() ? textColour : KitColors::black, icon.isEmpty() ? 14 : 12,
                                                        QFont::Light),
                                   content));
    row->addStretch(1);
    auto *box = new TintedContainer(content, {.fill = fill, .radius = 8, .padding = QMargins(12, 0, 12, 0)}, std::move(onTap),
                                    parent);
    box->setMinimumWidth(minWidth);
    box->setFixedHeight(height);
    return box;
}

// Tap handlers go through this because a row can stay on screen after its controller has closed.
// It gives null both for a destroyed controller and for one that still exists but is closed, and
// the tap then does nothing.
ControlPageController *controlController(const QPointer<ControlPageController> &owner)
{
    return owner && !owner->isClosed() ? owner.data() : nullptr;
}

} // namespace

// Returns null for "on" and "off", which ControlElement::render() takes as leave to add the
// settings and start/stop buttons. The fills carry an alpha of 0x19, 25 of 255, so they are tints
// of about 10 percent over the background.
QWidget *controlStatusMarker(const QString &status, QWidget *parent)
{
    const int height = CustomSizeSelection::isLessThen340(parent) ? 28 : 38;
    if (status == u"all_unavailable")
        return pill(translate(QStringLiteral("not_connected")), KitColors::errorRed, QColor::fromRgba(0x19DD3434u), 0, height, {}, parent,
                    controlErrorIcon);
    if (status == u"unavailable")
        return pill(translate(QStringLiteral("part_error")), KitColors::warningOrange, QColor::fromRgba(0x19EA9920u), 0, height, {},
                    parent, controlWarningIcon);
    return nullptr;
}

// --- ControlElement ---

ControlElement::ControlElement(ControlPageController &controller, QString kind, bool divider, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _alive(&controller)
    , _kind(std::move(kind))
    , _divider(divider)
    , _rebuild(this, [this] { render(); })
{
    // The kind argument was moved into _kind by the initialiser list, so the body reads only the
    // member.
    setObjectName(QStringLiteral("controlElement_") + _kind);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 18, 0, 18);
    // The kind's text exists before the row watches it, so no run of the effect writes it.
    QProperty<QString> &mainText = _controller.getMainText(_kind);
    render();
    // The two reads make the effect depend on the device list and the text; their values are not
    // used here. mainText is captured by reference, which holds because the controller keeps the
    // KindText even after it closes. While a device runs, each dot step changes the text and so
    // asks for a rebuild of the row.
    _effect = std::make_unique<Effect>(this, [this, &mainText] {
        _controller.devices.value();
        mainText.value();
        _rebuild.schedule();
    });
}

// Draws the divider inside the row's own bottom margin: in a row 60 high it fills y = 59, one
// pixel tall.
void ControlElement::paintEvent(QPaintEvent *)
{
    if (!_divider)
        return;
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), KitColors::border);
}

// Throws the row's content away and builds it again from the controller's present state. There are
// three outcomes: no devices gives a title with a connect button or an in-development note, an
// unavailable status gives the texts with a marker, and the rest get the texts with two buttons.
void ControlElement::render()
{
    // _alive is tested before _controller is touched, since a scheduled rebuild may come after the
    // controller has closed or gone.
    if (!_alive || _alive->isClosed())
        return;
    KitLayout::clear(_column);
    // The handlers below outlive this call, so they capture this guarded pointer and a copy of the
    // kind rather than references to locals or the row itself.
    const QPointer<ControlPageController> owner(&_controller);
    const QString kind = _kind;
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    _column->addLayout(row);
    const QList<ControlDevice> own = ControlPageController::ofKind(_controller.devices.value(), _kind);
    if (own.isEmpty()) {
        auto *title = new StyledLabel(ControlConsts::getControlElementTitle(_kind), TextStyleSelector::getDescriptionStyle(), this);
        title->setObjectName(QStringLiteral("controlTitle"));
        title->setMinimumWidth(120);
        title->setMaximumWidth(160);
        row->addWidget(title);
        row->addStretch(1);
        // A kind still in development gets a box without a tap handler, of the same 139 by 36
        // minimum size as the connect button, so both line up at the right edge.
        if (ControlConsts::isInDeveloping(_kind)) {
            row->addWidget(pill(translate(QStringLiteral("in_development_title")), KitColors::secondaryText,
                                KitColors::whiteInactive, 139, 36, {}, this));
        } else {
            auto *connect = new ConnectButton(translate(QStringLiteral("connect")), 300, [owner, kind] {
                if (ControlPageController *controller = controlController(owner))
                    controller->toConnectDevicePage(kind);
            }, this);
            connect->setObjectName(QStringLiteral("controlConnect"));
            connect->setMinimumSize(139, 36);
            row->addWidget(connect);
        }
        return;
    }
    // Connected: the main text over the sub text, tappable to the kind's device page.
    auto *texts = new QWidget;
    auto *textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(2);
    auto *main = new StyledLabel(_controller.getMainText(_kind).value(), TextStyleSelector::getDescriptionStyle(), texts);
    main->setObjectName(QStringLiteral("controlMainText"));
    textColumn->addWidget(main);
    // Empty unless a device of the kind is in manual mode; the label is then left out, so the main
    // text stands alone without a gap under it.
    const QString sub = _controller.getSubText(_kind);
    if (!sub.isEmpty())
        textColumn->addWidget(new StyledLabel(sub, KitText::style(KitColors::secondaryText, 12, QFont::Light), texts));
    // A fixed width keeps the arrow in place while the running text goes from no dots to three.
    texts->setFixedWidth(CustomSizeSelection::isWidthLessThen380() ? 130 : 136);
    auto *arrow = new QLabel;
    arrow->setPixmap(KitIcon{KitIcons::chevronRight, KitColors::black}.pixmap(QSize(16, 16), devicePixelRatioF()));
    auto *left = new QWidget;
    auto *leftRow = new QHBoxLayout(left);
    leftRow->setContentsMargins(0, 0, 0, 0);
    leftRow->addWidget(texts);
    leftRow->addWidget(arrow);
    row->addWidget(new TintedContainer(left, {}, [owner, kind] {
        if (ControlPageController *controller = controlController(owner))
            controller->toInnerByTypePage(kind);
    }, this));
    row->addStretch(1);
    const QString status = _controller.getPriorityDeviceStatusByType(_kind);
    // A marker takes the place of both buttons. Since "on" outranks the unavailable statuses, a
    // kind with one device on and another unavailable gets no marker and can still show its stop
    // button.
    if (QWidget *marker = controlStatusMarker(status, this)) {
        row->addWidget(marker);
        return;
    }
    auto *settings = new IconBoxButton([owner, kind] {
        if (ControlPageController *controller = controlController(owner))
            controller->toSettingsPage(kind);
    }, KitIcon{settingsIcon, KitColors::black}, {.size = 34, .fill = KitColors::inactive, .radius = 17, .iconSize = 16}, this);
    settings->setObjectName(QStringLiteral("controlSettings"));
    row->addWidget(settings);
    // Past the marker the status is either "on" or "off", so this one flag settles the text,
    // colours and object name of the button.
    const bool on = status == u"on";
    const int buttonWidth = CustomSizeSelection::isWidthLessThen380() ? 120 : 140;
    // The device that callAction() returns is dropped, and the tap itself does not redraw the row:
    // its look follows the controller's devices and text only.
    QWidget *action = pill(translate(on ? QStringLiteral("turn_off") : QStringLiteral("turn_on")),
                           on ? KitColors::destructiveRed : KitColors::purple, on ? QColor(0xFFFAE9E9u) : KitColors::lavender,
                           buttonWidth, 36, [owner, kind] {
                               if (ControlPageController *controller = controlController(owner))
                                   controller->callAction(kind);
                           }, this);
    action->setObjectName(on ? QStringLiteral("controlStop") : QStringLiteral("controlStart"));
    row->addWidget(action);
}

// --- ControlElementList ---

ControlElementList::ControlElementList(ControlPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Rows follow the order of controlDeviceKinds. The condition for the divider fails only for
    // the last index, so with four kinds rows 0 to 2 draw a line and row 3 does not.
    for (qsizetype i = 0; i < controlDeviceKinds.size(); ++i)
        column->addWidget(new ControlElement(controller, controlDeviceKinds[i], i + 1 < controlDeviceKinds.size(), this));
}

// --- ControlPage ---

ControlPage::ControlPage(ControlPageController &controller, InnerGrowingAreaPageController &inner, QWidget *parent)
    : QWidget(parent)
    , _inner(inner)
{
    QVBoxLayout *column = nullptr;
    // Fills in column with the layout of the scrolled content; the pointer must not be used before
    // this call.
    QScrollArea *scroll = pageScrollArea(this, &column);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The bar's back arrow leaves the inner page.
    outer->addWidget(new CustomAppBarWithTitle(new OfflineTitle, true, {}, {}, std::nullopt, this));
    outer->addWidget(scroll);
    column->setContentsMargins(20, 16, 20, 24);
    column->setSpacing(0);
    // The widget the column is laid out on. The children below are parented to it, so they scroll
    // with the content while the app bar in the outer layout stays put.
    QWidget *content = column->parentWidget();
    // Decided once, while the page is built: wide screens get a compact picker at the left, others
    // the selection across the column. A later resize does not swap them here.
    if (CustomSizeSelection::isMoreThen550(this))
        column->addWidget(new GrowingAreaPicker(inner, 150, 34, QMargins(12, 8, 12, 8), content), 0, Qt::AlignLeft);
    else
        column->addWidget(new GrowingAreaSelection(inner, content));
    column->addSpacing(12);
    _offline = new OfflineInfoContainer(translate(QStringLiteral("offline_mode_tasks_notes_and_indicators_hint")), content);
    column->addWidget(_offline);
    column->addWidget(new ControlElementList(controller, content));
    column->addStretch(1);
    // render() runs inside the effect, so its read of the connection mode is what ties the notice
    // to later changes. The effect comes last because render() needs _offline to exist.
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

void ControlPage::render()
{
    _offline->setVisible(NetworkStatusGetter::connectionMode().value() == AppConnectionMode::offline);
}

// --- ControlLayout ---

ControlLayout::ControlLayout(ControlPageController &controller, InnerGrowingAreaPageController &inner, QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = pageScrollArea(this, &column);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    column->setContentsMargins(0, 0, 0, 24);
    QWidget *content = column->parentWidget();
    // Holds the header and the list at a width set by resizeEvent(), so the scroll area can span
    // the whole layout while its content stays limited.
    _body = new QWidget(content);
    auto *body = new QVBoxLayout(_body);
    body->setContentsMargins(20, 20, 20, 0);
    body->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->addWidget(new StyledLabel(translate(QStringLiteral("automation")), TextStyleSelector::getHeaderInnerPageStyle(this), _body));
    header->addSpacing(24);
    header->addWidget(new GrowingAreaPicker(inner, 150, 34, QMargins(12, 8, 12, 8), _body));
    header->addStretch(1);
    body->addLayout(header);
    body->addWidget(new ControlElementList(controller, _body));
    // The alignment keeps the body at the left and top, with free space to the right of it when
    // the layout is wider than the limit.
    column->addWidget(_body, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addStretch(1);
}

void ControlLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The limit comes from the size of the window, not of this widget, while the line below also
    // caps the body by the widget's own width.
    const double limit = InnerPagePaddings::getMaxWidth(window()->width(), window()->height());
    // The 40 adds back the body's side margins of 20 each, so the limit applies to the content.
    // With a limit of 800, a layout 1000 wide gives min(840, 992) = 840 and one 700 wide gives
    // min(840, 692) = 692. A width under 8 gives 0 rather than a negative size.
    _body->setFixedWidth(int(std::min<double>(limit + 40, std::max(0, width() - 8))));
}

// --- InnerDeviceByTypePage ---

namespace {

// Asks whether the controller is registered before finding it and gives null otherwise; callers
// then show an empty area name. The result is looked up anew at each use and not stored.
InnerGrowingAreaPageController *openArea()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isRegistered<InnerGrowingAreaPageController>() ? registry.find<InnerGrowingAreaPageController>() : nullptr;
}

// As with openArea(), null means that no inner page controller is registered. The bottom bar then
// highlights the item for tab 0, and its taps only navigate back.
InnerPageController *innerTabs()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isRegistered<InnerPageController>() ? registry.find<InnerPageController>() : nullptr;
}

// The inner page's four items, each with its picture; the highlighted one follows the tab.
class DeviceByTypeBottomBar : public QWidget {
public:
    explicit DeviceByTypeBottomBar(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(64);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(20, 7, 20, 7);
        const std::pair<const char *, const char *> items[] = {{"indicators_icon_base.svg", "indicators"},
                                                               {"techmaps_icon_base.svg", "bottom_techmap"},
                                                               {"tracker_icon_base.svg", "task_tracker"},
                                                               {"more_icon_base.svg", "bottom_results"}};
        InnerPageController *tabs = innerTabs();
        // Tabs and bar items are numbered differently, so highlightedItem() maps the tab to an
        // item and tabForItem() maps a tapped item to its tab. The highlight is worked out once,
        // when the bar is built.
        const int highlighted = InnerDeviceByTypePageController::highlightedItem(tabs ? tabs->tabIndex.value() : 0);
        for (int i = 0; i < 4; ++i) {
            auto *item = new InnerPageBarItem(InnerPageBarItem::image(items[i].first), translate(QString::fromLatin1(items[i].second)),
                                              InnerPageBottomBar::itemWidth, [i] {
                                                  // The tab is switched first and the page left
                                                  // afterwards, so the inner page is already on the
                                                  // chosen tab when it shows again. The controller is
                                                  // looked up at the tap, since the one found while
                                                  // building may be gone by then.
                                                  if (InnerPageController *controller = innerTabs())
                                                      controller->onTabClick(InnerDeviceByTypePageController::tabForItem(i));
                                                  if (Navigator *navigator = Navigator::instance())
                                                      navigator->back();
                                              }, this);
            item->setSelected(i == highlighted);
            item->setObjectName(i == highlighted ? QStringLiteral("barItemSelected") : QStringLiteral("barItem"));
            row->addStretch(1);
            row->addWidget(item);
        }
        row->addStretch(1);
    }

protected:
    // The background is filled first; the other way round it would cover the one-pixel line along
    // the top edge.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), KitColors::page);
        painter.fillRect(QRect(0, 0, width(), 1), KitColors::border);
    }
};

// A page of one device type: the app bar over a scrolling column 20 in from the sides, 8
// below the bar and 24 above the end; `outer`, when asked, takes what follows the scroll.
QVBoxLayout *deviceTypePageColumn(QWidget *page, int spacing, QVBoxLayout **outer = nullptr)
{
    // The scroll area takes the frame's stretch, so a widget added to outer keeps its own height
    // and stays below the scrolling part, as the bottom bar does.
    QVBoxLayout *frame = KitLayout::bareColumn(page);
    frame->addWidget(new CustomAppBar({}, {}, KitColors::page, std::nullopt, page));
    QVBoxLayout *column = nullptr;
    frame->addWidget(pageScrollArea(page, &column), 1);
    column->setContentsMargins(20, 8, 20, 24);
    column->setSpacing(spacing);
    if (outer)
        *outer = frame;
    return column;
}

} // namespace

InnerDeviceByTypePage::InnerDeviceByTypePage(InnerDeviceByTypePageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _alive(&controller)
    , _rebuild(this, [this] { render(); })
{
    // Sets up the parts that stay for the life of the page: header row, rule, list holder, add
    // button and bottom bar. The header text and the device rows are left to render(), which can
    // then run again without rebuilding the rest.
    QVBoxLayout *outer = nullptr;
    QVBoxLayout *column = deviceTypePageColumn(this, 16, &outer);
    QWidget *content = column->parentWidget();
    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    // Starts empty; render() fills it, since the text depends on the area's name and on the width
    // of the page.
    _header = new StyledLabel({}, TextStyleSelector::getHeaderInnerPageStyle(this), content);
    _header->setObjectName(QStringLiteral("deviceByTypeHeader"));
    header->addWidget(_header, 1);
    // The two buttons in this column capture the guarded pointer, so a tap after the controller is
    // destroyed does nothing.
    const QPointer<InnerDeviceByTypePageController> owner(&controller);
    header->addWidget(new IconBoxButton([owner] {
        if (owner)
            owner->toSettingsPage();
    }, KitIcon{settingsIcon, KitColors::black}, {.size = 34, .border = KitColors::border, .iconSize = 18}, content));
    column->addLayout(header);
    auto *rule = new QWidget(content);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #DCDCDC;"));
    column->addWidget(rule);
    auto *listHolder = new QWidget(content);
    _list = new QVBoxLayout(listHolder);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(8);
    column->addWidget(listHolder);
    QWidget *add = pill(translate(QStringLiteral("add_device")), KitColors::black, KitColors::inactive, 0, 40, [owner] {
        if (owner)
            owner->toConnectDevicePage();
    }, content);
    add->setMaximumWidth(210);
    column->addWidget(add, 0, Qt::AlignLeft);
    column->addStretch(1);
    _bar = new DeviceByTypeBottomBar(this);
    outer->addWidget(_bar);
    // Called directly so the page has its header and list at once; the effect below only schedules
    // later rebuilds.
    render();
    // The reads are there for their dependencies: loading, devices, type and the name of the
    // growing area. Whatever render() comes to show from another property must be read here too,
    // or a change of it will not rebuild the page.
    _effect = std::make_unique<Effect>(this, [this] {
        _controller.isLoading.value();
        _controller.devices.value();
        _controller.type.value();
        if (InnerGrowingAreaPageController *area = openArea())
            area->currentGrowingAreaNameOrEmpty();
        _rebuild.schedule();
    });
}

QString InnerDeviceByTypePage::headerShown() const
{
    return _header->text();
}

// The header is fitted to the width of the page, so a new size needs a new text and not just a new
// layout.
void InnerDeviceByTypePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _rebuild.schedule();
}

// Refreshes the header and refills the list; it does nothing once the controller has closed, so no
// event is sent then either.
void InnerDeviceByTypePage::render()
{
    if (!_alive || _alive->isClosed())
        return;
    // Recorded at every build of the page: its opening, each new size and each new list.
    AnalyticsAutomatizationRepository::send(AnalyticsAutomatizationRepository::automatizationByTypePageEvent);
    InnerGrowingAreaPageController *area = openArea();
    const QString name = area ? area->currentGrowingAreaNameOrEmpty() : QString();
    // The 40 stands for the column's left and right margins of 20: a page 360 wide passes 320, and
    // one narrower than 40 passes 0. Without an open area the name is empty.
    _header->setText(InnerDeviceByTypePageController::headerText(
        _controller.getTypeTitle(), name, TextStyleSelector::getHeaderInnerPageStyle(this), std::max(0, width() - 40)));
    // Only the list's rows are cleared; the header, add button and bar are kept between rebuilds.
    KitLayout::clear(_list);
    QWidget *holder = _list->parentWidget();
    // While loading, one shimmering placeholder stands in for the rows, and the return keeps
    // devices from an earlier load from showing under it.
    if (_controller.isLoading.value()) {
        auto *line = new QWidget;
        line->setFixedHeight(54);
        line->setStyleSheet(QStringLiteral("background: #F1F1F1; border-radius: 8px;"));
        _list->addWidget(new SkeletonShimmer(line, std::chrono::milliseconds(1500), holder));
        return;
    }
    // One plain label per device in list order, without a tap. An empty list leaves the holder
    // empty, with the add button below it.
    for (const ControlDevice &device : _controller.devices.value()) {
        auto *row = new StyledLabel(device.name, TextStyleSelector::getDescriptionStyle(), holder);
        row->setObjectName(QStringLiteral("deviceRow"));
        _list->addWidget(row);
    }
}

// --- SettingsPageForDeviceByTypePage ---

SettingsPageForDeviceByTypePage::SettingsPageForDeviceByTypePage(SettingsPageForDeviceByTypePageController &controller,
                                                                 QWidget *parent)
    : QWidget(parent)
{
    // Builds the whole page once from the controller's present type and devices and the area's
    // name. Nothing here watches them, so a later change does not reach an open page.
    QVBoxLayout *column = deviceTypePageColumn(this, 12);
    QWidget *content = column->parentWidget();
    InnerGrowingAreaPageController *area = openArea();
    const QString name = area ? area->currentGrowingAreaNameOrEmpty() : QString();
    auto *header = new StyledLabel(translate(QStringLiteral("schedule_settings_in"), {{QStringLiteral("typeName"), controller.getType()}})
                                       + u' ' + name,
                                   TextStyleSelector::getHeaderInnerPageStyle(this), content);
    header->setWordWrap(true);
    // The length of the area's name alone picks the alignment: 15 characters are centred
    // vertically, 16 or more start at the top, where a wrapped header reads from its first line.
    header->setAlignment(name.size() < 16 ? Qt::AlignVCenter : Qt::AlignTop);
    header->setObjectName(QStringLiteral("settingsByTypeHeader"));
    column->addWidget(header);
    // Each device adds a name label below the header; with no devices the page holds the header
    // alone, pushed to the top by the stretch that follows.
    for (const ControlDevice &device : controller.devices.value())
        column->addWidget(new StyledLabel(device.name, TextStyleSelector::getDescriptionStyle(), content));
    column->addStretch(1);
}
