/*
 * Decides which widget stands behind a tab index. Fixed tables, one per layout and role, name the
 * view and title of each index, while a process-wide map holds the builders installed for them.
 * Building a tab tries the installed builder first, then the plain indicators list for index 0,
 * then a placeholder named from the table. The role should be settled with `prepareRole` before a
 * frame is built, because it picks the table and may register a controller that the tab needs.
 */
#include "inner_page/page/inner_page_tabs.h"

#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/inner_page_tab_placeholder.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/views/indicators_overview.h"
#include "platform/controllers/controller_registry.h"

#include <QHash>
#include <QPointer>
#include <QStackedWidget>

namespace {

using TabLayout = InnerPageTabs::Layout;

// Layout, role and index all go into the key, so index 1 of the wide layout and index 1 of the
// narrow one have separate builders.
QString tabKey(TabLayout layout, bool employee, int index)
{
    return QStringLiteral("%1/%2/%3").arg(layout == TabLayout::wide ? u'w' : u'n').arg(employee ? 1 : 0).arg(index);
}

// The one map behind `install`, `uninstallAll`, `isInstalled` and `build`. It is created on first
// use and has no lock, so calls must not run in parallel.
QHash<QString, InnerPageTabs::Builder> &installedTabs()
{
    static QHash<QString, InnerPageTabs::Builder> builders;
    return builders;
}

} // namespace

const QList<InnerPageTabs::Entry> &InnerPageTabs::table(Layout layout, bool employee)
{
    // The position in a list is the tab index, so moving an entry changes what a stored index
    // opens. The first six entries of this table and of `narrow` cover the same subjects in the
    // same order; indices 6 to 8 exist just here.
    static const QList<Entry> wide{
        {QStringLiteral("WarmhouseLayoutWeb"), QStringLiteral("indicators")},
        {QStringLiteral("TechmapLayout"), QStringLiteral("bottom_techmap")},
        {QStringLiteral("TaskLargeScreenLayout"), QStringLiteral("task_tracker")},
        {QStringLiteral("ControlLayout"), QStringLiteral("control_unit")},
        {QStringLiteral("EquipmentPage"), QStringLiteral("equipment_header")},
        {QStringLiteral("ClimatePage"), QStringLiteral("climate")},
        {QStringLiteral("HouseholdRegistryPage"), QStringLiteral("registry_title")},
        {QStringLiteral("AnalyticsChartPage"), QStringLiteral("analytics_header")},
        {QStringLiteral("MonitoringTableLayout"), QStringLiteral("monitoring_table_header")},
    };
    static const QList<Entry> wideEmployee{
        {QStringLiteral("WarmhouseLayoutWeb"), QStringLiteral("indicators")},
        {QStringLiteral("TaskLargeScreenLayout"), QStringLiteral("task_tracker")},
    };
    static const QList<Entry> narrow{
        {QStringLiteral("WarmhouseLayout"), QStringLiteral("indicators")},
        {QStringLiteral("TechmapLayout"), QStringLiteral("techmap_header")},
        {QStringLiteral("TasksLayout"), QStringLiteral("task_tracker")},
        {QStringLiteral("ControlPage"), QStringLiteral("control_unit")},
        {QStringLiteral("EquipmentPage"), QStringLiteral("equipment_header")},
        {QStringLiteral("ClimatePage"), QStringLiteral("climate")},
    };
    static const QList<Entry> narrowEmployee{
        {QStringLiteral("WarmhouseLayout"), QStringLiteral("indicators")},
        {QStringLiteral("TaskForDayPageContent"), QStringLiteral("task_tracker")},
    };
    if (layout == Layout::wide)
        return employee ? wideEmployee : wide;
    return employee ? narrowEmployee : narrow;
}

int InnerPageTabs::resolveIndex(int tabIndex, int count, bool employee)
{
    // Index 7 in the narrow table of 6 gives 0; in an employee's table of 2 it gives 1. The
    // employee fallback needs a table of at least two entries.
    if (tabIndex >= 0 && tabIndex < count)
        return tabIndex;
    return employee ? 1 : 0;
}

void InnerPageTabs::install(Layout layout, bool employee, int index, Builder builder)
{
    installedTabs().insert(tabKey(layout, employee, index), std::move(builder));
}

void InnerPageTabs::uninstallAll()
{
    installedTabs().clear();
}

bool InnerPageTabs::isInstalled(Layout layout, bool employee, int index)
{
    return installedTabs().contains(tabKey(layout, employee, index));
}

bool InnerPageTabs::prepareRole()
{
    const InnerPageHooks &hooks = InnerPageHooks::installed();
    // A hook that was not set counts as "not an employee".
    const bool employee = hooks.isEmployee && hooks.isEmployee();
    if (employee && hooks.ensureTaskForDayController)
        hooks.ensureTaskForDayController();
    return employee;
}

void InnerPageTabs::show(QStackedWidget &stack, int index)
{
    // Nobody sees a hidden stack, so its page is switched at once.
    if (!stack.isVisible()) {
        stack.setCurrentIndex(index);
        return;
    }
    // The stack is also the context object, so Qt drops the queued call if the stack is destroyed
    // first. The lambda relies on that and does not test the pointer.
    QMetaObject::invokeMethod(
        &stack, [shown = QPointer<QStackedWidget>(&stack), index] { shown->setCurrentIndex(index); }, Qt::QueuedConnection);
}

QWidget *InnerPageTabs::build(Layout layout, bool employee, int index)
{
    const auto found = installedTabs().constFind(tabKey(layout, employee, index));
    // An empty `std::function` is passed over, since calling it would throw.
    if (found != installedTabs().cend() && *found)
        return (*found)();
    // The indicators tab shows the values in a plain list until its cards are installed.
    ControllerRegistry &registry = ControllerRegistry::instance();
    // Registration is tested first because the view takes the controller by reference.
    if (index == 0 && registry.isRegistered<InnerGrowingAreaPageController>())
        return new IndicatorsOverview(*registry.find<InnerGrowingAreaPageController>(), layout == Layout::wide);
    const QList<Entry> &entries = table(layout, employee);
    // The index is not resolved here. One outside the table, such as 9 in the wide table of 9,
    // gets an empty entry and so a placeholder without a title.
    const Entry entry = index >= 0 && index < entries.size() ? entries[index] : Entry{};
    return new InnerPageTabPlaceholder(entry.viewName, entry.titleKey);
}
