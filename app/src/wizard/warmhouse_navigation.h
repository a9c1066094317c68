#pragma once

#include "common/models/growing_area_model.h"

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

// How a wizard step was opened: to edit one property of a stored growing area, or to
// create a new one.
enum class WarmhouseNavigation { fromInnerPage, registration };

// "WarmhouseNavigation." followed by the value's name.
QString warmhouseNavigationText(WarmhouseNavigation navigation);

// A draft that travels through the steps by reference: a step that writes into it is seen
// by its opener, which holds the same object.
using SharedDraft = std::shared_ptr<GrowingAreaDraftModel>;

Q_DECLARE_METATYPE(WarmhouseNavigation)
Q_DECLARE_METATYPE(SharedDraft)
Q_DECLARE_METATYPE(GrowingAreaModel)
Q_DECLARE_METATYPE(GrowingAreaDraftModel)

// The route arguments of the wizard's steps: "draft" and "navigationType" (missing: an edit
// from the inner page); the sizes step also takes a stored growing area.
struct WizardArguments {
    SharedDraft draft;                             // "draft" holding a draft
    std::optional<GrowingAreaModel> draftModel;   // "draft" holding a stored growing area
    std::optional<GrowingAreaModel> growingArea;  // "growingArea"
    WarmhouseNavigation navigationType = WarmhouseNavigation::fromInnerPage;

    static WizardArguments read(const QVariantMap &arguments);
    // The arguments of the navigator's current page (none without a navigator).
    static WizardArguments current();
    // The argument map that opens the next step.
    static QVariantMap of(const GrowingAreaDraftModel &draft, WarmhouseNavigation navigationType);
    static QVariantMap of(SharedDraft draft, WarmhouseNavigation navigationType);
};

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
