/*
 * Manages a set of save lanes by key; letting go of the set flushes each lane first.
 */
#include "platform/async/save_lane.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSaveLane, "zelvane.save_lane")

SaveLaneBase::~SaveLaneBase() = default;

void SaveLaneBase::reportDropped(const QString &what)
{
    qCWarning(lcSaveLane).noquote() << "an edit was never sent:" << what;
}

SaveLanes::SaveLanes() = default;

SaveLanes::~SaveLanes()
{
    flushAll();
}

void SaveLanes::rename(const QString &from, const QString &to)
{
    auto node = _lanes.extract(from);
    if (node.empty())
        return;
    // Rekeys the extracted node, so the same lane object carries on; a lane already under the new
    // key is replaced.
    node.key() = to;
    _lanes.insert_or_assign(to, std::move(node.mapped()));
}

void SaveLanes::flushAll()
{
    // Each lane that sends holds itself until its last reply.
    const auto lanes = std::exchange(_lanes, {});
    // Walks the detached map, so a lane added during a flush cannot disturb the loop.
    for (const auto &[key, lane] : lanes)
        lane->flush();
}

bool SaveLanes::isBusy() const
{
    for (const auto &[key, lane] : _lanes)
        if (lane->isBusy())
            return true;
    return false;
}
