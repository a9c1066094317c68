/*
 * Shows one child view at a time for the registry tab, chosen by the controller's uiState. A
 * change of state runs showState, which retires the old view and has buildView make the next. In
 * the ready state that view is itself a switch between a placeholder and the table, driven by two
 * loading flags and by its own width. The base-settings controller is the only one created here,
 * so its removal has to follow the state changes and the page's destruction.
 */
#include "household_registry/presentation/household_registry_page.h"

#include "household_registry/application/household_registry_base_settings_page_controller.h"
#include "household_registry/application/household_registry_settings_page_controller.h"
#include "household_registry/application/registry_tab_hooks.h"
#include "household_registry/household_registry_table/household_registry_grid.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/presentation/household_registry_base_settings_page.h"
#include "household_registry/presentation/household_registry_settings_page.h"
#include "household_registry/presentation/registry_placeholders.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/utils/screen_padding.h"
#include "platform/controllers/controller_registry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

using RegistryTabSupport::registered;

// --- table layout ------------------------------------------------------------------------

HouseholdRegistryLayoutWithLoading::HouseholdRegistryLayoutWithLoading(HouseholdRegistryPageController &tab,
                                                                       HouseholdRegistryTablePageController &table,
                                                                       QWidget *parent)
    : QWidget(parent)
    , _table(&table)
    , _stack(new QStackedLayout(this))
    , _placeholder(new RegistryLoadingLayout({}, false, this))
    , _content(new QWidget(this))
{
    const QPointer<HouseholdRegistryPageController> owner(&tab);
    auto *bar = new RegistryAppBar(
        [owner] {
            if (owner)
                owner->openSettingsFromTable();
        },
        _content);
    _contentLayout = new QVBoxLayout(_content);
    _contentLayout->setSpacing(0);
    // Narrow windows show the inner page's shared bar (with its back button) above the
    // registry's own, as the other tabs do there.
    _sharedBar = new InnerAppBarWrapper(new CustomAppBar(), _content);
    _sharedBar->setObjectName(QStringLiteral("registrySharedAppBar"));
    _contentLayout->addWidget(_sharedBar);
    _sharedBarGap = new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Fixed);
    _contentLayout->addItem(_sharedBarGap);
    _barRow = new QHBoxLayout;
    _barRow->addWidget(bar);
    _contentLayout->addLayout(_barRow);
    _contentLayout->addSpacing(24);
    _gridRow = new QHBoxLayout;
    auto *grid = new HouseholdRegistryGrid(table, _content);
    grid->setOnAddColumn([owner] {
        if (owner)
            owner->openSettingsFromTable();
    });
    _gridRow->addWidget(grid);
    _contentLayout->addLayout(_gridRow, 1);
    _stack->addWidget(_placeholder);
    _stack->addWidget(_content);
    // Set before applyWidth and showLoading, which both read it. The parent is measured because
    // this widget has not been laid out yet.
    _narrow = !CustomSizeSelection::isMoreThen550(parent);
    applyWidth();

    // The hook may be unset. The bindable then stays invalid, and showLoading counts the inner
    // page as loaded.
    if (const auto &flag = RegistryTabHooks::installed().indicatorsLoading)
        _indicatorsLoading = flag();
    if (_indicatorsLoading.isValid())
        _indicatorsNotifier = _indicatorsLoading.addNotifier([this] { showLoading(); });
    _tableNotifier = table.isPageLoading.addNotifier([this] { showLoading(); });
    // The notifiers report only later changes, so the first choice is made by hand.
    showLoading();
}

bool HouseholdRegistryLayoutWithLoading::showsPlaceholder() const
{
    return _stack->currentWidget() == _placeholder;
}

// Works out the choice afresh from the flags, so the notifiers may call it in any order. With the
// inner page loaded and the table still loading, a wide window shows the placeholder and a narrow
// one the content.
void HouseholdRegistryLayoutWithLoading::showLoading()
{
    const bool innerPageLoading = _indicatorsLoading.isValid() && _indicatorsLoading.value();
    // Narrow windows wait only for the inner page: the table shows its own loading there.
    const bool loading = innerPageLoading || (!_narrow && _table && _table->isPageLoading.value());
    _stack->setCurrentWidget(loading ? _placeholder : _content);
}

