#include "household_registry/presentation/household_registry_page.h"

#include "household_registry/application/household_registry_base_settings_page_controller.h"
#include "household_registry/application/household_registry_settings_page_controller.h"
#include "household_registry/application/registry_tab_hooks.h"
#include "household_registry/household_registry_table/household_registry_grid.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/presentation/household_registry_base_settings_page.h"
#include "household_registry/presentation/household_registry_settings_page.h"
#include "household_registry/presentation/registry_placeholders.h"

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
    const double padding = ScreenPadding::getInnerPageScreenPadding(parent);
    auto *bar = new RegistryAppBar(
        [owner] {
            if (owner)
                owner->openSettingsFromTable();
        },
        _content);
    auto *content = new QVBoxLayout(_content);
    content->setContentsMargins(0, int(padding), 0, 0);
    content->setSpacing(24);
    auto *barRow = new QHBoxLayout;
    barRow->setContentsMargins(int(padding), 0, int(padding), 0);
    barRow->addWidget(bar);
    content->addLayout(barRow);
    auto *gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(int(std::max(0.0, padding - 20)), 0, 0, 0);
    gridRow->addWidget(new HouseholdRegistryGrid(table, _content));
    content->addLayout(gridRow, 1);
    _stack->addWidget(_placeholder);
    _stack->addWidget(_content);

    if (const auto &flag = RegistryTabHooks::installed().indicatorsLoading)
        _indicatorsLoading = flag();
    if (_indicatorsLoading.isValid())
        _indicatorsNotifier = _indicatorsLoading.addNotifier([this] { showLoading(); });
    _tableNotifier = table.isPageLoading.addNotifier([this] { showLoading(); });
    showLoading();
}

bool HouseholdRegistryLayoutWithLoading::showsPlaceholder() const
{
    return _stack->currentWidget() == _placeholder;
}

void HouseholdRegistryLayoutWithLoading::showLoading()
{
    const bool loading = (_indicatorsLoading.isValid() && _indicatorsLoading.value())
                         || (_table && _table->isPageLoading.value());
    _stack->setCurrentWidget(loading ? _placeholder : _content);
}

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
    showState();
}

HouseholdRegistryPage::~HouseholdRegistryPage()
{
    releaseBaseStep();
}

void HouseholdRegistryPage::releaseBaseStep()
{
    if (!_ownsBaseStep)
        return;
    _ownsBaseStep = false;
    ControllerRegistry::instance().remove<HouseholdRegistryBaseSettingsPageController>();
}

void HouseholdRegistryPage::showState()
{
    if (!_controller)
        return;
    const RegistryUiState state = _controller->uiState.value();
    if (_shown == state)
        return;
    if (_shown == RegistryUiState::baseSettings)
        releaseBaseStep();
    _shown = state;
    // The old view may be the one whose button changed the state: it goes after its handler.
    if (_view) {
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
        if (auto *settings = registered<HouseholdRegistrySettingsPageController>())
            return new HouseholdRegistrySettingsPage(*settings, this);
        return new QWidget(this);
    case RegistryUiState::baseSettings: {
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
