#pragma once

#include "common/models/section_model.h"
#include "common/models/stage_model.h"
#include "common/models/task_template_model.h"
#include "common/models/techmap_model.h"
#include "common/models/variety_model.h"
#include "common/utils/routes/wizard_arguments.h"

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>


// "/chooseStepTechMapPage", the editor of one technological map, opened by the map
// selection of the planting flow; the inner page's techmap tab hands the same map to the
// editor it embeds. "technology" and "substrate" travel along for the openers' sake and
// are not read.
struct ChooseStepArguments {
    QString techmapId;
    WarmhouseNavigation navigationType = WarmhouseNavigation::fromInnerPage;
    SectionNavigation sectionNavigation = SectionNavigation::create;
    GrowingAreaModel growingArea;
    VarietyModel variety;
    std::optional<SectionModel> section = std::nullopt;
    bool openSectionNameAfterStageSelection = false;
    bool backToMainMenuOnPop = false;

    QVariantMap toMap() const;
    // Absent unless the map id, both navigation values, the growing area and the variety
    // are there with their types.
    static std::optional<ChooseStepArguments> read(const QVariantMap &arguments);
};

// "/sectionNamePage": names the section that the chosen stage is planted in (or renames the
// bound one).
struct SectionNameArguments {
    WarmhouseNavigation navigationType = WarmhouseNavigation::fromInnerPage;
    SectionNavigation sectionNavigation = SectionNavigation::create;
    GrowingAreaModel growingArea;
    VarietyModel variety;
    StageModel stage;
    std::optional<SectionModel> section = std::nullopt;
    std::optional<QString> initialSectionName = std::nullopt;
    bool usePurpleSubmitButton = false;
    bool returnToInnerPageAfterUpdate = false;
    bool backToMainMenuOnPop = false;

    QVariantMap toMap() const;
};
