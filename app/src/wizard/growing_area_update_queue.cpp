/*
 * Lets one update per id run at a time while others for that id wait on the idle signal; different
 * ids do not block each other.
 */
#include "wizard/growing_area_update_queue.h"

#include "common/domain/growing_areas/growing_areas_repository.h"
#include "wizard/growing_area_changes.h"

#include <QCoroSignal>

GrowingAreaUpdateQueue &GrowingAreaUpdateQueue::instance()
{
    static GrowingAreaUpdateQueue queue;
    return queue;
}

QCoro::Task<Result<GrowingAreaModel, GrowingAreaFailure>> GrowingAreaUpdateQueue::update(QString id, BodyBuilder body)
{
    // A loop, because idle fires for every id and may wake several waiters: if two wait for one
    // id, the first to resume marks it busy and the second waits again.
    while (_busy.contains(id))
        co_await qCoro(this, &GrowingAreaUpdateQueue::idle);
    _busy.insert(id);
    CreateGrowingAreaModel request = body(GrowingAreaChanges::instance().latest(id));
    const GrowingAreasRepository repository;
    QString requestId = id;
    auto result = co_await repository.updateGrowingArea(std::move(requestId), std::move(request));
    // Published before the id is freed, so the next waiter builds its body on this record.
    if (result.isSuccess())
        GrowingAreaChanges::instance().publishStored(result.value());
    _busy.remove(id);
    emit idle(id);
    co_return result;
}

GrowingAreaUpdateQueue::BodyBuilder GrowingAreaUpdateQueue::stepBody(
    GrowingAreaDraftModel draft, std::function<void(GrowingAreaDraftModel &, const GrowingAreaDraftModel &)> apply)
{
    // Owns its copies, so it can run after the step that made it is gone.
    return [draft = std::move(draft), apply = std::move(apply)](const std::optional<GrowingAreaDraftModel> &latest) {
        GrowingAreaDraftModel base = latest.value_or(draft);
        apply(base, draft);
        return base.toCreateModel();
    };
}
