#pragma once

struct TaskUpdateResult;

// Spreads one saved task to every open task screen: the saved task in place, the backend's
// copy (when it made one) at the top: the day list first, then the journal. The detail
// screen takes its turn before them once it exists.
class SyncUpdatedTaskUseCase {
public:
    void call(const TaskUpdateResult &result) const;
};
