#pragma once

#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/models/variety_model.h"
#include "common/utils/routes/wizard_arguments.h"

#include <QVariantMap>

#include <optional>

// The one argument map the planting pages hand on to one another ("/chooseTechnology",
// "/searchCrops", "/selectTechMapPage", then the map editor): each page reads the keys it
// needs and writes every key it knows to the next page, so nothing an opener gave is lost.
struct CropFlowArguments {
    WarmhouseNavigation navigationType = WarmhouseNavigation::registration;
    SectionNavigation sectionNavigation = SectionNavigation::create;
    std::optional<GrowingAreaModel> growingArea;
    std::optional<SectionModel> section;
    std::optional<VarietyModel> variety;
    std::optional<Technology> technology;
    std::optional<Substrate> substrate;
    bool backToMainMenuOnPop = false;
    bool openSectionNameAfterStageSelection = false;

    // Absent (and logged) without both navigation values, or without the growing area or
    // the variety when `needGrowingArea` / `needVariety` ask for them.
    static std::optional<CropFlowArguments> read(const QVariantMap &arguments, const char *reader, bool needGrowingArea,
                                                 bool needVariety);
    // Every key that holds a value; technology and substrate only when chosen.
    QVariantMap toMap() const;
};
