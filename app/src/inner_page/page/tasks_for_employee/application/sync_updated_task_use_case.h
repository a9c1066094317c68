#pragma once

struct TaskUpdateResult;

// Spreads one saved task to every open task screen: the saved task in place, the backend's
// copy (when it made one) at the top: an open day-task detail and task detail first, then the day list,
// then the journal.
class SyncUpdatedTaskUseCase {
public:
    void call(const TaskUpdateResult &result) const;
};
