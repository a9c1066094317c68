// The indicator chart's selection: the slot under the pointer, the values of every series
// there, the stage label of its time, and the manual value's edit.

#include "specific_mark_chart_of_sensors/application/specific_mark_chart_page_controller.h"

#include "specific_mark_chart_of_sensors/application/specific_mark_chart_hooks.h"

#include <QLoggingCategory>
#include <QScopeGuard>

#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcSpecificChart)

// --- selection ---

void SpecificMarkChartPageController::setSensorValue(std::optional<int> seriesId, std::optional<int> slot)
{
    qCDebug(lcSpecificChart).noquote() << "setSensorValue: requestedSeries=" << (seriesId ? QString::number(*seriesId) : QStringLiteral("null"))
                                       << "slot=" << (slot ? QString::number(*slot) : QStringLiteral("null"));
    if (!slot)
        return;
    // The values of every series are refreshed before the exact lookup below, so selectedPoints is
    // filled even when no point lies exactly on the slot.
    updateSensorValuesAtIndex(*slot);
    // Views that follow isValueSelected read the time and the stage label, so those are
    // written first.
    const auto markSelected = qScopeGuard([this] {
        // The guard runs on each way out below, including the return without an exact point. The
        // revision is raised as well, because a move from slot to slot leaves isValueSelected at
        // true and would notify nobody by itself.
        isValueSelected = true;
        revision = revision.value() + 1;
    });
    std::optional<MeasurementPlotPoint> point;
    if (isManual) {
        // Manual mode snaps the slot to the closest manual entry first. With entries at slots 4
        // and 10, a pointer at slot 6 looks for the point at slot 4.
        const int manualSlot = findNearestManualIndex(*slot);
        for (const MeasurementPlotPoint &candidate : _valuesCache) {
            if (getPointIndex(candidate) == manualSlot) {
                point = candidate;
                break;
            }
        }
    } else if (seriesId) {
        if (const QList<MeasurementPlotPoint> *series = seriesPoints(*seriesId)) {
            for (const MeasurementPlotPoint &candidate : *series) {
                if (getPointIndex(candidate) == *slot) {
                    point = candidate;
                    break;
                }
            }
        }
    }
    if (!point)
        return;
    selectedTime = point->measuredAt;
    const QMap<int, QString> names = stageTransitionNames.value();
    const auto name = names.constFind(*slot);
    isStageTransitionSelected = name != names.constEnd();
    QString label = name != names.constEnd() ? *name : QString();
    // A transition with an empty name still counts as a transition, since the flag was set from
    // the presence of the key. It takes its label from the section here, the controller's own
    // section going before the one from the hook.
    if (label.isEmpty()) {
        const SpecificMarkChartHooks &hooks = SpecificMarkChartHooks::installed();
        const std::optional<SectionModel> chartSection =
            section ? section : (hooks.selectedSection ? hooks.selectedSection() : std::nullopt);
        if (chartSection)
            label = chartSection->getStageLabelForTime(point->measuredAt);
    }
    selectedStageLabel = label;
}

void SpecificMarkChartPageController::updateSensorValuesAtIndex(int slot)
{
    // With a single sensor selected, selectedPoints is left as it is.
    if (selectedSensor) {
        qCDebug(lcSpecificChart).noquote() << "updateSensorValuesAtIndex skipped: selectedSensor=" << selectedSensor->sensorId;
        return;
    }
    QMap<int, MeasurementPlotPoint> chosen;
    for (const auto &[id, series] : _groupedCache) {
        const MeasurementPlotPoint *best = nullptr;
        int bestDistance = 0;
        for (const MeasurementPlotPoint &candidate : series) {
            const int distance = std::abs(getPointIndex(candidate) - slot);
            // The first point of a series is taken as it comes, then a smaller distance wins. For
            // slot 7 and points at 5 and 8 the distances are 2 and 1, so the point at 8 is kept.
            if (!best || distance < bestDistance) {
                best = &candidate;
                bestDistance = distance;
                continue;
            }
            if (distance > bestDistance)
                continue;
            const bool candidateError = isErrorStatus(candidate.status);
            const bool bestError = isErrorStatus(best->status);
            // At a tie an error beats a normal value; otherwise the later value wins (so a later
            // normal value beats an earlier error).
            if ((candidateError && !bestError) || best->measuredAt < candidate.measuredAt)
                best = &candidate;
        }
        if (best) {
            qCDebug(lcSpecificChart).noquote() << "updateSensorValuesAtIndex series: index=" << slot << "series=" << id
                                               << "value=" << best->value;
            chosen.insert(id, *best);
        }
    }
    // Assigned in one go, so a listener never sees a half-filled map. A series without points has
    // no entry, and readers must allow for that.
    selectedPoints = chosen;
    qCDebug(lcSpecificChart).noquote() << "updateSensorValuesAtIndex complete: index=" << slot << "series=" << chosen.size();
}

int SpecificMarkChartPageController::findNearestManualIndex(int slot)
{
    // The slots of the manual points are collected once and kept. They must be dropped whenever
    // _valuesCache or the mapping from points to slots changes, or the snap goes to old slots.
    if (!validIndexes) {
        QList<int> indexes;
        for (const MeasurementPlotPoint &point : _valuesCache) {
            if (point.sourceType == SourceType::manual)
                indexes.append(getPointIndex(point));
        }
        validIndexes = indexes;
    }
    // Without manual points the slot comes back unchanged.
    if (validIndexes->isEmpty())
        return slot;
    int best = validIndexes->front();
    for (int index : *validIndexes) {
        // The strict comparison keeps the entry listed first on a tie: with 4 and 8 listed in that
        // order, slot 6 gives 4.
        if (std::abs(index - slot) < std::abs(best - slot))
            best = index;
    }
    return best;
}

void SpecificMarkChartPageController::closeSelectedValue()
{
    // Cleared before the label and the transition flag, so that
    // GroupSensorChartPage::refreshSelectedValue, which those two notify, returns early and does
    // not show an emptied label.
    isValueSelected = false;
    revision = revision.value() + 1;
    selectedPoints = QMap<int, MeasurementPlotPoint>();
    selectedStageLabel = QString();
    isStageTransitionSelected = false;
    qCDebug(lcSpecificChart).noquote() << "closeSelectedValue: revision=" << revision.value();
}

bool SpecificMarkChartPageController::canEditMonitoringValue() const
{
    const SpecificMarkChartHooks &hooks = SpecificMarkChartHooks::installed();
    // A hook may be unset, so it is tested before it is called; an unset one counts as no.
    return allowMonitoringManualEdit && monitoringParameterKey && focusDate && hooks.isMonitoringTableRegistered
        && hooks.isMonitoringTableRegistered();
}
