/*
 * Builds the staff page as a replaceable frame around a list area and fills both from the
 * controller's properties. buildFrame makes the wide or narrow frame; render pushes the
 * controller's state into its header and lets renderWideList or renderNarrowList choose the list's
 * content. A property change queues a render, while a resize rebuilds the frame when it crosses a
 * width band and must render afterwards, as a new frame starts with an empty list. In the narrow
 * frame, drags and wheel steps at the top feed a pull state that can end in a reload.
 */
#include "company_form/company_command_settings/company_command_page.h"

#include "analytics/analytics_events.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/buttons/indicators_update_button.h"
#include "common/widgets/containers/base_containers.h"
#include "common/widgets/containers/filled_panel.h"
#include "common/widgets/containers/tinted_container.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "company_form/company_command_settings/add_employee_dialog.h"
#include "company_form/company_command_settings/change_employee_role_dialog.h"
#include "company_form/company_command_settings/company_command_layout.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/employee_profile_dialog.h"
#include "company_form/company_command_settings/employee_search_field.h"
#include "company_form/company_command_settings/member_rows.h"
#include "company_form/company_command_settings/profile_fields.h"
#include "company_form/company_command_settings/staff_icons.h"
#include "company_form/company_command_settings/staff_skeleton.h"
#include "company_form/company_command_settings/staff_rules.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/windowed_rows.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>
#include <QWheelEvent>

using namespace std::chrono_literals;

namespace {

// Does nothing while there is no navigator instance, so the back buttons of both frames can call
// it without a check.
void goBack()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}


class PageBackground final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), KitColors::page); }
};

QWidget *inviteLabel(QWidget *parent)
{
    auto *content = new QWidget(parent);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(ProfileFields::icon(StaffIcons::add, KitColors::white, 16, content));
    row->addWidget(new StyledLabel(translate(QStringLiteral("add_employee")), KitText::style(KitColors::white, 14, 500), content));
    return content;
}

// The app bar's invite square: purple and tappable once the company is there, grey and
// inert before.
class MobileInviteButton final : public QWidget {
public:
    // The widget is never disabled: `_active` alone decides the colour, the cursor and whether a
    // release calls `onTap`.
    MobileInviteButton(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , _onTap(std::move(onTap))
    {
        setFixedSize(34, 34);
    }
    bool isActive() const { return _active; }
    void setActive(bool active)
    {
        _active = active;
        setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, _active ? KitColors::purple : KitColors::border);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        // A 16 px icon at offset 9 is centred in the 34 px square: 9 + 16 + 9.
        KitIcon{StaffIcons::add, KitColors::white}.paint(painter, QRectF(9, 9, 16, 16));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it, so the position is tested: sliding off before letting go cancels the tap.
        if (_active && _onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            _onTap();
    }

private:
    std::function<void()> _onTap;
    bool _active = false;
};

// A scroll area that paints nothing of its own, so the card or page shows through; called
// once its content is set, as setting it fills the content's background. Only the scroll bars
// take a style sheet: one on the area would send every row widget through the style-sheet
// style as it is made.
void showThePageThrough(QScrollArea *scroll)
{
    scroll->setFrameShape(QFrame::NoFrame);
    // The area's own panels (the corner between its bars) clear; what scrolls keeps its colours.
    QPalette kept = scroll->palette();
    QPalette clear = kept;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Light, QPalette::Midlight, QPalette::Dark, QPalette::Shadow}) {
        // Setting a role to the colour it already has looks idle but marks it as explicitly set.
        // Without that mark the viewport and the rows in it would inherit the transparent roles
        // given to the area below.
        kept.setColor(role, kept.color(role));
        clear.setColor(role, Qt::transparent);
    }
    scroll->setPalette(clear);
    scroll->viewport()->setPalette(kept);
    // Neither the viewport nor the content widget may fill its own rectangle, or the card or page
    // behind would be covered. The content must already be set here, since `scroll->widget()` is
    // dereferenced.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->widget()->setAutoFillBackground(false);
    for (QScrollBar *bar : {scroll->verticalScrollBar(), scroll->horizontalScrollBar()})
        bar->setStyleSheet(QStringLiteral("QScrollBar { background: transparent; }"));
}

} // namespace

