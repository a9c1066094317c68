#pragma once

#include "common/domain/tasks/task_failure.h"
#include "common/models/task_model.h"
#include "platform/async/retry.h"
#include "platform/async/save_lane.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The ticks of the day rows go by one save lane per task, kept by the journal (by the day list
// itself while no journal is registered), so that a tick taken back while the tick is on its
// way is sent once the tick is answered, also when the day list or the journal has closed
// meanwhile. One request of a task at a time: each reply holds every tick stored before it,
// so a later reply never brings back an earlier state of another deadline.

// One tick: the deadline as the list held it before (its backend text names it in the
// request) and the closing time the row shows (none: opened again). A postponement of the
// deadline goes by the same lane, as it writes the same schedule entry: `moveTo` holds where
// it goes, and the lists show it once it is stored.
struct DayTaskTick {
    TaskDeadline deadline;
    std::optional<DateTime> closedAt;
    std::optional<TaskRescheduleBody> moveTo = std::nullopt;
};

// What the backend last confirmed of the task while its ticks are on their way.
struct DayTaskTickLine {
    Task confirmed;
};

// The ticks one send makes, one per deadline, in the order made.
struct DayTaskTickEdit {
    QList<DayTaskTick> ticks;
    std::shared_ptr<DayTaskTickLine> line;
};

struct DayTaskTickReply {
    // The task as the last tick the backend took returned it.
    std::optional<Task> stored;
    // The first tick the backend did not take; the ticks after it were not sent.
    std::optional<TaskFailure> failure;
};

using DayTaskTickLane = SaveLane<DayTaskTickEdit, DayTaskTickReply>;

namespace DayTaskTicks {

QString laneKey(const QString &taskId);
std::shared_ptr<DayTaskTickLane> makeLane(QString taskId, RetryOptions retryOptions);
// The task's lane for a tick made outside the day list: the open day list's, else the
// registered journal's, else one of its own (it lives while it sends).
std::shared_ptr<DayTaskTickLane> sharedLane(const QString &taskId, RetryOptions retryOptions);

// The edit that takes `tick` to the lane (`before`: the task as listed before the tick), or
// none when the request in flight already makes what the tick asks and nothing else waits.
std::optional<DayTaskTickEdit> editFor(const DayTaskTickLane &lane, const Task &before, const DayTaskTick &tick);

// `task` with the deadlines of `ticks` at their closing times and its own closing time following.
Task withTicks(Task task, const QList<DayTaskTick> &ticks);

// A reply that must be told: the backend did not take a tick (a call-off says nothing).
bool isRefusal(const DayTaskTickReply &reply);

} // namespace DayTaskTicks
