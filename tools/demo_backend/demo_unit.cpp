/*
 * Runs a small HTTPS server on the loopback address that plays a device's setup interface. An
 * incoming request is reduced to method, path and body, answered from state kept in memory,
 * written back and then announced as one log line. Among the calls, only an accepted Wi-Fi command
 * changes that state. The certificate and the key are made anew with each object, and the joined
 * network starts empty.
 */
#include "demo_unit.h"

#include "demo_http.h"
#include "demo_store.h"
#include "demo_tls.h"

#include <QAbstractHttpServer>
#include <QDir>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QUrl>

namespace {

// Gives 32 hex digits from 16 random bytes. fillRange counts in 32-bit numbers, here 16 / 4 = 4,
// so the size must stay a multiple of 4 or the last bytes would be left uninitialized.
QString randomKey()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

// The order of the members matters: options comes before tls, whose making reads the data
// directory, and server comes after the data it answers from, so it is destroyed before that data.
struct DemoUnit::State {
    DemoUnitOptions options;
    DemoTlsFiles tls;
    QString key = randomKey();
    QString joined;
    std::unique_ptr<Server> server;
    quint16 port = 0;

    // Without the removal, ensure would find the old files and return them.
    static DemoTlsFiles freshTls(const QString &directory)
    {
        // A new root at every start: a root from an earlier run vouches for nothing now.
        QDir(QDir(directory).filePath(QStringLiteral("tls"))).removeRecursively();
        return DemoTlsFiles::ensure(directory, QStringLiteral("Zelvane demo control unit root"));
    }

    explicit State(DemoUnitOptions given)
        : options(std::move(given))
        , tls(freshTls(options.dataDirectory))
    {
    }

    DemoReply answer(const QByteArray &method, const QString &path, const QByteArray &body)
    {
        if (method == "GET" && path == QLatin1String("/api/v1/registration-key"))
            return DemoReply::json(200, QJsonObject{{QStringLiteral("key"), key}});
        if (method == "GET" && path == QLatin1String("/api/v1/wifi/wlans"))
            return DemoReply::json(200, QJsonObject{{QStringLiteral("wlans"), QJsonArray::fromStringList(options.networks)}});
        if (method == "POST" && path == QLatin1String("/api/v1/wifi/connection")) {
            // A body that is not a JSON object gives an empty one here, so both values are
            // undefined and the check below answers 400.
            const QJsonObject command = QJsonDocument::fromJson(body).object();
            const QJsonValue wlan = command.value(QStringLiteral("wlan"));
            const QJsonValue password = command.value(QStringLiteral("password"));
            // An empty password is accepted, an empty network name is not. A refused command
            // leaves joined as it was.
            if (!wlan.isString() || wlan.toString().isEmpty() || !password.isString())
                return DemoReply::error(400, QStringLiteral("wlan and password are texts."));
            joined = wlan.toString();
            return DemoReply::empty(204);
        }
        return DemoReply::empty(404);
    }
};

class DemoUnit::Server final : public QAbstractHttpServer {
public:
    Server(DemoUnit &unit, State &state)
        : _unit(unit)
        , _state(state)
    {
    }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        const QByteArray method = request.method() == QHttpServerRequest::Method::Get    ? QByteArrayLiteral("GET")
                                : request.method() == QHttpServerRequest::Method::Post ? QByteArrayLiteral("POST")
                                                                                       : QByteArrayLiteral("OTHER");
        const QString path = request.url().path();
        const DemoReply reply = _state.answer(method, path, request.body());
        QHttpServerResponder responder = makeResponder(request, socket);
        const auto status = QHttpServerResponder::StatusCode(reply.status);
        if (reply.contentType.isEmpty())
            responder.write(status);
        else
            responder.write(reply.body, reply.contentType, status);
        // The line carries no bodies: the request's can hold the Wi-Fi password, the reply's the
        // registration key.
        emit _unit.requestLogged(QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(method), path).arg(reply.status));
        return true;
    }

    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

private:
    DemoUnit &_unit;
    State &_state;
};

DemoUnit::DemoUnit(DemoUnitOptions options, QObject *parent)
    : QObject(parent)
    , _state(std::make_unique<State>(std::move(options)))
{
    _state->server = std::make_unique<Server>(*this, *_state);
    // sslSetup has to precede listen, or the server would take plain connections. listen returns
    // the port it got, so a requested 0 becomes the real number, while a returned 0 means failure.
    _state->server->sslSetup(_state->tls.serverConfiguration());
    _state->port = _state->server->listen(QHostAddress::LocalHost, _state->options.port);
    if (_state->port == 0)
        throw DemoStoreError(
            QStringLiteral("Cannot listen on 127.0.0.1:%1 (is it in use?).").arg(_state->options.port).toStdString());
}

// Defaulted here because the unique_ptr needs the complete State to delete it, and the header only
// declares that type.
DemoUnit::~DemoUnit() = default;

quint16 DemoUnit::port() const
{
    return _state->port;
}

QString DemoUnit::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(_state->port);
}

QString DemoUnit::caCertificatePath() const
{
    return _state->tls.caPath;
}

QString DemoUnit::registrationKey() const
{
    return _state->key;
}

QString DemoUnit::joinedNetwork() const
{
    return _state->joined;
}
