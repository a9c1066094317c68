#include "demo_backend.h"

#include "demo_http.h"
#include "demo_resources.h"
#include "demo_router.h"
#include "demo_seed.h"
#include "demo_store.h"
#include "demo_tls.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpSocket>
#include <QUrl>

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}

DemoRequest converted(const QHttpServerRequest &request)
{
    DemoRequest demo;
    demo.method = methodName(request.method());
    const QUrl url = request.url();
    // Split before decoding, so an encoded "/" stays inside its segment.
    for (const QString &segment : url.path(QUrl::FullyEncoded).split(u'/'))
        demo.segments.append(QUrl::fromPercentEncoding(segment.toLatin1()));
    demo.path = url.path(QUrl::FullyDecoded);
    for (const auto &[key, value] : request.query().queryItems(QUrl::FullyDecoded))
        demo.query.append({key, value});
    demo.headers = request.headers();
    demo.body = request.body();
    return demo;
}

} // namespace

struct DemoBackend::State {
    DemoBackendOptions options;
    DemoStore store;
    DemoAuth auth;
    DemoRouter router;
    DemoContext context;
    DemoTlsFiles tls;
    std::unique_ptr<Server> server;
    quint16 port = 0;
    bool seeded = false;

    explicit State(DemoBackendOptions given)
        : options(std::move(given))
        , store(options.dataDirectory,
                options.startAfresh ? DemoStore::OpenMode::startAfresh : DemoStore::OpenMode::keepExisting)
        , auth(store, options.clock, options.auth)
        , context{store, auth, options.seed, options.clock, {}, {}}
        , tls(DemoTlsFiles::ensure(options.dataDirectory))
    {
        addAuthRoutes(router);
        addFarmRoutes(router);
        addMonitoringRoutes(router);
        addScadaRoutes(router);
        addNotificationRoutes(router);
    }
};

class DemoBackend::Server final : public QAbstractHttpServer {
public:
    Server(DemoBackend &backend, State &state)
        : _backend(backend)
        , _state(state)
    {
    }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        QElapsedTimer timer;
        timer.start();
        const DemoRequest demo = converted(request);
        const DemoReply reply =
            demo_resources::withMediaAddresses(_state.router.dispatch(demo, _state.context), _state.context.baseUrl);
        QHttpServerResponder responder = makeResponder(request, socket);
        const auto status = QHttpServerResponder::StatusCode(reply.status);
        if (reply.contentType.isEmpty())
            responder.write(status);
        else
            responder.write(reply.body, reply.contentType, status);
        emit _backend.requestLogged(QStringLiteral("%1 %2 %3 %4 %5 ms")
                                        .arg(_state.options.clock().toUTC().toString(Qt::ISODate),
                                             QString::fromLatin1(demo.method), demo.logForm())
                                        .arg(reply.status)
                                        .arg(timer.elapsed()));
        return true;
    }

    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

private:
    DemoBackend &_backend;
    State &_state;
};

DemoBackend::DemoBackend(DemoBackendOptions options, QObject *parent)
    : QObject(parent)
{
    if (!options.clock)
        options.clock = [] { return QDateTime::currentDateTimeUtc(); };
    _state = std::make_unique<State>(std::move(options));
    // A file whose seeding never finished (it is one transaction) is seeded now.
    if (_state->store.meta(QStringLiteral("seeded_at")).isEmpty()) {
        demo_seed::seed(_state->store, _state->options.seed, _state->options.clock());
        _state->seeded = true;
    }
    _state->server = std::make_unique<Server>(*this, *_state);
    _state->server->sslSetup(_state->tls.serverConfiguration());
    _state->port = _state->server->listen(QHostAddress::LocalHost, _state->options.port);
    if (_state->port == 0)
        throw DemoStoreError(QStringLiteral("Cannot listen on 127.0.0.1:%1 (is it in use?).").arg(_state->options.port).toStdString());
    _state->context.baseUrl = baseUrl();
    _state->context.codeIssued = [this](const QString &email, const QString &purpose, const QString &code) {
        emit codeIssued(email, purpose, code);
    };
}

DemoBackend::~DemoBackend()
{
    _state->server.reset();
}

quint16 DemoBackend::port() const
{
    return _state->port;
}

QString DemoBackend::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(_state->port);
}

QString DemoBackend::caCertificatePath() const
{
    return _state->tls.caPath;
}

QString DemoBackend::dataFilePath() const
{
    return _state->store.filePath();
}

bool DemoBackend::wasSeeded() const
{
    return _state->seeded;
}