CompanyCommandPage::CompanyCommandPage(CompanyCommandPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _controllerAlive(&controller)
{
    setObjectName(QStringLiteral("CompanyCommandPage"));
    // Once per opening, not on every layout change.
    AnalyticsRolesRepository::send(AnalyticsRolesRepository::organizationSettingsPageOpen);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // Needs the root layout made above, because buildFrame adds the frame through `layout()`.
    buildFrame();
    // The effect only watches; the widgets are rebuilt on the next turn, outside the
    // property notification (building views inside it would add observers to the very
    // properties being notified).
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.company.value();
        (void)_controller.isLoading.value();
        (void)_controller.searchQuery.value();
        (void)_controller.roleDialogUserId.value();
        // Several properties often change in one turn, for example the company and the loading
        // flag; the first change queues the render and the others find the flag set, so the page
        // is rendered once with the final values.
        if (_renderQueued)
            return;
        _renderQueued = true;
        // With `this` as the context object, Qt drops the queued call if the page is destroyed
        // first. The flag is cleared before render runs, so a change made during the render can
        // queue another one.
        QMetaObject::invokeMethod(this, [this] {
            _renderQueued = false;
            render();
        }, Qt::QueuedConnection);
    });
    // The app bar's line follows the list's scroll alone: the first step off the top shows it
    // without feeding every member row again.
    _lineEffect = std::make_unique<Effect>(this, [this] {
        (void)_controller.isMobileAppBarScrolled.value();
        // The value is read again when the call runs, not captured, so the line gets the latest
        // state. By then the controller may be gone, or the frame may be the wide one, which has
        // no line.
        QMetaObject::invokeMethod(this, [this] {
            if (_controllerAlive && _appBarLine)
                _appBarLine->setVisible(_controller.isMobileAppBarScrolled.value());
        }, Qt::QueuedConnection);
    });
    // The first fill is direct, so the page has its content as soon as it is constructed.
    render();
}

CompanyCommandPage::~CompanyCommandPage()
{
    // Both effects go before the other members, so a property change cannot run their lambdas on a
    // page that is partly destroyed.
    _lineEffect.reset();
    _effect.reset();
}

void CompanyCommandPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const double width = CustomSizeSelection::getWidth(this);
    const bool wide = CustomSizeSelection::isMoreThen550(this);
    // The frame depends on the width bands only; rebuild when one of them changes.
    const auto band = [](double w) {
        // Packs the width band and the 550 threshold into one number, so a single comparison
        // detects either change. 1250 gives 4 * 2 + 1 = 9, 1100 gives 7, 950 gives 5, 800 gives 3,
        // 600 gives 1 and 500 gives 0. A resize from 1100 to 1050 stays at 7 and keeps the frame.
        // A new width threshold in the frame's geometry needs a band here too, or the frame would
        // keep its old sizes.
        return (w >= 1200 ? 4 : w >= 1024 ? 3 : w >= 900 ? 2 : w > 770 ? 1 : 0) * 2 + (w >= 550 ? 1 : 0);
    };
    if (wide != _wide || _builtForWidth < 0 || band(width) != band(_builtForWidth)) {
        // The role boxes of the new table grow or shrink from the width they had.
        if (wide && _wide && _builtForWidth >= 0)
            _roleCellFrom = int(CompanyCommandLayout::of(_builtForWidth).roleCellWidth());
        buildFrame();
        render();
    }
}

