/*
 * Keeps the selected sections and executors and emits the matching signal after a change, except
 * in the two quiet functions. Sections are matched by record identity when queried or toggled, but
 * by id when rebound to a new list.
 */
#include "common/models/task_filter.h"

#include <algorithm>

void TaskFilter::clearExecutors()
{
    _selectedExecutors.clear();
    emit selectedExecutorsChanged();
}

void TaskFilter::setExecutors(const QList<Me> &executors)
{
    // Repeated executors are dropped and the first one keeps its place. The signal goes out even
    // if the selection ends up the same.
    _selectedExecutors.clear();
    for (const Me &executor : executors) {
        if (!_selectedExecutors.contains(executor))
            _selectedExecutors.append(executor);
    }
    emit selectedExecutorsChanged();
}

bool TaskFilter::isVarietySelected(const SectionModel &section) const
{
    return std::any_of(_selectedVarieties.begin(), _selectedVarieties.end(),
                       [&](const SectionModel &selected) { return selected.identity == section.identity; });
}

void TaskFilter::toggleVariety(const SectionModel &section)
{
    const auto it = std::find_if(_selectedVarieties.begin(), _selectedVarieties.end(),
                                 [&](const SectionModel &selected) { return selected.identity == section.identity; });
    if (it != _selectedVarieties.end())
        _selectedVarieties.erase(it);
    else
        _selectedVarieties.append(section);
    emit selectedVarietiesChanged();
}

void TaskFilter::clearQuietly()
{
    _selectedVarieties.clear();
    _selectedExecutors.clear();
}

void TaskFilter::rebindVarietiesQuietly(const QList<SectionModel> &sections)
{
    // Built in the order of selection, not in that of `sections`; with an empty `sections` nothing
    // stays selected.
    QList<SectionModel> rebound;
    for (const SectionModel &selected : std::as_const(_selectedVarieties)) {
        const auto now = std::find_if(sections.cbegin(), sections.cend(), [&](const SectionModel &s) { return s.id == selected.id; });
        if (now != sections.cend())
            rebound.append(*now);
    }
    _selectedVarieties = rebound;
}
