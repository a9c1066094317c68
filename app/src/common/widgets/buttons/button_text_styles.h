#pragma once

#include "common/styles/text_style.h"

// The label styles of the kit's buttons.
namespace ButtonTextStyles {
TextStyle labelOnDark();        // white 16 light
TextStyle inactiveLabel();      // grey 16 light
TextStyle labelOnLight();       // black 16 light
TextStyle purpleLabel();        // purple 16 regular
TextStyle smallLabel();         // white 14 light
TextStyle smallInactiveLabel(); // grey 14 light
TextStyle additionalText();     // white 10 light, the second line of a two-line button
} // namespace ButtonTextStyles