void CompanyCommandPage::mousePressEvent(QMouseEvent *event)
{
    // A press that no child accepted lands here and takes the focus from the field that had it,
    // such as the search field.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

void CompanyCommandPage::buildFrame()
{
    // The old frame is hidden at once, so the layout gives it no room, but it is deleted only when
    // control returns to the event loop. Code of its own widgets may therefore still be running
    // during the rebuild.
    if (_frame) {
        _frame->hide();
        _frame->deleteLater();
    }
    // These pointers refer to children of the old frame. They are cleared before the new one is
    // built because each frame sets only its own: the wide one leaves the mobile scroll, indicator
    // and line null, the narrow one the update button. Other methods test for null instead of
    // asking which layout is shown.
    _search = nullptr;
    _invite = nullptr;
    _update = nullptr;
    _appBarLine = nullptr;
    _listHost = nullptr;
    _mobileScroll = nullptr;
    _indicator = nullptr;
    _listContent = nullptr;
    // The rows work on a host and a scroll area inside the old frame, so they are dropped while
    // that frame still exists.
    _rows.reset();
    // With the kind back at None, the next render cannot take the new, empty list area for one
    // that is already filled.
    _listKind = ListContent::None;
    // A pull begun in the old frame does not carry over: its state, its start position and its
    // wheel timer all go.
    _pull = PullToRefreshState();
    _dragStartY.reset();
    _wheelEnd.reset();
    // Recorded before building, as buildWide takes its measures from this value and resizeEvent
    // later compares new widths with it.
    _builtForWidth = CustomSizeSelection::getWidth(this);
    _wide = CustomSizeSelection::isMoreThen550(this);
    _frame = new PageBackground(this);
    layout()->addWidget(_frame);
    if (_wide)
        buildWide();
    else
        buildNarrow();
}

void CompanyCommandPage::buildWide()
{
    const double width = _builtForWidth;
    const CompanyCommandLayout table = CompanyCommandLayout::of(width);
    const double padding = CompanyCommandLayout::cardPadding(width);
    auto *column = new QVBoxLayout(_frame);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);

    auto *logo = new StyledLabel(QStringLiteral("Zelvane"), KitText::style(KitColors::secondaryText, 18, 700), _frame);
    logo->setFixedSize(130, 20);
    auto *topBar = new QHBoxLayout;
    const int logoMargin = int(CompanyCommandLayout::topBarMargin(width));
    topBar->setContentsMargins(logoMargin, 0, logoMargin, 0);
    topBar->addWidget(logo);
    topBar->addStretch(1);
    column->addLayout(topBar);
    column->addSpacing(22);

    auto *body = new QHBoxLayout;
    const int side = int(CompanyCommandLayout::sideMargin(width));
    body->setContentsMargins(side, 0, side, 20);
    body->setSpacing(16);
    body->addStretch(1);
    auto *backColumn = new QVBoxLayout;
    backColumn->setContentsMargins(0, 24, 0, 0);
    backColumn->addWidget(new AppBackButton([] { goBack(); }, std::nullopt, _frame));
    backColumn->addStretch(1);
    body->addLayout(backColumn);

    // The white card of the wide layout, its top corners rounded.
    auto *card = new FilledPanel(KitColors::white, 16, FilledPanel::Corners::top, _frame);
    // The table plus the padding on both sides: at 1200 it is 980 + 2 * 40 = 1060, at 1100 it is
    // 880 + 2 * 24 = 928.
    card->setFixedWidth(int(table.tableWidth() + 2 * padding));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(int(padding), 24, int(padding), 24);
    cardColumn->setSpacing(24);

    auto *title = new StyledLabel(translate(QStringLiteral("employees")), KitText::style(KitColors::black, 24, 600), card);
    // Starting from the controller's query keeps the typed text across a rebuild. Typing writes
    // the property, which queues a render, and that render applies the filtered rows and hands the
    // same text back to the field.
    _search = new EmployeeSearchField(_controller.searchQuery.value(),
                                      [this](const QString &text) { _controller.searchQuery = text; }, card);
    _search->setFixedWidth(int(table.searchFieldWidth()));
    // For a viewer who does not manage the staff `_invite` stays null, which the header code below
    // and render both allow for.
    if (_controller.managesStaff()) {
        _invite = new BaseDoneContainerDark(inviteLabel(card), [this] {
            // The company is read at the moment of the tap, so the dialog gets the current id and
            // name, and nothing opens while there is no company.
            if (const auto company = _controller.company.value())
                showAddEmployeeDialog(company->id, company->name);
        }, QMargins(16, 8, 16, 8), card);
        _invite->setObjectName(QStringLiteral("inviteEmployeeButton"));
        _invite->setCursor(Qt::PointingHandCursor);
    }
    if (CompanyCommandLayout::headerInOneRow(width)) {
        auto *header = new QHBoxLayout;
        header->setSpacing(0);
        header->addWidget(title, 1);
        header->addSpacing(16);
        header->addWidget(_search);
        header->addSpacing(12);
        // Takes the current loading state at once, so a frame rebuilt during a reload shows it;
        // render passes on later changes. The button exists in the one-row header alone.
        _update = new IndicatorsUpdateButton([this] { launch(_controller.fetchCompany(), QStringLiteral("reload the staff")); },
                                             _controller.isLoading.value(), false, card);
        header->addWidget(_update);
        if (_invite) {
            header->addSpacing(12);
            header->addWidget(_invite);
        }
        cardColumn->addLayout(header);
    } else {
        auto *header = new QVBoxLayout;
        header->setSpacing(16);
        header->addWidget(title);
        auto *controls = new QHBoxLayout;
        controls->setSpacing(12);
        controls->addWidget(_search);
        if (_invite)
            controls->addWidget(_invite);
        controls->addStretch(1);
        header->addLayout(controls);
        cardColumn->addLayout(header);
    }
    // Left empty here: showListContent fills it when render runs.
    _listHost = new QVBoxLayout;
    _listHost->setContentsMargins(0, 0, 0, 0);
    cardColumn->addLayout(_listHost, 1);
    body->addWidget(card);
    // The back button's width on the right too, so the card stays centred.
    body->addSpacing(34);
    body->addStretch(1);
    column->addLayout(body, 1);
}

