/*
 * Shows either a loading text or the registry grid below a title, following the controller's
 * isPageLoading flag. The constructor ties both widgets to that flag, and showEvent starts loading
 * the current growing area when the controller holds a different one.
 */
#include "household_registry/presentation/registry_table_tab.h"

#include "household_registry/household_registry_table/household_registry_grid.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"

#include "common/widgets/kit_text.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QLabel>
#include <QVBoxLayout>

RegistryTableTab::RegistryTableTab(HouseholdRegistryTablePageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _grid(new HouseholdRegistryGrid(controller, this))
    , _loading(new QLabel(this))
{
    auto *title = new QLabel(translate(QStringLiteral("registry_title")), this);
    title->setFont(KitText::style(Qt::black, 24, 400).font());
    _loading->setText(translate(QStringLiteral("registry_table_loading")));
    _loading->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(24);
    layout->addWidget(title);
    // Both widgets have the same stretch and a layout gives a hidden one no room, so the visible
    // one fills the space under the title.
    layout->addWidget(_loading, 1);
    layout->addWidget(_grid, 1);

    const auto showState = [this] {
        const bool loading = _controller.isPageLoading.value();
        _loading->setVisible(loading);
        _grid->setVisible(!loading);
    };
    // The notifier reports changes only, and only while it exists, so it is kept as a member and
    // the state for the present value is set by hand.
    _loadingNotifier = controller.isPageLoading.addNotifier(showState);
    showState();
}

void RegistryTableTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The inner page builds its tabs before its area has loaded; the registry loads when the
    // tab is shown for an area it has not loaded yet.
    const QString areaId = RegistryTableHooks::growingAreaId();
    // An empty id starts nothing, and showing the tab again for the loaded area does not load
    // twice.
    if (!areaId.isEmpty() && _controller.loadedGrowingAreaId() != areaId)
        launch(_controller.loadGrowingArea(areaId), QStringLiteral("loadRegistryTable"));
}
