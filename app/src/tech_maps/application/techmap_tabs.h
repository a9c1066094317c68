#pragma once

#include <QList>
#include <QString>

// The tabs of the map editor, in their fixed order; the layouts decide which are shown.
enum class TechmapTabType { indicators, tasks, recipes, ppp, daytime };

struct TechmapTabConfig {
    TechmapTabType type;
    const char *titleKey;
    QString iconAsset;

    // Looked up each time, so a language switch renames the tabs.
    QString title() const;
};

// All five tabs, in order.
const QList<TechmapTabConfig> &techmapTabs();
// The tabs a layout shows: never the treatments, the day and night tab only with
// `withLighting` (the editor works for a bound section).
QList<TechmapTabConfig> visibleTechmapTabs(bool withLighting);