void CompanyCommandPage::buildNarrow()
{
    const double padding = ScreenPadding::getScreenPadding(this);
    auto *column = new QVBoxLayout(_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (_controller.managesStaff()) {
        _invite = new MobileInviteButton([this] {
            if (const auto company = _controller.company.value())
                showAddEmployeeDialog(company->id, company->name);
        }, _frame);
        _invite->setObjectName(QStringLiteral("inviteEmployeeButton"));
    }
    // The app bar gets an empty list when there is no invite button, not a null entry.
    QList<QWidget *> actions;
    if (_invite)
        actions.append(_invite);
    auto *appBar = new CustomAppBarWithTitle(new OfflineAppBarTitle(translate(QStringLiteral("employees"))), true,
                                             [] { goBack(); }, actions, padding, _frame);
    column->addWidget(appBar);
    _appBarLine = new CustomDivider(0, 1, KitColors::border, _frame);
    _appBarLine->hide();
    column->addWidget(_appBarLine);

    _mobileScroll = new QScrollArea(_frame);
    _mobileScroll->setFrameShape(QFrame::NoFrame);
    _mobileScroll->setWidgetResizable(true);
    _mobileScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The filter sits on the viewport, where the area receives its mouse and wheel events, so
    // eventFilter can see a pull before the area scrolls.
    _mobileScroll->viewport()->installEventFilter(this);
    auto *content = new QWidget(_mobileScroll);
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(int(padding), 0, int(padding), 0);
    list->setSpacing(0);
    _indicator = new MobileRefreshIndicator(content);
    // The indicator is the first item inside the scrolled content, above the search field, so it
    // moves with the list.
    list->addWidget(_indicator);
    list->addSpacing(24);
    _search = new EmployeeSearchField(_controller.searchQuery.value(),
                                      [this](const QString &text) { _controller.searchQuery = text; }, content);
    _search->setFixedWidth(250);
    list->addWidget(_search, 0, Qt::AlignLeft);
    list->addSpacing(32);
    _listHost = new QVBoxLayout;
    _listHost->setContentsMargins(0, 0, 0, 0);
    list->addLayout(_listHost);
    list->addStretch(1);
    _mobileScroll->setWidget(content);
    showThePageThrough(_mobileScroll);
    column->addWidget(_mobileScroll, 1);

    QScrollBar *bar = _mobileScroll->verticalScrollBar();
    // A list that fits has a maximum of 0 and never counts as scrolled.
    const auto report = [this, bar] { _controller.setMobileListScrolled(bar->maximum() > 0 && bar->value() > bar->minimum()); };
    // The test reads the range as well as the value, so both signals run it: filtering or loading
    // members can change the range while nobody scrolls.
    connect(bar, &QScrollBar::valueChanged, this, report);
    connect(bar, &QScrollBar::rangeChanged, this, report);
}

MemberRowActions CompanyCommandPage::rowActions() const
{
    // The callbacks hold the controller and its guard, not the page, and ask the guard before
    // every use of the plain pointer. A tap that arrives after the controller is gone does
    // nothing.
    CompanyCommandPageController *controller = &_controller;
    return {
        .openProfile = [controller, alive = controller->aliveGuard()](const MemberRowData &row) {
            if (alive())
                launch(showEmployeeProfileDialog(*controller, row.companyId, row.entry),
                       QStringLiteral("show an employee's profile"));
        },
        .changeRole = [controller, alive = controller->aliveGuard()](const MemberRowData &row) {
            if (alive())
                launch(showChangeEmployeeRoleDialog(*controller, row.companyId, row.entry),
                       QStringLiteral("show the role dialog"));
        },
        .deleteOrLeave = [controller, alive = controller->aliveGuard()](const MemberRowData &row) {
            if (alive())
                controller->handleMemberAction(row.companyId, row.companyName, row.entry);
        },
    };
}

std::vector<MemberRowData> CompanyCommandPage::rowsOf(const CompanyBase &company) const
{
    // The rows come from the controller's filtered list, while the id and name come from the
    // company passed in, so a search narrows the rows without touching the company.
    const QList<RoleCompanyEntry> members = _controller.filteredRoles();
    std::vector<MemberRowData> rows;
    rows.reserve(members.size());
    for (qsizetype index = 0; index < members.size(); ++index) {
        const RoleCompanyEntry &entry = members.at(index);
        // Rights and the open-dialog mark are worked out here for each render and stored in the
        // row's data, so a change in them reaches a row only through a new render. The divider
        // goes under each row but the last: of three members, the first two get one.
        rows.push_back({.companyId = company.id,
                        .companyName = company.name,
                        .entry = entry,
                        .mayEditRole = _controller.canEditMemberRole(entry),
                        .mayDelete = _controller.canDeleteMember(entry),
                        .roleDialogOpen = _controller.isRoleDialogOpenFor(StaffRules::userIdOf(entry)),
                        .divider = index + 1 < members.size()});
    }
    return rows;
}

void CompanyCommandPage::render()
{
    if (!_controllerAlive)
        return;
    // Everything the page shows is read here, in every layout, so the effect keeps watching
    // all of it whichever frame is built.
    const std::optional<CompanyBase> company = _controller.company.value();
    const bool loading = _controller.isLoading.value();
    const QString query = _controller.searchQuery.value();
    const bool scrolled = _controller.isMobileAppBarScrolled.value();
    const std::optional<QString> roleDialog = _controller.roleDialogUserId.value();
    Q_UNUSED(roleDialog)

    if (_search)
        _search->setText(query);
    if (_update)
        _update->setLoading(loading);
    // The wide button is hidden until a company is there; the narrow one stays visible and only
    // turns grey and inert. The cast is a dynamic_cast because MobileInviteButton has no Q_OBJECT
    // macro, which qobject_cast requires.
    if (_invite) {
        if (_wide) {
            _invite->setVisible(company.has_value());
        } else if (auto *button = dynamic_cast<MobileInviteButton *>(_invite)) {
            button->setActive(company.has_value());
        }
    }
    if (_appBarLine)
        _appBarLine->setVisible(scrolled);
    if (_wide)
        renderWideList();
    else
        renderNarrowList();
}

void CompanyCommandPage::showListContent(ListContent kind, QWidget *content)
{
    // Empties the list area and drops `_rows`, whose host was part of the old content. A caller
    // that shows rows must therefore create `_rows` after this call; created earlier, they would
    // be thrown away here.
    KitLayout::clear(_listHost);
    _rows.reset();
    if (qobject_cast<QScrollArea *>(content)) {
        // The scroll area takes all the height and scrolls inside it. Other wide content keeps its
        // own size at the top left with a stretch below, narrow content is added plainly because
        // the whole page scrolls, and null content in the wide card leaves just a stretch.
        _listHost->addWidget(content, 1);
    } else if (content && _wide) {
        _listHost->addWidget(content, 0, Qt::AlignTop | Qt::AlignLeft);
        _listHost->addStretch(1);
    } else if (content) {
        _listHost->addWidget(content);
    } else if (_wide) {
        _listHost->addStretch(1);
    }
    _listContent = content;
    // The callers compare this kind before building, so repeated renders in the same state do not
    // make the content again.
    _listKind = kind;
}

void CompanyCommandPage::renderWideList()
{
    if (!_listHost)
        return;
    const std::optional<CompanyBase> company = _controller.company.value();
    const CompanyCommandLayout table = CompanyCommandLayout::of(_builtForWidth);
    // Loading is tested first, so a reload replaces the table with the skeleton even when a
    // company is already known, and the table is built anew afterwards.
    if (_controller.isLoading.value()) {
        if (_listKind != ListContent::Skeleton)
            showListContent(ListContent::Skeleton, makeStaffSkeleton(_builtForWidth, _frame));
        return;
    }
    // Tests the company's full member list, not the filtered one: a search that matches nobody
    // keeps the table header over an empty list.
    if (!company || company->roles.isEmpty()) {
        if (_listKind != ListContent::Nothing)
            showListContent(ListContent::Nothing, nullptr);
        return;
    }
    if (_listKind != ListContent::Rows) {
        auto *scroll = new QScrollArea(_frame);
        scroll->setFrameShape(QFrame::NoFrame);
        // The host keeps its fixed table width instead of being stretched to the viewport, so its
        // columns stay in line with the header's.
        scroll->setWidgetResizable(false);
        auto *host = new QWidget(scroll);
        host->setFixedWidth(int(table.tableWidth()));
        (new EmployeesTableHeader(table, host))->move(0, 0);
        scroll->setWidget(host);
        showThePageThrough(scroll);
        showListContent(ListContent::Rows, scroll);
        // Taken out and cleared in one step, so just the first table built after the resize starts
        // its role cells from the old width. If that resize happens during loading, the value
        // waits until rows are shown.
        const std::optional<int> roleCellFrom = std::exchange(_roleCellFrom, std::nullopt);
        // Making and updating go together: the static_cast in the update hook is valid only while
        // the make hook returns nothing but EmployeeRow.
        _rows = std::make_unique<WindowedRows<MemberRowData>>(host, scroll, 50, WindowedRows<MemberRowData>::Hooks{
            .keyOf = &shapeKeyOf,
            .make = [this, table, roleCellFrom](const MemberRowData &data, QWidget *parent) -> QWidget * {
                return new EmployeeRow(data, table, rowActions(), parent, roleCellFrom);
            },
            .update = [](QWidget *row, const MemberRowData &data) { static_cast<EmployeeRow *>(row)->setData(data); },
        }, 40);
    }
    // Runs on each render that shows rows, also when the table already existed; then the present
    // rows take the new data and the scroll area stays.
    _rows->apply(rowsOf(*company));
}

void CompanyCommandPage::renderNarrowList()
{
    if (!_listHost)
        return;
    const std::optional<CompanyBase> company = _controller.company.value();
    const bool loading = _controller.isLoading.value();
    // The table (630 wide) does not fit the narrow page, even at 550: the compact rows do.
    if (loading && !company) {
        // The first load, with no company yet, shows the placeholder rows inside a shimmer; a
        // reload with a known company shows them without it. They are separate kinds, so moving
        // from one to the other rebuilds the content.
        if (_listKind != ListContent::FirstSkeleton)
            showListContent(ListContent::FirstSkeleton, new SkeletonShimmer(makeMobileSkeletonRows(), 1500ms, _frame));
        return;
    }
    if (loading) {
        if (_listKind != ListContent::Skeleton)
            showListContent(ListContent::Skeleton, makeMobileSkeletonRows(_frame));
        return;
    }
    // An empty member list is not singled out here as it is in the wide layout; it simply gives no
    // rows.
    if (!company) {
        if (_listKind != ListContent::Nothing)
            showListContent(ListContent::Nothing, nullptr);
        return;
    }
    if (_listKind != ListContent::Rows) {
        // The host is a plain widget without a scroll area of its own: the rows follow
        // `_mobileScroll`, which also scrolls the indicator and the search field.
        auto *host = new QWidget(_frame);
        showListContent(ListContent::Rows, host);
        _rows = std::make_unique<WindowedRows<MemberRowData>>(host, _mobileScroll, MobileEmployeeRow::rowHeight(),
                                                              WindowedRows<MemberRowData>::Hooks{
            .keyOf = &shapeKeyOf,
            .make = [this](const MemberRowData &data, QWidget *parent) -> QWidget * {
                return new MobileEmployeeRow(data, rowActions(), parent);
            },
            .update = [](QWidget *row, const MemberRowData &data) { static_cast<MobileEmployeeRow *>(row)->setData(data); },
        });
    }
    _rows->apply(rowsOf(*company));
}

bool CompanyCommandPage::eventFilter(QObject *watched, QEvent *event)
{
    // `_mobileScroll` is null in the wide frame and already replaced when an old frame awaits
    // deletion, so late events of an old viewport pass through untouched.
    if (!_mobileScroll || watched != _mobileScroll->viewport())
        return QWidget::eventFilter(watched, event);
    QScrollBar *bar = _mobileScroll->verticalScrollBar();
    const bool atTop = bar->value() <= bar->minimum();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only a press made at the top can start a pull. A drag that begins further down and
        // reaches the top stays an ordinary one.
        if (atTop)
            _dragStartY = static_cast<QMouseEvent *>(event)->position().y();
        break;
    case QEvent::MouseMove:
        // The distance is counted from the press, not from the last move: pressed at y 100 and now
        // at 160, the pull is 60.
        if (_dragStartY && atTop)
            applyPull(_pull.dragged(static_cast<QMouseEvent *>(event)->position().y() - *_dragStartY));
        break;
    case QEvent::MouseButtonRelease:
        if (_dragStartY) {
            // Forgotten before the pull is settled, so moves after the release no longer count.
            _dragStartY.reset();
            releasePull();
        }
        break;
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Touchpads may report pixels, which are used as they are. Otherwise the angle comes in
        // eighths of a degree: a usual notch of 120 gives 15.
        const double delta = wheel->pixelDelta().isNull() ? wheel->angleDelta().y() / 8.0 : wheel->pixelDelta().y();
        if (atTop && delta > 0) {
            // Upward wheel motion is positive, while the pull state takes overscroll past the top
            // as negative, so 15 becomes -15.
            applyPull(_pull.overscrolled(-delta));
            // The wheel has no release: a pause ends the gesture.
            _wheelEnd = Clock::instance().startSingleShot(250ms, [this] { releasePull(); });
            // The step has been spent on the pull, so the scroll area must not handle it too. The
            // other events go on to the base class and reach the area as usual.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CompanyCommandPage::applyPull(bool changed)
{
    // The pull state reports whether it changed; if it did not, the indicator is left alone.
    if (changed && _indicator)
        _indicator->setProgress(_pull.progress());
}

void CompanyCommandPage::releasePull()
{
    // Both ends of a gesture, the mouse release and the wheel pause, come here: an armed pull
    // starts the reload, a shorter one is ended and the indicator follows it back.
    if (_pull.isArmed())
        refreshFromPull();
    else
        applyPull(_pull.ended());
}

void CompanyCommandPage::refreshFromPull()
{
    // The state enters its refresh before the request starts, and the indicator is held at full
    // progress until the reload is over.
    _pull.startRefresh();
    if (_indicator)
        _indicator->setProgress(1);
    QPointer<CompanyCommandPage> self(this);
    // The lambda captures nothing and takes its pointers as parameters on purpose. A coroutine
    // copies its parameters into its own frame, but captures would stay in the temporary lambda,
    // which is gone once this statement ends, while the coroutine may still be waiting.
    launch(
        [](QPointer<CompanyCommandPage> page, QPointer<CompanyCommandPageController> controller) -> QCoro::Task<> {
            if (controller)
                co_await controller->fetchCompany();
            // The page can be closed during the wait, so the guarded pointer is tested again
            // before any member is touched.
            if (!page)
                co_return;
            page->_pull.finishRefresh();
            // A resize to the wide layout during the wait leaves no indicator to reset.
            if (page->_indicator)
                page->_indicator->setProgress(0);
        }(self, QPointer<CompanyCommandPageController>(&_controller)),
        QStringLiteral("refresh the staff from the pull"));
}
