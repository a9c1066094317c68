#pragma once

#include "common/models/growing_area_model.h"

#include <QString>

#include <optional>

// The coordinates field's text: "latitude, longitude", each with six decimals.
class LocationText {
public:
    LocationText() = delete;

    static QString format(const GrowingAreaLocation &location);

    struct Parsed {
        std::optional<GrowingAreaLocation> location;
        // Two numbers were read but lie outside -90..90 / -180..180.
        bool outOfRange = false;
    };
    // Two decimal numbers separated by one comma, each trimmed; anything else, and points
    // off the globe, give no location.
    static Parsed parse(const QString &text);
};
