/*
 * Turns a section's stage transitions and planned stage intervals into bars of calendar days. The
 * bars before the current stage come from the transitions, those from it onwards from the
 * section's stage map and its intervals, and both halves find the current stage through the same
 * helper, so that they meet at it. The joined list is then sorted by first day. A table without
 * its section gets bars from its own transitions alone. The builder keeps just an offset and a
 * moment, and the methods change neither.
 */
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_stage_segments.h"

#include <algorithm>

namespace {

QList<StageTransition> sortedByStart(QList<StageTransition> transitions)
{
    // The sort is stable, so of two transitions with the same start the later one in the list
    // stays later and can count as the current stage.
    std::stable_sort(transitions.begin(), transitions.end(),
                     [](const StageTransition &a, const StageTransition &b) { return a.start < b.start; });
    return transitions;
}

} // namespace

QDate StageSegmentBuilder::areaDay(const DateTime &time) const
{
    // With an offset of three hours (10,800,000,000 microseconds), 22:30 UTC on 4 May becomes
    // 01:30 on 5 May, so the day is 5 May.
    return time.isUtc() ? time.addMicroseconds(_offset).date() : time.date();
}

QString StageSegmentBuilder::actualCurrentStageId(const SectionModel &section)
{
    if (section.stageTransitions.isEmpty())
        return section.stage.id;
    // constLast() needs a non-empty list, which the check above ensures.
    return sortedByStart(section.stageTransitions).constLast().id;
}

bool StageSegmentBuilder::isOverdue(const SectionModel &section, const QString &stageId,
                                    const QString &currentId) const
{
    // The section answers for its current stage as a whole, so without the id check the other bars
    // would be marked overdue with it.
    return stageId == currentId && section.isStageTransitionOverdue(_now);
}

QList<StageBarSegment> StageSegmentBuilder::history(const SectionModel &section) const
{
    const QString currentId = actualCurrentStageId(section);
    const QList<StageTransition> transitions = sortedByStart(section.stageTransitions);
    QList<StageBarSegment> segments;
    for (qsizetype i = 0; i < transitions.size(); ++i) {
        const StageTransition &transition = transitions[i];
        // This stops rather than skips: with A, B, C, B the current stage is B, and the history
        // holds A alone.
        if (transition.id == currentId)
            break;
        if (section.isInitialStageId(transition.id))
            continue;
        // A transition without an end of its own lasts until the next one in time starts: A from 1
        // May, followed by B on 5 May, gives A a last day of 5 May, the day B begins.
        const DateTime end = transition.end ? *transition.end
                             : i + 1 < transitions.size() ? transitions[i + 1].start
                                                          : transition.start;
        segments.append({.stageId = transition.id,
                         .label = transition.name.trimmed().isEmpty() ? section.getStageLabelById(transition.id)
                                                                      : transition.name,
                         .fromDate = areaDay(transition.start),
                         .toDate = areaDay(end),
                         .isOverdue = false});
    }
    return segments;
}

QList<StageBarSegment> StageSegmentBuilder::currentAndFuture(const SectionModel &section) const
{
    const QString currentId = actualCurrentStageId(section);
    const QList<SimpleStage> &stages = section.techmap.stages;
    const auto current = std::find_if(stages.begin(), stages.end(),
                                      [&](const SimpleStage &stage) { return stage.id == currentId; });
    if (current == stages.end())
        return fallbackFromIntervals(section);
    QList<StageBarSegment> segments;
    for (auto it = current; it != stages.end(); ++it) {
        // When the current stage is itself an initial one, the bars begin with a later stage.
        if (it->type == StageType::initial)
            continue;
        const std::optional<StageInterval> interval = section.stageIntervals.value(it->id);
        // Without a planned interval a stage has no dates to draw, but the stages after it still
        // get their bars.
        if (!interval)
            continue;
        segments.append({.stageId = it->id,
                         .label = section.getStageLabelById(it->id),
                         .fromDate = areaDay(interval->start),
                         .toDate = areaDay(interval->end),
                         .isOverdue = isOverdue(section, it->id, currentId)});
    }
    return segments;
}

QList<StageBarSegment> StageSegmentBuilder::fallbackFromIntervals(const SectionModel &section) const
{
    QList<StageBarSegment> segments;
    for (const auto &[stageId, interval] : section.stageIntervals.entries()) {
        if (section.isInitialStageId(stageId))
            continue;
        segments.append({.stageId = stageId,
                         .label = section.getStageLabelById(stageId),
                         .fromDate = areaDay(interval.start),
                         .toDate = areaDay(interval.end),
                         .isOverdue = isOverdue(section, stageId, section.stage.id)});
    }
    return segments;
}

QList<StageBarSegment> StageSegmentBuilder::forSection(const SectionModel &section) const
{
    QList<StageBarSegment> segments = history(section);
    segments.append(currentAndFuture(section));
    // Being stable, this keeps a history bar ahead of a planned one that begins on the same day.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const StageBarSegment &a, const StageBarSegment &b) { return a.fromDate < b.fromDate; });
    return segments;
}

QList<StageBarSegment> StageSegmentBuilder::fallbackFromTable(const MonitoringTableModel &table) const
{
    QList<StageBarSegment> segments;
    for (const StageTransition &transition : table.stageTransitions) {
        const auto interval = table.stageIntervals.constFind(transition.id);
        // The planned interval goes before the transition's own end; with neither, the bar runs to
        // the table's last day, which is a date already and needs no shift.
        const QDate end = interval != table.stageIntervals.cend() ? areaDay(interval->end)
                          : transition.end                        ? areaDay(*transition.end)
                                                                  : table.toDate;
        segments.append({.stageId = transition.id,
                         .label = transition.name,
                         .fromDate = areaDay(transition.start),
                         .toDate = end,
                         .isOverdue = false});
    }
    return segments;
}
