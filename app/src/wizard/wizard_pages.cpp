/*
 * Ties the page of each wizard step to the controller type it works on, with one pageOn
 * instantiation per route. The page and controller headers are included here, so code that uses
 * the specs through wizard_pages.h does not depend on them. The string given to pageOn repeats the
 * page's class name, and the compiler does not check it, so renaming a class leaves the string as
 * it was.
 */
#include "wizard/wizard_pages.h"

#include "platform/navigation/page_on.h"
#include "wizard/co2_generator_controller.h"
#include "wizard/pages/co2_generator_page.h"
#include "wizard/pages/filling_size_of_radavivuvu_page.h"
#include "wizard/pages/shelving_page.h"
#include "wizard/pages/subtype_of_warmhouse_page.h"
#include "wizard/pages/type_of_warmhouse_page.h"
#include "wizard/pages/warmhouse_location_page.h"
#include "wizard/pages/warmhouse_name_page.h"
#include "wizard/pages/water_container_page.h"
#include "wizard/shelving_controller.h"
#include "wizard/size_fill_controller.h"
#include "wizard/subtype_of_warmhouse_controller.h"
#include "wizard/type_of_warmhouse_controller.h"
#include "wizard/warmhouse_location_controller.h"
#include "wizard/warmhouse_name_controller.h"
#include "wizard/water_container_controller.h"

PageSpec warmhouseNamePageSpec()
{
    return pageOn<WarmhouseNamePage, WarmhouseNameController>("WarmhouseNamePage");
}

PageSpec warmhouseLocationPageSpec()
{
    return pageOn<WarmhouseLocationPage, WarmhouseLocationController>("WarmhouseLocationPage");
}

PageSpec fillingSizePageSpec()
{
    // This step also passes a tag, taken from the controller's own constant so that the text is
    // not repeated here.
    return pageOn<FillingSizeOfRadavivuvuPage, SizeFillController>("FillingSizeOfRadavivuvuPage",
                                                                 QString::fromLatin1(SizeFillController::routeTag));
}

PageSpec typeOfWarmhousePageSpec()
{
    return pageOn<TypeOfWarmhousePage, TypeOfWarmhouseController>("TypeOfWarmhousePage");
}

PageSpec subtypeOfWarmhousePageSpec()
{
    return pageOn<SubtypeOfWarmhousePage, SubtypeOfWarmhouseController>("SubtypeOfWarmhousePage");
}

PageSpec shelvingPageSpec()
{
    return pageOn<ShelvingPage, ShelvingController>("ShelvingPage");
}

PageSpec waterContainerPageSpec()
{
    return pageOn<WaterContainerPage, WaterContainerController>("WaterContainerPage");
}

PageSpec co2GeneratorPageSpec()
{
    return pageOn<CO2GeneratorPage, CO2GeneratorController>("CO2GeneratorPage");
}
