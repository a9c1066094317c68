#include "app/kit_services.h"

#include "common/connectivity/network_status_getter.h"
#include "common/domain/support/image_cache.h"
#include "common/widgets/services/kit_connection.h"
#include "common/widgets/services/kit_pictures.h"

#include <memory>

namespace {

// The pictures of the installed image cache, looked up at each call, so a cache installed
// later serves too.
class CachedKitPictures final : public KitPictures {
public:
    QCoro::Task<QImage> picture(QString address) override
    {
        co_return co_await ImageCache::instance().image(std::move(address));
    }
};

class NetworkKitConnection final : public KitConnection {
public:
    bool isOffline() const override
    {
        return NetworkStatusGetter::connectionMode().value() == AppConnectionMode::offline;
    }
};

} // namespace

void installKitServices()
{
    KitPictures::install(std::make_unique<CachedKitPictures>());
    KitConnection::install(std::make_unique<NetworkKitConnection>());
}
