/*
 * Checks how map tiles are addressed, fetched, retried and cached, from the projection arithmetic
 * up to the map widget. The tests run against a local fake HTTP server, whose addresses reach the
 * provider through environment variables set before each test. Retry pauses pass on a manual clock
 * installed for the application, while requests and replies need the real event loop. A test
 * therefore first waits for an event, such as a request reaching the server, and then acts.
 */
#include "async_test.h"
#include "fake_backend.h"
#include "temp_app_dir.h"
#include "widget_helpers.h"

#include "map/retrying_tile_client.h"
#include "map/slippy_map_widget.h"
#include "map/tile_consts.h"
#include "map/tile_provider.h"
#include "map/web_mercator.h"
#include "platform/async/manual_clock.h"
#include "platform/http/http_client.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

QByteArray pngTile(QColor colour)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

FakeReply tileReply()
{
    return FakeReply::raw(200, pngTile(Qt::darkGreen), "image/png");
}

} // namespace

class MapTilesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        _dir = std::make_unique<TempAppDir>();
        _server = std::make_unique<FakeBackend>();
        // The server has to exist first, as its base address goes into both templates. The
        // /fallback prefix lets a test answer the two addresses differently.
        qputenv("ZELVANE_TILE_URL", (_server->baseUrl() + u"/{z}/{x}/{y}.png"_qs).toUtf8());
        qputenv("ZELVANE_TILE_FALLBACK_URL", (_server->baseUrl() + u"/fallback/{z}/{x}/{y}.png"_qs).toUtf8());
        Clock::setInstance(&_clock);
    }

    void cleanup()
    {
        // The clock is a member of the test object, which is gone when the next test class runs in
        // this process, so it must not stay installed.
        Clock::setInstance(nullptr);
        qunsetenv("ZELVANE_TILE_URL");
        qunsetenv("ZELVANE_TILE_FALLBACK_URL");
        _server.reset();
        _dir.reset();
    }

    void mercatorRoundTrips_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("zoom");
        QTest::newRow("origin") << 0.0 << 0.0 << 0.0;
        QTest::newRow("north-east") << 55.7558 << 37.6173 << 13.0;
        QTest::newRow("south-west") << -33.8688 << -151.2093 << 18.0;
        QTest::newRow("near the edge") << 85.0 << 179.999 << 3.0;
        QTest::newRow("fractional zoom") << 47.46 << 9.58 << 4.5;
    }

    void mercatorRoundTrips()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, zoom);
        const QPointF pixel = WebMercator::project({latitude, longitude}, zoom);
        const MapPoint back = WebMercator::unproject(pixel, zoom);
        QVERIFY2(std::abs(back.latitude - latitude) < 1e-9, qPrintable(QString::number(back.latitude, 'f', 12)));
        QVERIFY(std::abs(back.longitude - longitude) < 1e-9);
    }

    void mercatorKnownPlaces()
    {
        // At zoom 0 the world is a single 256-pixel square, with its middle at 128.
        QCOMPARE(WebMercator::project({0, 0}, 0), QPointF(128, 128));
        // Zoom 10 has 1024 columns: (37.62 + 180) / 360 * 1024 is 619.008, so the column is 619.
        QCOMPARE(WebMercator::tileAt({55.75, 37.62}, 10), (TileId{10, 619, 320}));
        // Beyond the square's edge: the edge row; beyond the date line: wrapped.
        QCOMPARE(WebMercator::tileAt({89.9, 0}, 2).y, 0);
        // Pixel 384 lies one whole world of 256 pixels east of the middle, so 360 degrees wrap to
        // 0.
        QCOMPARE(WebMercator::unproject(QPointF(256 + 128, 128), 0).longitude, 0.0);
    }

    void retriesAnswers_data()
    {
        QTest::addColumn<QList<FakeReply>>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("waitedMs");
        const FakeReply busy = FakeReply::empty(503);
        QTest::newRow("two 503 then the tile") << QList{busy, busy, tileReply()} << 200 << 3 << 900;
        // The single answer serves all six requests. The five pauses add up to 4500 ms against 900
        // for the first two, so the later pauses are longer.
        QTest::newRow("503 six times: the sixth is passed on") << QList{busy} << 503 << 6 << 4500;
        QTest::newRow("429 and 408 are retried") << QList{FakeReply::empty(429), FakeReply::empty(408), tileReply()}
                                                 << 200 << 3 << 900;
        QTest::newRow("404 is not retried") << QList{FakeReply::empty(404)} << 404 << 1 << 0;
    }

    void retriesAnswers()
    {
        QFETCH(QList<FakeReply>, answers);
        QFETCH(int, status);
        QFETCH(int, requests);
        QFETCH(int, waitedMs);
        _server->on("GET", u"/3/1/2.png"_qs, answers);
        RetryingTileClient client;
        // The pauses pass on the manual clock, so their sum can be compared exactly.
        const auto run = runOnClock(client.get(_server->baseUrl() + u"/3/1/2.png"_qs, HttpHeaders{}), _clock, 50ms);
        QCOMPARE(run.value.response->statusCode, status);
        QCOMPARE(_server->requests().size(), requests);
        QCOMPARE(run.waited(), std::chrono::milliseconds(waitedMs));
    }

    void transportErrorsAreRetried()
    {
        _server->on("GET", u"/3/1/2.png"_qs, QList{FakeReply::dropped(), tileReply()});
        RetryingTileClient client;
        const auto run = runOnClock(client.get(_server->baseUrl() + u"/3/1/2.png"_qs, HttpHeaders{}), _clock, 50ms);
        QVERIFY(run.value.isImage());
    }

    // A tile request still waiting when its client goes ends there, and is not tried again
    // (a retry would wait on the clock and then send through the client that is gone).
    void aRequestEndedByTheClosingClientIsNotRetried()
    {
        _server->on("GET", u"/3/1/2.png"_qs, tileReply().delayed(60s));
        auto client = std::make_unique<RetryingTileClient>();
        const Started<TileFetch> fetch(client->get(_server->baseUrl() + u"/3/1/2.png"_qs, HttpHeaders{}));
        QVERIFY(QTest::qWaitFor([&] { return _server->requests().size() == 1; }, zelvane_tests::patientWaitMs));
        client.reset();
        // No event loop runs between the reset and this check, so the client's destructor itself
        // must end the request.
        QVERIFY(fetch.done());
        QVERIFY(!fetch.value().response);
        QCOMPARE(fetch.value().error, HttpClient::closedReason());
    }

    // A client that goes while it waits to try again ends that request at once with the last
    // answer; the wait does not stay behind it (at the application's end LeakSanitizer
    // reports such a wait's frames).
    void aClientThatGoesEndsItsWaitBeforeARetry()
    {
        _server->on("GET", u"/3/1/2.png"_qs, QList{FakeReply::empty(503)});
        auto client = std::make_unique<RetryingTileClient>();
        const Started<TileFetch> fetch(client->get(_server->baseUrl() + u"/3/1/2.png"_qs, HttpHeaders{}));
        // A pending timer shows that the 503 has arrived and the pause before the retry has begun.
        // The clock is not advanced here, so the pause cannot end by itself.
        QVERIFY(QTest::qWaitFor([&] { return _clock.pendingTimerCount() == 1; }, zelvane_tests::patientWaitMs));
        QVERIFY(!fetch.done());
        client.reset();
        QVERIFY(fetch.done());
        QCOMPARE(fetch.value().response->statusCode, 503);
        QCOMPARE(_server->requests().size(), 1);
    }

    // A provider that goes while a tile loads: the load its closing client ends touches
    // none of the provider's members, which are being destroyed (the sanitizer build
    // reports it otherwise), and reports nothing.
    void aProviderGoesWhileATileLoads()
    {
        _server->on("GET", u"/4/3/5.png"_qs, tileReply().delayed(60s));
        auto provider = std::make_unique<TileProvider>();
        QSignalSpy failed(provider.get(), &TileProvider::tileFailed);
        provider->request({4, 3, 5});
        QVERIFY(QTest::qWaitFor([&] { return _server->requests().size() == 1; }, zelvane_tests::patientWaitMs));
        provider.reset();
        // The spy outlives the provider and would also catch a signal sent while the provider's
        // members are destroyed.
        QCOMPARE(failed.size(), 0);
    }

    void providerNamesItselfFallsBackAndCachesOnDisk()
    {
        _server->on("GET", u"/5/17/10.png"_qs, FakeReply::empty(404));
        _server->on("GET", u"/fallback/5/17/10.png"_qs, tileReply());
        const TileId tile{5, 17, 10};
        {
            // This provider and its memory cache end with the block, which leaves the second one
            // only the disk to read from.
            TileProvider provider;
            QSignalSpy loaded(&provider, &TileProvider::tileLoaded);
            provider.request(tile);
            QVERIFY(loaded.wait(5000));
            QVERIFY(provider.cached(tile).has_value());
        }
        // One request went to the main address, answered 404, and one to the fallback.
        QCOMPARE(_server->requests().size(), 2);
        for (const RecordedRequest &request : _server->requests())
            QVERIFY(request.header("User-Agent").contains(TileConsts::applicationId));

        TileProvider again; // a new start: the tile comes from the disk cache
        QSignalSpy loaded(&again, &TileProvider::tileLoaded);
        again.request(tile);
        // Checked without waiting: a tile found on disk is reported within request() itself.
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(_server->requests().size(), 2);
    }

    void failedTilesAreAskedForAgainWhenTheyComeBack()
    {
        TileProvider provider; // every tile is unknown to the server: 404 from both addresses
        // At zoom 3 the world is 2048 pixels wide, so its middle, 1024, is the border between
        // tiles 3 and 4. The 200-pixel window reaches from 924 to 1124 and so shows tile 4/4.
        SlippyMapWidget map({.initialCenter = {0, 0}, .initialZoom = 3, .wheelZoom = true}, provider);
        QVERIFY(widget_helpers::showOffscreen(map, QSize(200, 200)));
        // Some other tile may fail first, so tile 4/4 must also have finished loading; otherwise
        // its request count could still grow below.
        QVERIFY(QTest::qWaitFor([&] { return !map.failedTiles().isEmpty() && !provider.isLoading({3, 4, 4}); }, zelvane_tests::patientWaitMs));
        const auto requestsFor = [&](const QString &path) {
            return _server->requestsTo("GET", path).size();
        };
        const qsizetype first = requestsFor(u"/3/4/4.png"_qs);
        QVERIFY(first >= 1);
        map.repaint(); // still in view: not asked for again
        QCOMPARE(requestsFor(u"/3/4/4.png"_qs), first);
        // Longitude 120 lies at about pixel 1707, so the window now shows columns 6 and 7. Tile
        // 4/4 is out of view, which takes it off the failed list and lets it be asked for again.
        map.moveCamera({60, 120});
        map.repaint();
        QVERIFY(!map.failedTiles().contains({3, 4, 4}));
        map.moveCamera({0, 0});
        map.repaint();
        QVERIFY(QTest::qWaitFor([&] { return requestsFor(u"/3/4/4.png"_qs) > first; }, zelvane_tests::patientWaitMs));
        // A hidden widget is not painted, so painting starts no new loads while the running ones
        // end, before the map, the provider and the server go.
        map.hide();
        QVERIFY(QTest::qWaitFor([&] { return provider.isIdle(); }, zelvane_tests::patientWaitMs));
    }

private:
    ManualClock _clock;
    std::unique_ptr<TempAppDir> _dir;
    std::unique_ptr<FakeBackend> _server;
};

int runMapTilesTest(int argc, char **argv)
{
    MapTilesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "map_tiles_test.moc"
