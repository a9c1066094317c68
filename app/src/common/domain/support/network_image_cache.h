#pragma once

#include "common/domain/support/image_cache.h"
#include "platform/async/shared_result.h"

#include <QCache>
#include <QHash>

#include <memory>

class QNetworkAccessManager;

// The application's one cache of network pictures: decoded images kept in memory up to a
// limit of bytes, the least recently used given up first. Requests for an address that is
// being fetched join that fetch. Only http and https addresses are fetched, without the
// backend's credentials (pictures may live on another host), and a body larger than the
// limit is not read to the end. A failed fetch is not remembered: the next request tries
// again. The end of the application object ends the fetches still running (each gives no
// picture) and the cache fetches nothing after it.
class NetworkImageCache final : public ImageCache {
public:
    static constexpr qint64 defaultByteLimit = 64ll * 1024 * 1024;

    explicit NetworkImageCache(qint64 byteLimit = defaultByteLimit);
    ~NetworkImageCache() override;

    QCoro::Task<QImage> image(QString address) override;
    QCoro::Task<> removeFile(QString address) override;

    qint64 byteLimit() const { return _limit; }
    qint64 bytesHeld() const { return _pictures.totalCost(); }
    bool holds(const QString &address) const { return _pictures.contains(address); }

    // What a picture costs the cache: its decoded size.
    static qint64 costOf(const QImage &image);

private:
    void abortFetches();
    QCoro::Task<QImage> fetchAndStore(QString address);
    QCoro::Task<QImage> fetch(QString address);

    qint64 _limit;
    QCache<QString, QImage> _pictures;
    QHash<QString, std::shared_ptr<SharedResult<QImage>>> _fetches;
    // Bumped by removeFile, so a fetch that was running then neither stores the old picture
    // nor serves later requests.
    QHash<QString, quint64> _generations;
    std::shared_ptr<bool> _alive;
    std::unique_ptr<QNetworkAccessManager> _network;
};
