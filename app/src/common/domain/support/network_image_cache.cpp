#include "common/domain/support/network_image_cache.h"

#include "platform/http/reply_body_limit.h"
#include "platform/services/application_end.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

namespace {

constexpr int transferTimeoutMs = 30'000;

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

NetworkImageCache::NetworkImageCache(qint64 byteLimit)
    : _limit(byteLimit)
    , _pictures(byteLimit)
    , _alive(std::make_shared<bool>(true))
    , _network(std::make_unique<QNetworkAccessManager>())
{
    // A redirect may not lead from https to plain http.
    _network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // The app-wide cache is held by a static: its fetches end with the application object,
    // as the HTTP clients' do, and later ones fail at once.
    ApplicationEnd::closeAtEnd(this, [this] {
        abortFetches();
        _network.reset();
    });
}

NetworkImageCache::~NetworkImageCache()
{
    ApplicationEnd::forget(this);
    *_alive = false;
    // Aborting ends every fetch now; their coroutines see that the cache is gone.
    abortFetches();
}

void NetworkImageCache::abortFetches()
{
    if (!_network)
        return;
    const auto replies = _network->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        reply->abort();
}

qint64 NetworkImageCache::costOf(const QImage &image)
{
    return std::max<qint64>(1, image.sizeInBytes());
}

QCoro::Task<QImage> NetworkImageCache::image(QString address)
{
    if (const QImage *held = _pictures.object(address))
        co_return QImage(*held);
    if (!isWebAddress(QUrl(address)))
        co_return QImage();
    auto &slot = _fetches[address];
    if (!slot)
        slot = std::make_shared<SharedResult<QImage>>();
    const std::shared_ptr<SharedResult<QImage>> shared = slot;
    auto operation = [this, address] { return fetchAndStore(address); };
    QImage picture = co_await shared->run(std::move(operation));
    co_return picture;
}

QCoro::Task<QImage> NetworkImageCache::fetchAndStore(QString address)
{
    const std::shared_ptr<bool> alive = _alive;
    const quint64 generation = _generations.value(address);
    QImage picture = co_await fetch(address);
    if (!*alive)
        co_return QImage();
    if (_generations.value(address) != generation)
        co_return picture; // removed meanwhile: a newer fetch may be running
    _fetches.remove(address);
    if (!picture.isNull())
        _pictures.insert(address, new QImage(picture), costOf(picture)); // too large: not kept
    co_return picture;
}

QCoro::Task<QImage> NetworkImageCache::fetch(QString address)
{
    const std::shared_ptr<bool> alive = _alive;
    if (!_network)
        co_return QImage(); // closed with the application
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply *reply = _network->get(request);
    // A picture larger than the whole cache would not be kept anyway.
    ReplyBodyLimit::watch(reply, _limit, [] {});
    co_await reply;
    if (!*alive)
        co_return QImage(); // the reply went with the cache
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299
        || !ReplyBodyLimit::bodyFits(*reply, _limit))
        co_return QImage();
    co_return QImage::fromData(reply->readAll());
}

QCoro::Task<> NetworkImageCache::removeFile(QString address)
{
    _pictures.remove(address);
    _fetches.remove(address);
    ++_generations[address];
    co_return;
}
