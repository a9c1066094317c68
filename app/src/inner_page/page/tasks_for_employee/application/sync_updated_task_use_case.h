#pragma once

struct TaskUpdateResult;

// Spreads one saved task to every open task screen: the saved task in place, the backend's
// copy (when it made one) at the top: an open task detail first, then an open day-task
// detail, the day list and the journal.
class SyncUpdatedTaskUseCase {
public:
    void call(const TaskUpdateResult &result) const;
};
