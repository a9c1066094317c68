// The end of the application object while transfers still run, as when the window is closed
// in the middle of a token refresh and a picture download: the app-wide services are held by
// statics that outlive main, so what their transfers do at the application's end is what a
// user who quits gets. A plain main, since the test must outlive its own application object.

#include "async_test.h"

#include "common/data/api_client.h"
#include "common/data/in_memory_secret_store.h"
#include "common/data/token_storage.h"
#include "common/domain/support/network_image_cache.h"
#include "common/session/preferences.h"
#include "platform/http/http_client.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

const QByteArray refreshPath = "/auth/api/v1/users/refresh";
const QByteArray picturePath = "/media/picture";

// A backend that refuses every request with 401 except the refresh and the picture, which it
// reads and never answers, so both are still running when the application ends.
class Peer : public QObject {
public:
    Peer()
    {
        if (!_server.listen(QHostAddress::LocalHost))
            qFatal("the peer cannot listen");
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(*socket); });
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()); }
    bool saw(const QByteArray &path) const { return _paths.contains(path); }

private:
    void answer(QTcpSocket &socket)
    {
        const QByteArray head = socket.readAll();
        const QByteArray path = head.split(' ').value(1);
        _paths.append(path);
        if (path != refreshPath && path != picturePath)
            socket.write("HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\n\r\n");
    }

    QTcpServer _server;
    QByteArrayList _paths;
};

QCoro::Task<> request(bool *ended)
{
    HttpRequest sent{.url = QStringLiteral("/farm/api/v1/growing-areas/a1")};
    sent.url.prepend(qEnvironmentVariable("ZELVANE_BACKEND_URL"));
    try {
        auto sending = ApiClient::instance().httpClient().send(std::move(sent));
        co_await std::move(sending);
    } catch (const HttpError &) {
    }
    *ended = true;
}

QCoro::Task<> picture(QString address, bool *ended)
{
    co_await ImageCache::instance().image(std::move(address));
    *ended = true;
}

QCoro::Task<> countSessionEnd(int *ends)
{
    ++*ends;
    co_return;
}

int failures = 0;

void check(bool condition, const char *what)
{
    std::fprintf(stderr, "%s: %s\n", condition ? "PASS" : "FAIL", what);
    if (!condition)
        ++failures;
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    auto application = std::make_unique<QCoreApplication>(argc, argv);
    QTemporaryDir home;
    auto peer = std::make_unique<Peer>();
    qputenv("ZELVANE_BACKEND_URL", peer->url().toUtf8());
    Preferences::useFile(home.filePath(QStringLiteral("preferences.ini")));
    TokenStorage::useSecretStore(std::make_shared<InMemorySecretStore>());
    runTask(TokenStorage::setToken(QStringLiteral("access")));
    runTask(TokenStorage::setRefreshToken(QStringLiteral("refresh")));
    ApiClient::install(std::make_unique<ApiClient>());
    int sessionEnds = 0;
    ApiClient::instance().setSessionEnd([&sessionEnds] { return countSessionEnd(&sessionEnds); });
    ImageCache::install(std::make_unique<NetworkImageCache>());

    bool requestEnded = false;
    bool pictureEnded = false;
    auto requesting = request(&requestEnded);
    auto fetching = picture(peer->url() + QString::fromLatin1(picturePath), &pictureEnded);
    const bool running = QTest::qWaitFor([&] { return peer->saw(refreshPath) && peer->saw(picturePath); }, zelvane_tests::patientWaitMs);
    check(running, "the refresh and the picture were sent and left unanswered");

    application.reset(); // the user quits

    check(requestEnded, "the request that waited for the refresh ended with the application");
    check(!ApiClient::instance().isLogoutScheduled() && sessionEnds == 0,
          "a refresh cut off by the application's end does not ask for the session end");
    check(pictureEnded, "the picture download ended with the application");

    ImageCache::install(nullptr);
    ApiClient::install(nullptr);
    peer.reset();
    return failures == 0 ? 0 : 1;
}
