/*
 * Explicitly instantiates the service template for KitConnection and defines its destructor.
 */
#include "common/widgets/services/kit_connection.h"

#include "platform/services/app_wide_service_impl.h"

template class AppWideService<KitConnection, AlwaysOnlineKitConnection>;

KitConnection::~KitConnection() = default;
