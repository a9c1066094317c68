/*
 * Provides the fallback for the no-access pop-up, which writes a debug line and shows the user
 * nothing.
 */
#include "common/domain/support/no_access_popup.h"

#include "common/domain/support/domain_log.h"
#include "platform/services/app_wide_service_impl.h"

template class AppWideService<NoAccessPopup, LoggingNoAccessPopup>;

NoAccessPopup::~NoAccessPopup() = default;

void LoggingNoAccessPopup::showNoAccessForThisRole()
{
    qCDebug(lcAuth) << "No-access pop-up requested; no pop-up is installed";
}
