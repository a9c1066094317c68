/*
 * Produces underlined text spans that open the support chat when tapped. They are values for a
 * paragraph to draw, not widgets, and their text is translated when build is called.
 */
#include "common/pop_ups/support/write_to_us.h"

#include "common/pop_ups/support/link_openers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

namespace {

void openSupport()
{
    launch(WhatsAppLink::openWhatsApp(), QStringLiteral("open the support chat"));
}

} // namespace

InlineTextSpan WriteToUs::build(std::optional<TextStyle> linkStyle)
{
    // A given linkStyle replaces the default entirely; the two are not merged.
    return {.text = translate(QStringLiteral("read_guide_description_link")),
            .style = linkStyle.value_or(KitText::style(KitColors::purple, 14, 300, 1.5)),
            .underline = true,
            .onTap = openSupport};
}

InlineTextSpan WriteToUsUpper::build()
{
    return {.text = translate(QStringLiteral("write_to_us_upper")),
            .style = KitText::style(KitColors::purple, 14, 300),
            .underline = true,
            .onTap = openSupport};
}
