#pragma once

#include "tech_maps/application/ppp/ppp_product_type.h"

#include <QList>
#include <QString>

#include <optional>

// One plant-protection treatment of a stage. The editor keeps them in memory only; the
// treatment pages fill in and read the fields.
struct PppTreatment {
    QString id;
    QString harmfulObject;
    std::optional<PppProductTypeId> productType;
    QString product;
    QString activeIngredient;
    QString additionalNotes;
    std::optional<int> waitingDays;   // 1..90
    std::optional<int> entryInterval; // 1..15

    friend bool operator==(const PppTreatment &, const PppTreatment &) = default;
};

using PppTreatments = QList<PppTreatment>;
