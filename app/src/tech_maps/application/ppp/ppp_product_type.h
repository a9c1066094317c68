#pragma once

#include <QList>
#include <QString>

#include <optional>

// The type of a plant-protection product; the order of the values is the order of every
// picker.
enum class PppProductTypeId {
    insecticides,
    acaricides,
    nematicides,
    rodenticides,
    molluscicides,
    repellents,
    pheromones,
    fungicides,
    bactericides,
    virocides,
    herbicides,
    algicides,
    desiccants,
    defoliants,
    growthRegulators,
    germinationInhibitors,
    attractants,
    avicides,
    microbiologicalPesticides,
};

struct PppProductType {
    // All 19, in picker order.
    static const QList<PppProductTypeId> &all();
    // "ppp_type_" and the snake-case name: "ppp_type_growth_regulators".
    static QString titleKey(PppProductTypeId id);
    // The translated title.
    static QString title(PppProductTypeId id);
    // "PppProductTypeId." and the value's name.
    static QString idText(PppProductTypeId id);
    // The position in picker order.
    static int indexOf(std::optional<PppProductTypeId> id);
};
