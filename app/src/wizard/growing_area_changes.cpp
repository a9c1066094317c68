/*
 * Holds the newest known record per growing area id and announces stored and created ones through
 * signals.
 */
#include "wizard/growing_area_changes.h"

GrowingAreaChanges &GrowingAreaChanges::instance()
{
    static GrowingAreaChanges changes;
    return changes;
}

std::optional<GrowingAreaDraftModel> GrowingAreaChanges::latest(const QString &id) const
{
    const auto found = _latest.constFind(id);
    if (found == _latest.constEnd())
        return std::nullopt;
    return *found;
}

void GrowingAreaChanges::remember(const GrowingAreaModel &model)
{
    if (!model.id.isEmpty())
        _latest.insert(model.id, GrowingAreaDraftModel::fromModel(model));
}

void GrowingAreaChanges::rememberIfUnknown(const GrowingAreaDraftModel &draft)
{
    // A route's draft may be older than a stored reply, so it never replaces a known record.
    if (draft.id && !draft.id->isEmpty() && !_latest.contains(*draft.id))
        _latest.insert(*draft.id, draft);
}

void GrowingAreaChanges::publishStored(const GrowingAreaModel &model)
{
    // Remembered first, so a directly connected slot that calls latest already gets this record.
    remember(model);
    emit stored(model);
}

void GrowingAreaChanges::publishCreated(const GrowingAreaModel &model)
{
    remember(model);
    emit created(model);
}

void GrowingAreaChanges::clear()
{
    _latest.clear();
}
