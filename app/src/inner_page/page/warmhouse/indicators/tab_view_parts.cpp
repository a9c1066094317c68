/*
 * Builds widgets that several views of the tab share and ties their buttons to the controller's
 * navigation. The callbacks hold the controller through a QPointer, so a press after the
 * controller is gone does nothing.
 */
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"

#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/window_ground.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/pop_ups/indicator_sheets.h"

#include <QPointer>
#include <QVBoxLayout>

namespace TabViewParts {

QWidget *subPageAppBar(InnerGrowingAreaPageController &controller, std::function<void()> onSettings)
{
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    // Unlike the back callback, onSettings is passed on without a guard, so whatever it captures
    // must stay valid as long as the button can be pressed.
    auto *settings = new IconBoxButton(std::move(onSettings),
                                       KitIcon{QStringLiteral(":/assets/icons/gear.svg"), KitColors::black},
                                       IconBoxButton::Box{.size = 34, .border = KitColors::border, .radius = 8, .innerSpace = 8},
                                       nullptr);
    return new CustomAppBar(
        [owner] {
            if (owner)
                owner->navigation().backNavigation();
        },
        {settings});
}

void paintPageGround(QWidget *page)
{
    KitLayout::fillGround(page, KitColors::page);
}

QWidget *indicatorInfoButton(InnerGrowingAreaPageController &controller, const QString &code, double size,
                             const QColor &tint, QWidget *parent)
{
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    // The inner space grows with the button: a size of 24 gives 4.
    return new IconBoxButton(
        [owner, code] {
            if (!owner)
                return;
            // Only this code needs the controller, for its own sheet; the other codes go to a free
            // function that takes the code alone, though the guard above stops both paths.
            if (code == u"vpd")
                owner->navigation().openVpdInfoBottomSheet();
            else
                showIndicatorInformation(code);
        },
        KitIcon{QStringLiteral(":/assets/images/inner_warmhouse_page/grey_info_icon.svg"), tint},
        IconBoxButton::Box{.size = size, .innerSpace = size / 6}, parent);
}

} // namespace TabViewParts
