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

// Whether the crop planting flow adds a new section or changes one.
enum class SectionNavigation { create, update };

// A draft that travels through the steps by reference: a step that writes into it is seen
// by its opener, which holds the same object.
using SharedDraft = std::shared_ptr<GrowingAreaDraftModel>;

Q_DECLARE_METATYPE(WarmhouseNavigation)
Q_DECLARE_METATYPE(SectionNavigation)
Q_DECLARE_METATYPE(SharedDraft)

// The route arguments of the wizard's steps ("/warmhouseName", "/warmhouseLocation",
// "/fillSizes" and the equipment steps): "draft" and "navigationType" (missing: an edit from
// the inner page); the sizes step also takes a stored growing area. Every opener writes them
// with of() and every step reads them with read().
struct WizardArguments {
    static inline const QString draftKey = QStringLiteral("draft");
    static inline const QString navigationTypeKey = QStringLiteral("navigationType");
    static inline const QString growingAreaKey = QStringLiteral("growingArea");

    SharedDraft draft;                             // "draft" holding a draft
    std::optional<GrowingAreaModel> draftModel;   // "draft" holding a stored growing area
    std::optional<GrowingAreaModel> growingArea;  // "growingArea"
    WarmhouseNavigation navigationType = WarmhouseNavigation::fromInnerPage;

    // A value of the wrong type is logged as the opener's fault and read as missing.
    static WizardArguments read(const QVariantMap &arguments);
    // The arguments of the navigator's current page (none without a navigator).
    static WizardArguments current();
    // The argument map that opens a step.
    static QVariantMap of(const GrowingAreaDraftModel &draft, WarmhouseNavigation navigationType);
    static QVariantMap of(SharedDraft draft, WarmhouseNavigation navigationType);
};

// "/dayNightPage" opened by the location step to create the growing area from the draft.
struct DayNightArguments {
    SharedDraft draft = {};
    WarmhouseNavigation navigationType = WarmhouseNavigation::registration;
    SectionNavigation sectionNavigation = SectionNavigation::create;
    bool createGrowingAreaMode = true;

    QVariantMap toMap() const;
    static DayNightArguments read(const QVariantMap &arguments);
};

// "/searchCrops", the crop search, opened at the end of the creation path with the stored
// growing area.
struct CropSearchArguments {
    GrowingAreaModel growingArea;
    WarmhouseNavigation navigationType = WarmhouseNavigation::registration;
    SectionNavigation sectionNavigation = SectionNavigation::create;

    QVariantMap toMap() const;
    // Absent without the growing area.
    static std::optional<CropSearchArguments> read(const QVariantMap &arguments);
};
