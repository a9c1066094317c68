#pragma once

#include "platform/services/app_wide_service.h"

#include <QCoroTask>

// The one answer type of every permission question the application asks.
enum class PermissionStatus { granted, denied, permanentlyDenied, restricted, limited };
enum class PermissionKind { location, locationWhenInUse, locationAlways };

class DesktopPermissions;

// The platform's permission statuses and requests.
class Permissions : public AppWideService<Permissions, DesktopPermissions> {
public:
    virtual ~Permissions();
    virtual QCoro::Task<PermissionStatus> status(PermissionKind kind) = 0;
    virtual QCoro::Task<PermissionStatus> request(PermissionKind kind) = 0;
};

// A desktop grants the location to applications without asking: every status is granted.
class DesktopPermissions final : public Permissions {
public:
    QCoro::Task<PermissionStatus> status(PermissionKind kind) override;
    QCoro::Task<PermissionStatus> request(PermissionKind kind) override;
};
