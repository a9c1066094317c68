/*
 * Builds the text styles of button labels from the kit's colours, a new value on each call.
 */
#include "common/widgets/buttons/button_text_styles.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"

using KitText::style;

namespace ButtonTextStyles {
// This style and the next two differ only in colour, so a label can switch between them without
// changing its measurements.
TextStyle labelOnDark() { return style(KitColors::white, 16, 300, 1.2); }
TextStyle inactiveLabel() { return style(KitColors::secondaryText, 16, 300, 1.2); }
TextStyle labelOnLight() { return style(KitColors::black, 16, 300, 1.2); }
TextStyle purpleLabel() { return style(KitColors::purple, 16, 400, std::nullopt); }
TextStyle smallLabel() { return style(KitColors::white, 14, 300, std::nullopt); }
TextStyle smallInactiveLabel() { return style(KitColors::secondaryText, 14, 300, std::nullopt); }
TextStyle additionalText() { return style(KitColors::white, 10, 300, std::nullopt); }
} // namespace ButtonTextStyles
