/*
 * Describes five sensor pages to the navigation: each page has one function that returns the spec
 * building its widget and one that returns the registration of its controller. Four specs come
 * from pageOn, which pairs a widget class with a controller class; the sensors page has its own
 * builder, because its widget takes more than its own controller. Nothing is stored between calls,
 * so each call returns a fresh value.
 */
#include "inner_page/page/sensors_in_warmhouse/sensors_routes.h"

#include "analytics/analytics_events.h"
#include "common/models/device_kinds.h"
#include "common/models/indicator.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/pop_ups/support/sensor_issue_description.h"
#include "common/pop_ups/support/support_titles.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/leave_unopened.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/item_row.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/loaders/loading_boxes.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/sensor_issues/sensor_issue_data.h"
#include "common/widgets/sensor_issues/sensor_issue_label.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/span_paragraph.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/input_field.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/connection_sensor_with_data_page.h"
#include "inner_page/page/sensors_in_warmhouse/connection_with_data_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_container.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_pieces.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide_page.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensors_layout.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/indicators/indicator_cards.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QVBoxLayout>

namespace SensorsRoutes {

using Mode = ControllerRegistration::Mode;

// The template pair must match the page's constructor: AddSensorPage takes an
// AddSensorPageController by reference. The same rule holds for each pageOn call below.
PageSpec addSensorPage()
{
    return pageOn<AddSensorPage, AddSensorPageController>("AddSensorPage");
}

PageSpec connectionPage()
{
    return pageOn<ConnectionSensorWithDataPage, ConnectionWithDataPageController>("ConnectionSensorWithDataPage");
}

// Written by hand because SensorsLayout takes two further controllers besides its own, and either
// of them may be absent. The lookups sit inside the lambda, so they run when the widget is built
// and not when the spec is made.
PageSpec sensorsPage()
{
    return {QStringLiteral("SensorsLayout"), [](ControllerRegistry &registry) -> QWidget * {
                // Two registries are in play: the one passed in supplies the page's own
                // controller, while the application-wide one supplies the controllers of the inner
                // page around it.
                ControllerRegistry &app = ControllerRegistry::instance();
                // Asking isRegistered first turns an absent controller into a null pointer, which
                // SensorsLayout accepts. It keeps both controllers in QPointers, so one deleted
                // later reads as null too.
                auto *inner = app.isRegistered<InnerGrowingAreaPageController>() ? app.find<InnerGrowingAreaPageController>()
                                                                                  : nullptr;
                auto *tabs = app.isRegistered<InnerPageController>() ? app.find<InnerPageController>() : nullptr;
                // Unlike the two above, this controller is dereferenced unchecked, so it must be
                // obtainable from the passed registry before the page is built. The widget is
                // created without a parent; whoever runs the builder has to place it.
                return new SensorsLayout(*registry.find<SensorPageController>(), inner, tabs);
            }};
}

PageSpec sensorSettingsPage()
{
    return pageOn<SensorSettingsPage, SensorSettingsPageController>("SensorSettingsPage");
}

PageSpec sensorProblemsGuidePage()
{
    return pageOn<SensorProblemsGuidePage, SensorProblemsGuidePageController>("SensorProblemsGuidePage");
}

// This registration and the connection page's use Mode::AtOnce, whereas the other three are Lazy.
// The mode belongs to the controller alone; the page spec does not repeat it.
ControllerRegistration addSensorPageController()
{
    return ControllerRegistration::of<AddSensorPageController>(Mode::AtOnce);
}

ControllerRegistration connectionWithDataPageController()
{
    return ControllerRegistration::of<ConnectionWithDataPageController>(Mode::AtOnce);
}

// The controller type here has to be the one sensorsPage() looks up by type, or its find call has
// nothing to return.
ControllerRegistration sensorPageController()
{
    return ControllerRegistration::of<SensorPageController>(Mode::Lazy);
}

ControllerRegistration sensorSettingsPageController()
{
    return ControllerRegistration::of<SensorSettingsPageController>(Mode::Lazy);
}

ControllerRegistration sensorProblemsGuidePageController()
{
    return ControllerRegistration::of<SensorProblemsGuidePageController>(Mode::Lazy);
}

} // namespace SensorsRoutes
