#pragma once

#include "platform/services/app_wide_service.h"

class AlwaysOnlineKitConnection;

// What the kit's offline marks (the title's dot, "Offline mode") show. The kit does not
// watch the network itself: the application installs the source at start; without one the
// kit shows itself online.
class KitConnection : public AppWideService<KitConnection, AlwaysOnlineKitConnection> {
public:
    virtual ~KitConnection();

    // Read inside a view's render (Effect): an implementation reads bindable properties, so
    // the view follows every change.
    virtual bool isOffline() const = 0;
};

class AlwaysOnlineKitConnection final : public KitConnection {
public:
    bool isOffline() const override { return false; }
};
