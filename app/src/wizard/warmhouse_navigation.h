#pragma once

#include "common/utils/routes/wizard_arguments.h"

#include <QString>

// Closes pages until the named route is on top. When it is not on the stack at all, only
// the current page closes: closing "until" a missing route would close every page.
void closeRoutesUntil(const QString &routeName);

// A draft change of one field, for GrowingAreaDraftModel::copyWith.
template<auto Member, typename Value>
GrowingAreaDraftModel::Changes draftChange(Value value)
{
    GrowingAreaDraftModel::Changes changes;
    changes.*Member = std::move(value);
    return changes;
}
