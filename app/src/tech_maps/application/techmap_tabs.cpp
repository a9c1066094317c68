/*
 * Keeps one shared table of the map editor's tabs and filters it into the list a layout shows,
 * with titles held as translation keys until they are asked for.
 */
#include "tech_maps/application/techmap_tabs.h"

#include "platform/translations/translations.h"

QString TechmapTabConfig::title() const
{
    return translate(QString::fromLatin1(titleKey));
}

const QList<TechmapTabConfig> &techmapTabs()
{
    static const QList<TechmapTabConfig> tabs{
        {TechmapTabType::indicators, "indicators", QStringLiteral(":/assets/images/choose_step_icon/tabs/indicators_icon.svg")},
        {TechmapTabType::tasks, "bottom_tasks", QStringLiteral(":/assets/images/choose_step_icon/tabs/tasks_icon.svg")},
        {TechmapTabType::recipes, "recipes", QStringLiteral(":/assets/images/choose_step_icon/tabs/recipes_icon.svg")},
        {TechmapTabType::ppp, "ppp_title", QStringLiteral(":/assets/images/choose_step_icon/tabs/ppp_icon.svg")},
        {TechmapTabType::daytime, "daytime_title", QStringLiteral(":/assets/images/choose_step_icon/daytime_icon.svg")},
    };
    return tabs;
}

QList<TechmapTabConfig> visibleTechmapTabs(bool withLighting)
{
    QList<TechmapTabConfig> visible;
    for (const TechmapTabConfig &tab : techmapTabs()) {
        // Skipping keeps the table's order, so recipes stays at index 2 either way: with lighting
        // the result is indicators, tasks, recipes, daytime (0 to 3), without it the first three.
        if (tab.type == TechmapTabType::ppp || (tab.type == TechmapTabType::daytime && !withLighting))
            continue;
        visible.append(tab);
    }
    return visible;
}
