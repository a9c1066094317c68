/*
 * Runs an HTTPS server on the loopback address over a stored data set and can spoil chosen
 * requests on order. The constructor opens the store, seeds it when it bears no seeding mark, sets
 * up fault control if asked, then listens and fills in the base URL, which depends on the port.
 * Each request is converted to the program's own form, offered to the fault orders, answered by
 * the router unless a fault or the control channel takes it, and logged through a signal. Backend
 * and server work on one State, which the backend owns.
 */
#include "demo_backend.h"

#include "demo_faults.h"
#include "demo_http.h"
#include "demo_resources.h"
#include "demo_router.h"
#include "demo_seed.h"
#include "demo_store.h"
#include "demo_tls.h"

#include <QAbstractHttpServer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QRandomGenerator>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpSocket>
#include <QTimer>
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
    // Decoded as a whole, this form cannot tell an encoded slash from a real one: "/a%2Fb/c" reads
    // "/a/b/c" here, while its segments are "", "a/b" and "c". The empty first segment comes from
    // the leading slash.
    demo.path = url.path(QUrl::FullyDecoded);
    for (const auto &[key, value] : request.query().queryItems(QUrl::FullyDecoded))
        demo.query.append({key, value});
    demo.headers = request.headers();
    demo.body = request.body();
    return demo;
}

// A reply written by hand, for the answers a fault order holds back: the responder of a request
// lives only while the request is handled.
QByteArray rawResponse(const DemoReply &reply)
{
    // The reason phrase is free text, so one word serves for each status. A 200 with the body "{}"
    // gets Content-Length 2, then the blank line that ends the head, then the body.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Demo\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    return head + reply.body;
}

QByteArray newSecret()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes.toHex();
}

QString secretPath(const QString &dataDirectory)
{
    return QDir(dataDirectory).filePath(QStringLiteral("fault-control"));
}

// Made for the user alone before anything is written into it.
void writeSecret(const QString &path, const QByteArray &secret)
{
    // NewOnly refuses a file that exists, so one left by an earlier run has to go first.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(secret + '\n') < 0)
        throw DemoStoreError(QStringLiteral("Cannot write %1").arg(path).toStdString());
}

} // namespace

// Members are built in the order they are declared, and the initializers depend on it: store reads
// options, and auth keeps a reference to store. Destruction runs the other way, so server and
// faults go before what stands above them. Keep that order when adding a member.
struct DemoBackend::State {
    DemoBackendOptions options;
    DemoStore store;
    DemoAuth auth;
    DemoRouter router;
    // The backend's constructor sets baseUrl and codeIssued later, because the port is not known
    // yet when this is built.
    DemoContext context;
    DemoTlsFiles tls;
    // Null unless fault control was asked for; the server tests this before each use.
    std::unique_ptr<DemoFaults> faults;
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
    // The fault is taken before any route runs, and its kind decides how far the request gets. A
    // drop ends here without running a route, a status fault replaces the route's answer, and a
    // delay runs the route at once and holds back just the reply.
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        QElapsedTimer timer;
        timer.start();
        const DemoRequest demo = converted(request);
        const std::optional<DemoFaults::Action> fault = faultFor(demo);
        if (fault && fault->kind == DemoFaults::Kind::drop) {
            log(demo, QStringLiteral("dropped (fault order #%1)").arg(fault->order), timer);
            // After the server is done with this request.
            QTimer::singleShot(0, socket, [socket] { socket->abort(); });
            return true;
        }
        const DemoReply reply = answer(demo, fault);
        // The socket is the timer's context object, so deleting it cancels the write. The lambda
        // owns a copy of the finished bytes, since reply is gone by the time it runs.
        if (fault && fault->kind == DemoFaults::Kind::delay) {
            // Handled now, answered late; nothing is written when the client gave up meanwhile.
            QTimer::singleShot(fault->delay, socket, [socket, bytes = rawResponse(reply)] { socket->write(bytes); });
            // Logged before the hold begins, so the milliseconds at the end of the line are the
            // handling time and leave the delay out.
            log(demo, QStringLiteral("%1, answer held %2 ms (fault order #%3)").arg(reply.status).arg(fault->delay.count()).arg(fault->order),
                timer);
            return true;
        }
        QHttpServerResponder responder = makeResponder(request, socket);
        const auto status = QHttpServerResponder::StatusCode(reply.status);
        if (reply.contentType.isEmpty())
            responder.write(status);
        else
            responder.write(reply.body, reply.contentType, status);
        log(demo, QString::number(reply.status), timer);
        return true;
    }

    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

