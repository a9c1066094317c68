#pragma once

#include "common/models/variety_model.h"
#include "crop/application/crop_flow_arguments.h"
#include "platform/controllers/controller.h"

#include <QList>
#include <QProperty>
#include <QVariantMap>

#include <optional>

// The page "/chooseTechnology": how the crop is grown (soil, low-volume on a substrate,
// hydroponics) and on which soil or substrate, before the variety search.
class CultivationTechnologyPageController : public Controller {
    Q_OBJECT
public:
    explicit CultivationTechnologyPageController(std::optional<QVariantMap> arguments = std::nullopt);

    QProperty<std::optional<Technology>> selectedTechnology;
    QProperty<std::optional<Substrate>> selectedSubstrate;
    QProperty<bool> isButtonEnabled{false};

    bool hasArguments() const { return _arguments.has_value(); }
    // The soils or substrates the current technology offers, in the order they are listed.
    QList<Substrate> availableSubstrates() const;
    static QList<Substrate> substratesOf(std::optional<Technology> technology);

    // A different technology clears the substrate; the same one keeps it.
    void setSelectedTechnology(Technology technology);
    void setSubstrate(Substrate substrate);
    // Next: hydroponics, or a technology with its substrate.
    void checkEnableButton();
    // The wheel's start row: the chosen substrate's, else the first.
    int wheelStartRow() const;
    // "/searchCrops" with the flow's arguments, the technology and the substrate.
    void moveToSearchKindPage();
    void back();

protected:
    void onInit() override;

private:
    std::optional<QVariantMap> _ctorArguments;
    std::optional<CropFlowArguments> _arguments;
};
