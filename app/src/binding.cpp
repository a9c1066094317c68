/*
 * Lists the controllers that are registered at the start and applies those registrations to a
 * registry. The list is built once, at the first call of registrations, and later calls share it.
 */
#include "binding.h"

#include "app/app_pages.h"
#include "common/application/direct_marketing_socket_controller.h"
#include "common/application/lifecycle_controller.h"
#include "common/models/device_kinds.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensors_routes.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "main_menu/application/deep_link_controller.h"
#include "tech_maps/application/additional_techmap_data_cache_controller.h"

namespace {

using Mode = ControllerRegistration::Mode;

} // namespace

const QList<ControllerRegistration> &Binding::registrations()
{
    // The order matters, since dependencies applies the entries from first to last: one that needs
    // another controller as soon as it is made has to stand below it. The two sensor entries leave
    // their mode to SensorsRoutes, and the two caches at the end use the permanent mode.
    static const QList<ControllerRegistration> list{
        ControllerRegistration::of<LifecycleController>(Mode::AtOnce),
        loginPageController(Mode::AtOnce),
        ControllerRegistration::of<DevicePermissionController>(Mode::AtOnce),
        mainMenuController(Mode::AtOnce),
        ControllerRegistration::of<DirectMarketingSocketController>(Mode::AtOnce),
        ControllerRegistration::of<DeepLinkController>(Mode::AtOnce),
        ControllerRegistration::of<InnerPageController>(Mode::AtOnce),
        SensorsRoutes::addSensorPageController(),
        SensorsRoutes::connectionWithDataPageController(),
        ControllerRegistration::of<AdditionalUserDataCacheController>(Mode::AtOncePermanent),
        ControllerRegistration::of<AdditionalTechmapDataCacheController>(Mode::AtOncePermanent),
    };
    return list;
}

void Binding::dependencies(ControllerRegistry &registry)
{
    for (const auto &registration : registrations())
        registration.apply(registry);
}
