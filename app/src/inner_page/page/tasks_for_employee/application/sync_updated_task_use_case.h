#pragma once

struct TaskUpdateResult;

// Spreads one saved task to every open task screen: the saved task in place, the backend's
// copy (when it made one) at the top. The detail and day-task screens take their turn before
// the journal once they exist.
class SyncUpdatedTaskUseCase {
public:
    void call(const TaskUpdateResult &result) const;
};
