#pragma once

#include "common/models/permission_status.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "platform/services/app_wide_service.h"

#include <QCoroTask>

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

// Before picking photos: granted at once, without asking the platform.
class PhotoPermission {
public:
    PhotoPermission() = delete;
    static QCoro::Task<PermissionStatus> photoPermission();
};

// Before using the location: true when a location permission is granted (after asking
// once when one is only denied); otherwise the notice opens and the answer is false.
class LocationPermission {
public:
    LocationPermission() = delete;
    static QCoro::Task<bool> handleLocationPermission(bool isDayNightSettings = false);
    // Opens the notice (not awaited) with the day/night or the control-unit description.
    static void showPopUp(bool isDayNightSettings);
};

// "Allow access to geolocation", with one black button that closes it.
class NoLocationPermissionDialog : public OneButtonCustomDialogWithBlackButton {
    Q_OBJECT
public:
    explicit NoLocationPermissionDialog(const QString &description, QWidget *parent = nullptr);
};