private:
    // A request with an access token that is not accepted is left to its 401: the order waits
    // for the request that comes after the refresh.
    std::optional<DemoFaults::Action> faultFor(const DemoRequest &request) const
    {
        if (!_state.faults || DemoFaults::isControlRequest(request))
            return std::nullopt;
        // A request without a bearer token passes this test and can still meet a fault order.
        const QString token = request.bearerToken();
        if (!token.isEmpty() && !_state.auth.userOfAccessToken(token))
            return std::nullopt;
        return _state.faults->take(request);
    }

    DemoReply answer(const DemoRequest &request, const std::optional<DemoFaults::Action> &fault) const
    {
        // Control requests come first and do not reach the router; without fault control they are
        // dispatched like the others.
        if (_state.faults && DemoFaults::isControlRequest(request))
            return _state.faults->control(request);
        // The router is skipped, so a request failed this way has no effect through its route.
        // Drops do not get this far, and delays fall through to the normal dispatch.
        if (fault && fault->kind == DemoFaults::Kind::status)
            return DemoReply::error(fault->status, QStringLiteral("Failed on purpose (fault order #%1).").arg(fault->order));
        return demo_resources::withMediaAddresses(_state.router.dispatch(request, _state.context), _state.context.baseUrl);
    }

    void log(const DemoRequest &request, const QString &outcome, const QElapsedTimer &timer)
    {
        emit _backend.requestLogged(QStringLiteral("%1 %2 %3 %4 %5 ms")
                                        .arg(_state.options.clock().toUTC().toString(Qt::ISODate),
                                             QString::fromLatin1(request.method), request.logForm(), outcome)
                                        .arg(timer.elapsed()));
    }

    DemoBackend &_backend;
    State &_state;
};

DemoBackend::DemoBackend(DemoBackendOptions options, QObject *parent)
    : QObject(parent)
{
    // Must be settled before State is built, which hands the clock on to auth and context; calling
    // an empty std::function throws.
    if (!options.clock)
        options.clock = [] { return QDateTime::currentDateTimeUtc(); };
    _state = std::make_unique<State>(std::move(options));
    // A file whose seeding never finished (it is one transaction) is seeded now.
    if (_state->store.meta(QStringLiteral("seeded_at")).isEmpty()) {
        demo_seed::seed(_state->store, _state->options.seed, _state->options.clock(), _state->options.areaOffsetSeconds);
        _state->seeded = true;
    }
    if (_state->options.faultControl) {
        // Made anew at each start, so a secret read during an earlier run does not fit this one.
        const QByteArray secret = newSecret();
        writeSecret(faultControlSecretPath(), secret);
        _state->faults = std::make_unique<DemoFaults>(secret, [this](const QString &line) {
            emit requestLogged(QStringLiteral("%1 %2").arg(_state->options.clock().toUTC().toString(Qt::ISODate), line));
        });
    }
    _state->server = std::make_unique<Server>(*this, *_state);
    // Set before listening, so that the first connection already speaks TLS.
    _state->server->sslSetup(_state->tls.serverConfiguration());
    // A requested port of 0 lets the system pick a free one. The result is the port actually
    // bound, or 0 on failure, so later code must use it and not options.port.
    _state->port = _state->server->listen(QHostAddress::LocalHost, _state->options.port);
    if (_state->port == 0)
        throw DemoStoreError(QStringLiteral("Cannot listen on 127.0.0.1:%1 (is it in use?).").arg(_state->options.port).toStdString());
    // Possible only now that the port is known. Requests arrive through the event loop, so none is
    // handled before the context is complete.
    _state->context.baseUrl = baseUrl();
    _state->context.codeIssued = [this](const QString &email, const QString &purpose, const QString &code) {
        emit codeIssued(email, purpose, code);
    };
}

DemoBackend::~DemoBackend()
{
    // The server goes first, so that no request is handled while the rest is taken down. The
    // secret file is removed just when this run set up fault control.
    _state->server.reset();
    if (_state->faults)
        QFile::remove(faultControlSecretPath());
}

quint16 DemoBackend::port() const
{
    return _state->port;
}

QString DemoBackend::baseUrl() const
{
    // Names the same loopback address the server listens on; the result is meaningful once listen
    // has set the port.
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

// True when this run filled the store, false when it found the seeding mark of an earlier one.
bool DemoBackend::wasSeeded() const
{
    return _state->seeded;
}

// Gives the path whether or not fault control is on, so the file need not exist.
QString DemoBackend::faultControlSecretPath() const
{
    return secretPath(_state->options.dataDirectory);
}
