// The analytics controller's series: their colours kept across refreshes, their order (stored
// per section), which are shown, and the search over them.

#include "analytics_chart/application/analytics_chart_page_controller.h"

#include "common/models/indicator.h"
#include "platform/async/launch.h"

#include <algorithm>

// --- series: colours, order, visibility, search ---

QList<AnalyticsChartSeries> AnalyticsChartPageController::_stabilizeSeriesColors(QList<AnalyticsChartSeries> list)
{
    // The first colour seen for a key is kept and overrides what later builds choose. A build
    // picks colours from the set of series present, so without this a line could change colour
    // when a neighbour appears or drops out.
    for (AnalyticsChartSeries &s : list) {
        const auto found = _seriesColors.constFind(s.key);
        if (found == _seriesColors.cend())
            _seriesColors.insert(s.key, s.color);
        else
            s.color = *found;
    }
    return list;
}

void AnalyticsChartPageController::_setVisibleKeys(QSet<QString> keys)
{
    visibleSeriesKeys = std::move(keys);
    // Counts up on each call, even when the new set equals the old one.
    selectionVersion = selectionVersion.value() + 1;
}

void AnalyticsChartPageController::_syncSelectionAfterDataUpdate(const QList<AnalyticsChartSeries> &list)
{
    // The keys in the new data. They decide both which ticks survive and whether the focused
    // series can stay focused.
    QSet<QString> keys;
    for (const AnalyticsChartSeries &s : list)
        keys.insert(s.key);
    // The first data shows everything. From then on the user's choice is only narrowed.
    if (!_selectionInitialised) {
        _setVisibleKeys(keys);
        _selectionInitialised = true;
        return;
    }
    // Only shrinks: a series that (re)appears stays hidden until the user ticks it.
    QSet<QString> kept = visibleSeriesKeys.value();
    // With A and B visible and data holding B and C, only B stays visible: A is gone and C was not
    // ticked.
    kept.intersect(keys);
    _setVisibleKeys(kept);
    // Checked against the data, not the visible set: focus is dropped here only when its series no
    // longer exists.
    const std::optional<QString> focused = overlayFocusedSeriesKey.value();
    if (focused && !keys.contains(*focused))
        overlayFocusedSeriesKey = std::nullopt;
}

QCoro::Task<> AnalyticsChartPageController::_syncOrderAfterDataUpdate(QList<AnalyticsChartSeries> list,
                                                                      QString sectionId)
{
    // Taken before the first suspension. The controller may be destroyed while storage is being
    // read, so no member may be touched after that until alive() has answered.
    const auto alive = aliveGuard();
    if (list.isEmpty())
        co_return;
    QSet<QString> keys;
    for (const AnalyticsChartSeries &s : list)
        keys.insert(s.key);
    const QStringList current = seriesOrder.value();
    if (!current.isEmpty()) {
        // Equal size plus containment means equal sets. The order in memory then already covers
        // this data and is kept without reading storage.
        const QSet<QString> held(current.cbegin(), current.cend());
        if (held.size() == keys.size() && held.contains(keys))
            co_return;
    }
    const QStringList stored = co_await _seriesOrderStorage.read(sectionId);
    if (!alive())
        co_return;
    QStringList order;
    QSet<QString> placed;
    // Stored keys lead, less those absent from the data and repeats. Stored B, X, A, B against
    // data A, B, C gives B, A, and C is placed by the sort below.
    for (const QString &key : stored) {
        if (keys.contains(key) && !placed.contains(key)) {
            order.append(key);
            placed.insert(key);
        }
    }
    // Pointers into list, which the coroutine owns by value. They stay valid because list is not
    // changed while they are in use.
    QList<const AnalyticsChartSeries *> rest;
    for (const AnalyticsChartSeries &s : list) {
        if (!placed.contains(s.key))
            rest.append(&s);
    }
    // Series without a stored place go by indicator position, then by source title. The sort is
    // stable, so full ties keep the order of the build.
    std::stable_sort(rest.begin(), rest.end(), [](const AnalyticsChartSeries *a, const AnalyticsChartSeries *b) {
        const int pa = IndicatorHelper::getPosition(a->indicator);
        const int pb = IndicatorHelper::getPosition(b->indicator);
        if (pa != pb)
            return pa < pb;
        return a->sourceTitle < b->sourceTitle;
    });
    for (const AnalyticsChartSeries *s : rest)
        order.append(s->key);
    seriesOrder = order;
    co_await _persistSeriesOrder();
}

QCoro::Task<> AnalyticsChartPageController::_persistSeriesOrder()
{
    if (!_currentSectionId || _currentSectionId->isEmpty())
        co_return;
    // Copied before the write suspends, so a later change of section or order does not alter what
    // is being stored.
    QString sectionId = *_currentSectionId;
    QStringList order = seriesOrder.value();
    co_await _seriesOrderStorage.write(std::move(sectionId), std::move(order));
}

