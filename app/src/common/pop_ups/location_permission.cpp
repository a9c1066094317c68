/*
 * Decides whether location may be used, asking the user at most once per call, and opens an
 * explaining dialog when the answer is no. The statuses of three location kinds are gathered first
 * and then judged together. The photo check at the top is separate and answers granted without
 * asking anything.
 */
#include "common/pop_ups/location_permission.h"

#include "common/pop_ups/shows/show_kit_dialog.h"
#include "platform/translations/translations.h"

#include <algorithm>
#include <array>

QCoro::Task<PermissionStatus> PhotoPermission::photoPermission()
{
    co_return PermissionStatus::granted;
}

QCoro::Task<bool> LocationPermission::handleLocationPermission(bool isDayNightSettings)
{
    constexpr std::array kinds{PermissionKind::location, PermissionKind::locationWhenInUse,
                               PermissionKind::locationAlways};
    Permissions &permissions = Permissions::instance();
    std::array<PermissionStatus, 3> statuses{};
    for (size_t i = 0; i < kinds.size(); ++i) {
        const PermissionKind kind = kinds[i];
        statuses[i] = co_await permissions.status(kind);
    }
    const auto any = [&](PermissionStatus wanted) {
        return std::find(statuses.begin(), statuses.end(), wanted) != statuses.end();
    };
    // One granted kind is enough, whatever the others say: denied, granted, denied returns true
    // with no request.
    if (any(PermissionStatus::granted))
        co_return true;
    // Only a denied status leads to a request. If no kind is granted or denied, the dialog comes
    // up at once.
    if (any(PermissionStatus::denied)) {
        const PermissionKind kind = PermissionKind::location;
        // Any answer but granted falls through to the dialog.
        if (const PermissionStatus answer = co_await permissions.request(kind); answer == PermissionStatus::granted)
            co_return true;
    }
    showPopUp(isDayNightSettings);
    co_return false;
}

void LocationPermission::showPopUp(bool isDayNightSettings)
{
    // Only the description depends on the caller; the header and button texts are the same in both
    // cases.
    const QString key = isDayNightSettings ? QStringLiteral("no_location_day_night")
                                           : QStringLiteral("no_location_permission_description");
    showKitDialog([key] { return new NoLocationPermissionDialog(translate(key)); });
}

NoLocationPermissionDialog::NoLocationPermissionDialog(const QString &description, QWidget *parent)
    : OneButtonCustomDialogWithBlackButton({.onPressed = [] { DialogFrame::closeTopmostRoute(); },
                                            .buttonLabel = translate(QStringLiteral("no_location_permission_button"))},
                                           translate(QStringLiteral("no_location_permission_header")), description,
                                           parent)
{
}
