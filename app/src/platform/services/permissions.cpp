/*
 * Answers status and request questions alike with granted, whatever the kind, without suspending,
 * through the app-wide instance instantiated here.
 */
#include "platform/services/permissions.h"

#include "platform/services/app_wide_service_impl.h"

template class AppWideService<Permissions, DesktopPermissions>;

Permissions::~Permissions() = default;

QCoro::Task<PermissionStatus> DesktopPermissions::status(PermissionKind)
{
    co_return PermissionStatus::granted;
}

QCoro::Task<PermissionStatus> DesktopPermissions::request(PermissionKind)
{
    co_return PermissionStatus::granted;
}