void AnalyticsChartPageController::_mergeSeriesOrderInMemory(const QList<AnalyticsChartSeries> &list)
{
    if (list.isEmpty())
        return;
    QStringList listKeys;
    for (const AnalyticsChartSeries &s : list)
        listKeys.append(s.key);
    const QStringList current = seriesOrder.value();
    if (current.isEmpty()) {
        seriesOrder = listKeys;
        return;
    }
    // Surviving keys keep their order and new ones go to the end: C, A, X merged with a list of A,
    // B, C gives C, A, B. Storage is neither read nor written, which suits repeated calls during a
    // pan.
    const QSet<QString> inList(listKeys.cbegin(), listKeys.cend());
    QStringList merged;
    for (const QString &key : current) {
        if (inList.contains(key))
            merged.append(key);
    }
    const QSet<QString> inMerged(merged.cbegin(), merged.cend());
    for (const QString &key : listKeys) {
        if (!inMerged.contains(key))
            merged.append(key);
    }
    seriesOrder = merged;
}

void AnalyticsChartPageController::setSearchQuery(const QString &text)
{
    searchQuery = text;
}

QList<AnalyticsChartSeries> AnalyticsChartPageController::orderedFilteredSeries() const
{
    const QList<AnalyticsChartSeries> all = series.value();
    QHash<QString, qsizetype> indexByKey;
    for (qsizetype i = 0; i < all.size(); ++i)
        indexByKey.insert(all.at(i).key, i);
    const QString query = searchQuery.value().trimmed().toLower();
    QList<AnalyticsChartSeries> result;
    // The result follows seriesOrder, so a series whose key is not in it is left out, and a key
    // without a series is skipped. A blank query lets every title through.
    for (const QString &key : seriesOrder.value()) {
        const auto found = indexByKey.constFind(key);
        if (found == indexByKey.cend())
            continue;
        const AnalyticsChartSeries &s = all.at(*found);
        if (query.isEmpty() || s.title.toLower().contains(query))
            result.append(s);
    }
    return result;
}

bool AnalyticsChartPageController::allFilteredSelected() const
{
    const QList<AnalyticsChartSeries> filtered = orderedFilteredSeries();
    // Without this check all_of would answer true for an empty list.
    if (filtered.isEmpty())
        return false;
    const QSet<QString> keys = visibleSeriesKeys.value();
    return std::all_of(filtered.cbegin(), filtered.cend(),
                       [&](const AnalyticsChartSeries &s) { return keys.contains(s.key); });
}

void AnalyticsChartPageController::toggleAllFiltered(bool visible)
{
    // Starts from the current set, so series hidden by the search keep their state.
    QSet<QString> keys = visibleSeriesKeys.value();
    for (const AnalyticsChartSeries &s : orderedFilteredSeries()) {
        if (visible)
            keys.insert(s.key);
        else
            keys.remove(s.key);
    }
    if (!visible) {
        const std::optional<QString> focused = overlayFocusedSeriesKey.value();
        if (focused && !keys.contains(*focused))
            overlayFocusedSeriesKey = std::nullopt;
    }
    _setVisibleKeys(keys);
    _recalculateAxisForVisibleSeries();
}

void AnalyticsChartPageController::toggleSeriesVisibility(const QString &key, bool visible)
{
    QSet<QString> keys = visibleSeriesKeys.value();
    if (visible) {
        keys.insert(key);
    } else {
        keys.remove(key);
        // An empty focus never equals a key, so this clears it only when the hidden series is the
        // focused one.
        if (overlayFocusedSeriesKey.value() == key)
            overlayFocusedSeriesKey = std::nullopt;
    }
    _setVisibleKeys(keys);
    _recalculateAxisForVisibleSeries();
}

void AnalyticsChartPageController::reorderGroupedSeries(const QList<QStringList> &groups, int oldIndex, int newIndex)
{
    if (!searchQuery.value().trimmed().isEmpty() || oldIndex < 0 || oldIndex >= groups.size())
        return;
    // newIndex is counted before the group is taken out, so a move down shifts by one. For A, B, C
    // with oldIndex 0 and newIndex 2 it becomes 1, giving B, A, C.
    if (oldIndex < newIndex)
        newIndex -= 1;
    if (newIndex < 0 || newIndex > groups.size())
        return;
    QList<QStringList> moved = groups;
    const QStringList group = moved.takeAt(oldIndex);
    // The list is one shorter after takeAt. With three groups, oldIndex 0 and newIndex 4, the
    // index 3 passes the check above and is cut to 2 here, the end.
    moved.insert(std::min<qsizetype>(newIndex, moved.size()), group);
    QStringList order;
    for (const QStringList &g : moved)
        order.append(g);
    // Keys that are in no group are not lost: they follow at the end in their previous relative
    // order.
    const QSet<QString> inOrder(order.cbegin(), order.cend());
    for (const QString &key : seriesOrder.value()) {
        if (!inOrder.contains(key))
            order.append(key);
    }
    seriesOrder = order;
    launch(_persistSeriesOrder(), QStringLiteral("store the analytics series order"));
}