void HouseholdRegistryLayoutWithLoading::applyWidth()
{
    const int padding = int(ScreenPadding::getInnerPageScreenPadding(this));
    // Narrow: the shared app bar is above, so the registry's bar follows it closely.
    _contentLayout->setContentsMargins(0, _narrow ? 0 : padding, 0, 0);
    _sharedBar->setVisible(_narrow);
    // Hiding the shared bar does not remove this spacer, so its height has to drop to 0 as well.
    // The new size counts only once the layout is invalidated.
    _sharedBarGap->changeSize(0, _narrow ? 16 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    _contentLayout->invalidate();
    _barRow->setContentsMargins(padding, 0, padding, 0);
    // In a wide window the grid starts 20 pixels left of the bar: a padding of 50 gives 30, and a
    // padding of 12 gives 0 instead of a negative margin.
    _gridRow->setContentsMargins(_narrow ? 0 : std::max(0, padding - 20), 0, 0, 0);
}

void HouseholdRegistryLayoutWithLoading::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool narrow = !CustomSizeSelection::isMoreThen550(this);
    if (narrow == _narrow)
        return;
    // Reached only when the width class flips. The loading choice is made again too, since a
    // narrow window ignores the table's flag.
    _narrow = narrow;
    applyWidth();
    showLoading();
}

// Focus is cleared only when it lies inside this view; a focused widget elsewhere keeps it.
void HouseholdRegistryLayoutWithLoading::mousePressEvent(QMouseEvent *event)
{
    // A tap on the free space ends editing.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

// --- the tab -----------------------------------------------------------------------------

HouseholdRegistryPage::HouseholdRegistryPage(HouseholdRegistryPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _stateNotifier = controller.uiState.addNotifier([this] { showState(); });
    // The first view is built by hand. _shown is still empty, so no state compares equal to it.
    showState();
}

HouseholdRegistryPage::~HouseholdRegistryPage()
{
    // The grouping step's controller belongs to the ControllerRegistry, not to the widget tree, so
    // destroying the page would leave it registered.
    releaseBaseStep();
}

void HouseholdRegistryPage::releaseBaseStep()
{
    if (!_ownsBaseStep)
        return;
    // Cleared before the removal, so a second call, such as the destructor's after a state change,
    // removes nothing.
    _ownsBaseStep = false;
    ControllerRegistry::instance().remove<HouseholdRegistryBaseSettingsPageController>();
}

void HouseholdRegistryPage::showState()
{
    if (!_controller)
        return;
    const RegistryUiState state = _controller->uiState.value();
    // The same state keeps its view, with whatever the user has entered there. notCreated and
    // settings are different states, so a change between them builds a new settings page.
    if (_shown == state)
        return;
    if (_shown == RegistryUiState::baseSettings)
        releaseBaseStep();
    // Recorded before the view is built, so a repeated notification of this state during the build
    // returns at the check above.
    _shown = state;
    // The old view may be the one whose button changed the state: it goes after its handler.
    if (_view) {
        // deleteLater leaves the widget alive until the event loop runs, so it is hidden now and
        // takes no room beside the new view.
        _view->hide();
        _view->deleteLater();
    }
    _view = buildView(state);
    _layout->addWidget(_view);
    _view->show();
}

QWidget *HouseholdRegistryPage::buildView(RegistryUiState state)
{
    const QPointer<HouseholdRegistryPageController> owner = _controller;
    switch (state) {
    case RegistryUiState::loading:
        return new RegistryLoadingLayout({}, true, this);
    case RegistryUiState::empty:
    case RegistryUiState::error:
        return new RegistryLoadingLayout(
            [owner] {
                if (owner)
                    owner->openCreateSettings();
            },
            false, this);
    case RegistryUiState::notCreated:
    case RegistryUiState::settings:
        // Without a registered controller a blank widget stands in, because showState uses the
        // result without a null check.
        if (auto *settings = registered<HouseholdRegistrySettingsPageController>())
            return new HouseholdRegistrySettingsPage(*settings, this);
        return new QWidget(this);
    case RegistryUiState::baseSettings: {
        // The registry takes ownership and returns a borrowed pointer. The flag below makes
        // releaseBaseStep undo exactly this registration.
        auto *step = ControllerRegistry::instance().put(std::make_unique<HouseholdRegistryBaseSettingsPageController>());
        _ownsBaseStep = true;
        return new HouseholdRegistryBaseSettingsPage(*step, this);
    }
    case RegistryUiState::ready:
        if (auto *table = registered<HouseholdRegistryTablePageController>())
            return new HouseholdRegistryLayoutWithLoading(*_controller, *table, this);
        return new QWidget(this);
    }
    return new QWidget(this);
}
