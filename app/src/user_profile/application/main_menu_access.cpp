/*
 * Instantiates the service template for this interface and its fallback, whose page opening
 * finishes at once without navigating.
 */
#include "user_profile/application/main_menu_access.h"

#include "platform/services/app_wide_service_impl.h"

template class AppWideService<MainMenuAccess, NoMainMenuAccess>;

MainMenuAccess::~MainMenuAccess() = default;

QCoro::Task<> NoMainMenuAccess::goToInnerGrowingAreaPage(QString growingAreaId, std::optional<QString> sectionId)
{
    Q_UNUSED(growingAreaId);
    Q_UNUSED(sectionId);
    co_return;
}
