/*
 * Serves scripted HTTP/1.1 answers on loopback sockets, driven by the Qt event loop. Each accepted
 * socket gets a Connection that gathers its bytes; readFrom cuts complete requests off that
 * buffer, looks up the reply by method and path, and records the request before answer and
 * writeBody send the reply. The answering flag keeps replies in request order: while a delayed or
 * paused one is pending nothing more is parsed, and whatever finishes it calls readFrom again.
 */
#include "fake_backend.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// HTTP field names ignore case, and so do the parameter names compared here.
bool sameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first match wins. A missing field and one with an empty value give the same result;
// hasHeader tells them apart.
QByteArray fieldValue(const HeaderFields &fields, const QByteArray &name)
{
    for (const auto &[fieldName, value] : fields) {
        if (sameName(fieldName, name))
            return value;
    }
    return {};
}

// "a=1&b=x+y" as a form decoder reads it: "+" is a blank, then percent-decoding.
QString decodedQueryPart(QByteArray part)
{
    // This must come before percent-decoding: "a%2Bb+c" becomes "a+b c", while the other order
    // would turn the encoded plus into a blank too.
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("FakeBackend: cannot read %s", qPrintable(path));
    return file.readAll();
}

QByteArray reasonPhrase(int status)
{
    static const std::map<int, QByteArray> phrases = {
        {200, "OK"}, {201, "Created"}, {204, "No Content"}, {400, "Bad Request"}, {401, "Unauthorized"},
        {403, "Forbidden"}, {404, "Not Found"}, {500, "Internal Server Error"}, {502, "Bad Gateway"},
        {503, "Service Unavailable"}, {504, "Gateway Timeout"},
    };
    const auto found = phrases.find(status);
    // A status outside the table still gets a well-formed line, for example "HTTP/1.1 418 Status".
    return found == phrases.end() ? QByteArray("Status") : found->second;
}

// Parameters of a header value such as `form-data; name="a"; filename="b.jpg"`; quoted
// values may hold ";". Escapes of quotes and line breaks are undone.
QByteArray headerParameter(const QByteArray &value, const QByteArray &wanted)
{
    QList<QByteArray> items;
    QByteArray current;
    bool quoted = false;
    for (char c : value) {
        // The quote stays in the item and only switches the splitting, so `name="a;b"` remains one
        // item; the outer quotes come off below.
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            items.append(current.trimmed());
            current.clear();
        } else {
            current.append(c);
        }
    }
    items.append(current.trimmed());
    for (const auto &item : items) {
        const qsizetype equals = item.indexOf('=');
        // Items without "=", such as the leading `form-data`, are passed over.
        if (equals < 0 || !sameName(item.left(equals).trimmed(), wanted))
            continue;
        QByteArray parameter = item.mid(equals + 1).trimmed();
        // A lone quote both starts and ends the value, so the size check leaves it as it is.
        if (parameter.startsWith('"') && parameter.endsWith('"') && parameter.size() >= 2)
            parameter = parameter.mid(1, parameter.size() - 2);
        return parameter.replace("%22", "\"").replace("%0D", "\r").replace("%0A", "\n");
    }
    return {};
}

// Trimming also takes off the "\r" left by splitting at "\n". Only the first colon separates, so
// "Host: a:80" keeps "a:80" as its value; lines without a name before a colon are skipped.
HeaderFields parsedFields(const QByteArray &block)
{
    HeaderFields fields;
    for (const QByteArray &line : block.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        const qsizetype colon = trimmed.indexOf(':');
        if (colon > 0)
            fields.append({trimmed.left(colon).trimmed(), trimmed.mid(colon + 1).trimmed()});
    }
    return fields;
}

} // namespace

// A QJsonDocument holds only an array or an object at the top, so the value is wrapped in an array
// and the two brackets are cut off again. That lets a plain string, number or null be a body: 5
// becomes "[5]", then "5".
FakeReply FakeReply::json(int status, const QJsonValue &body)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact);
    return {.status = status, .body = wrapped.mid(1, wrapped.size() - 2), .headers = {{"Content-Type", "application/json"}}};
}

FakeReply FakeReply::raw(int status, QByteArray body, QByteArray contentType)
{
    return {.status = status, .body = std::move(body), .headers = {{"Content-Type", std::move(contentType)}}};
}

// No Content-Type goes out, but answer still writes "Content-Length: 0".
FakeReply FakeReply::empty(int status)
{
    return {.status = status};
}

// The status is never sent, since answer aborts the socket before it writes a head.
FakeReply FakeReply::dropped()
{
    return {.status = 0, .drop = true};
}

// Like the other modifiers, this changes a copy, so one base reply can be varied and the calls
// chained.
FakeReply FakeReply::delayed(std::chrono::milliseconds by) const
{
    FakeReply copy = *this;
    copy.delay = by;
    return copy;
}

// Appends without replacing: a second Content-Type goes out beside the one json or raw has set.
FakeReply FakeReply::withHeader(QByteArray name, QByteArray value) const
{
    FakeReply copy = *this;
    copy.headers.append({std::move(name), std::move(value)});
    return copy;
}

// A size of 0 still sends chunked, with the whole body as one chunk.
FakeReply FakeReply::inChunks(qsizetype size, std::chrono::milliseconds between) const
{
    FakeReply copy = *this;
    copy.pieceSize = size;
    copy.pause = between;
    copy.chunked = true;
    return copy;
}

// With 0 the connection closes right after the head. A count beyond the body sends all of it and
// still closes.
FakeReply FakeReply::cutOffAfter(qsizetype bodyBytes) const
{
    FakeReply copy = *this;
    copy.cutAfter = bodyBytes;
    return copy;
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.cbegin(), headers.cend(), [&](const auto &field) { return sameName(field.first, name); });
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    return fieldValue(headers, name);
}

// The first of repeated keys wins. A missing key and a key without "=" both give a null string.
QString RecordedRequest::queryValue(const QString &key) const
{
    for (const auto &[itemKey, value] : query) {
        if (itemKey == key)
            return value;
    }
    return {};
}

// Wrapped in brackets for the same reason as in FakeReply::json, so a bare value parses too. An
// empty or malformed body leaves an empty array and gives Undefined.
QJsonValue RecordedRequest::json() const
{
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']');
    return document.array().isEmpty() ? QJsonValue(QJsonValue::Undefined) : document.array().first();
}

// Walks from delimiter to delimiter. With boundary "B" and the body "--B\r\nH\r\n\r\nx\r\n--B--",
// the part starts at 5 and the next line break with a delimiter is at 11, so the segment is
// "H\r\n\r\nx" and its body "x"; the walk goes on at 13, where "--" after the delimiter ends it.
QList<MultipartPart> RecordedRequest::multipartParts() const
{
    const QByteArray type = header("Content-Type");
    if (!type.trimmed().startsWith("multipart/form-data"))
        return {};
    const QByteArray delimiter = "--" + headerParameter(type, "boundary");

    QList<MultipartPart> parts;
    qsizetype position = body.indexOf(delimiter);
    while (position >= 0) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            break;  // the closing delimiter
        position += 2;  // the line break after the delimiter
        // The line break before a delimiter belongs to the delimiter, so searching for both
        // together keeps it out of the part's body.
        const qsizetype next = body.indexOf("\r\n" + delimiter, position);
        if (next < 0)
            break;
        const QByteArray segment = body.mid(position, next - position);
        const qsizetype headEnd = segment.indexOf("\r\n\r\n");
        const HeaderFields fields = parsedFields(segment.left(headEnd));
        const QByteArray disposition = fieldValue(fields, "Content-Disposition");
        parts.append({headerParameter(disposition, "name"), headerParameter(disposition, "filename"),
                      fieldValue(fields, "Content-Type"), segment.mid(headEnd + 4)});
        // Skips only the line break, so position is again at the start of a delimiter, as the loop
        // expects.
        position = next + 2;
    }
    return parts;
}

// Shared by the slots and timers of one socket, which keep it alive. It does not own the socket,
// which deletes itself after disconnecting.
struct FakeBackend::Connection {
    QTcpSocket *socket = nullptr;
    // Bytes received but not yet parsed: part of a request, or several in a row.
    QByteArray buffer;
    bool answering = false;  // a delayed answer is pending; later requests wait for it
};

FakeBackend::FakeBackend(QObject *parent)
    : QObject(parent)
{
    listen(std::make_unique<QTcpServer>());
}

FakeBackend::FakeBackend(const QString &certificatePath, const QString &keyPath, QObject *parent)
    : QObject(parent)
    , _tls(true)
{
    const QSslCertificate certificate(readFile(certificatePath), QSsl::Pem);
    const QByteArray keyBytes = readFile(keyPath);
    // QSslKey must be told the algorithm and is null when the key is of another kind, so EC is
    // tried first and then RSA.
    QSslKey key(keyBytes, QSsl::Ec, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(keyBytes, QSsl::Rsa, QSsl::Pem);
    if (certificate.isNull() || key.isNull())
        qFatal("FakeBackend: unusable certificate %s or key %s", qPrintable(certificatePath), qPrintable(keyPath));

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Only HTTP/1.1 may be negotiated, since readFrom parses nothing but its text form.
    configuration.setAllowedNextProtocols({QByteArray(QSslConfiguration::NextProtocolHttp1_1)});
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    listen(std::move(server));
}

FakeBackend::~FakeBackend() = default;

void FakeBackend::listen(std::unique_ptr<QTcpServer> server)
{
    _server = std::move(server);
    // Emitted by both kinds of server, by the TLS one after the handshake.
    connect(_server.get(), &QTcpServer::pendingConnectionAvailable, this, &FakeBackend::accept);
    // Without a port argument the system picks a free one, so port() and baseUrl() have a usable
    // value only after this call.
    if (!_server->listen(QHostAddress::LocalHost))
        qFatal("FakeBackend: cannot listen: %s", qPrintable(_server->errorString()));
}

QString FakeBackend::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(_tls ? QLatin1String("https") : QLatin1String("http")).arg(port());
}

quint16 FakeBackend::port() const
{
    return _server->serverPort();
}

void FakeBackend::on(const QByteArray &method, const QString &path, FakeReply reply)
{
    on(method, path, [reply](const RecordedRequest &) { return reply; });
}

void FakeBackend::on(const QByteArray &method, const QString &path, QList<FakeReply> replies)
{
    Q_ASSERT(!replies.isEmpty());
    // The list is shared because a lambda's captures are const when it is called, and copies of
    // the handler must advance together. With 500 and 200 scripted, three requests get 500, 200,
    // 200.
    auto remaining = std::make_shared<QList<FakeReply>>(std::move(replies));
    on(method, path, [remaining](const RecordedRequest &) {
        return remaining->size() > 1 ? remaining->takeFirst() : remaining->first();
    });
}

void FakeBackend::on(const QByteArray &method, const QString &path, Handler handler)
{
    // Scripting a route again replaces its handler, along with any replies not yet used.
    _routes[{method, path}] = std::move(handler);
}

QList<RecordedRequest> FakeBackend::requestsTo(const QByteArray &method, const QString &path) const
{
    QList<RecordedRequest> found;
    for (const auto &request : _requests) {
        if (request.method == method && request.path == path)
            found.append(request);
    }
    return found;
}

void FakeBackend::accept()
{
    while (QTcpSocket *socket = _server->nextPendingConnection()) {
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        connect(socket, &QIODevice::readyRead, this, [this, connection] { readFrom(connection); });
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes may have arrived before readyRead was connected, and no signal would announce them
        // again.
        readFrom(connection);
    }
}

void FakeBackend::readFrom(const std::shared_ptr<Connection> &connection)
{
    connection->buffer += connection->socket->readAll();
    // One read can bring several requests, so the loop goes on until the buffer holds no complete
    // one or a reply is pending.
    while (!connection->answering) {
        QByteArray &buffer = connection->buffer;
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = buffer.left(headEnd);
        const qsizetype lineEnd = head.indexOf("\r\n");
        const QList<QByteArray> requestLine = head.left(lineEnd < 0 ? head.size() : lineEnd).split(' ');
        const HeaderFields fields = lineEnd < 0 ? HeaderFields() : parsedFields(head.mid(lineEnd + 2));
        if (requestLine.size() != 3 || !fieldValue(fields, "Transfer-Encoding").isEmpty()) {
            // The client under test sends every body with its length; anything else is a fault.
            answer(connection, FakeReply::raw(400, "FakeBackend reads only bodies with a Content-Length"), true);
            return;
        }
        // A missing Content-Length converts to 0, meaning no body.
        const qsizetype length = fieldValue(fields, "Content-Length").toLongLong();
        // The 4 is the blank line after the head: with headEnd 100 and length 20, the request is
        // complete at 124 bytes. Until then the next readyRead resumes here.
        if (buffer.size() < headEnd + 4 + length)
            return;

        RecordedRequest request;
        request.method = requestLine[0];
        const QByteArray target = requestLine[1];
        const qsizetype question = target.indexOf('?');
        // Decoded only after the cut at "?", so an encoded "%3F" stays part of the path.
        request.path = QUrl::fromPercentEncoding(target.left(question < 0 ? target.size() : question));
        if (question >= 0) {
            // Splitting at "&" and "=" before decoding keeps their encoded forms inside a key or
            // value.
            for (const QByteArray &item : target.mid(question + 1).split('&')) {
                const qsizetype equals = item.indexOf('=');
                request.query.append({decodedQueryPart(item.left(equals < 0 ? item.size() : equals)),
                                      equals < 0 ? QString() : decodedQueryPart(item.mid(equals + 1))});
            }
        }
        request.headers = fields;
        request.body = buffer.mid(headEnd + 4, length);
        // Takes off just this request; what remains is the start of the next one.
        buffer.remove(0, headEnd + 4 + length);

        const bool close = sameName(request.header("Connection"), "close");
        // The handler runs before the request is recorded, so in requests() it sees only earlier
        // ones. Recording comes before answering, so a client that has its reply finds the request
        // there.
        const FakeReply reply = replyTo(request);
        _requests.append(request);
        emit requestReceived();

        if (reply.delay.count() <= 0) {
            answer(connection, reply, close);
            continue;
        }
        connection->answering = true;
        // With the socket as context, the timer is dropped if the socket is deleted first.
        QTimer::singleShot(reply.delay, connection->socket, [this, connection, reply, close] {
            connection->answering = false;
            answer(connection, reply, close);
            // Picks up requests that were buffered during the delay. If the body is now going out
            // with pauses, answering is set again and this only gathers bytes.
            readFrom(connection);
        });
        return;
    }
}

void FakeBackend::answer(const std::shared_ptr<Connection> &connection, const FakeReply &reply, bool close)
{
    QTcpSocket *socket = connection->socket;
    if (reply.drop) {
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // The two framings exclude each other. Content-Length states the full body even if cutAfter
    // shortens it, so the client can tell that bytes are missing.
    if (reply.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    socket->write(head + "\r\n");
    writeBody(connection, reply, 0, close);
}

void FakeBackend::writeBody(const std::shared_ptr<Connection> &connection, const FakeReply &reply, qsizetype offset,
                            bool close)
{
    QTcpSocket *socket = connection->socket;
    const qsizetype end = reply.cutAfter >= 0 ? std::min(reply.cutAfter, reply.body.size()) : reply.body.size();
    const qsizetype piece = reply.pieceSize > 0 ? reply.pieceSize : std::max<qsizetype>(1, end);
    while (offset < end) {
        const QByteArray part = reply.body.mid(offset, std::min(piece, end - offset));
        // Chunk sizes are hexadecimal: 26 bytes are announced as "1a".
        socket->write(reply.chunked ? QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n" : part);
        offset += part.size();
        // No pause follows the last piece: 10 bytes in pieces of 4 go out as 4, 4 and 2, with
        // pauses at offsets 4 and 8. Without a pause the loop writes them all at once.
        if (offset < end && reply.pause.count() > 0) {
            connection->answering = true; // later requests on this connection wait
            QTimer::singleShot(reply.pause, socket, [this, connection, reply, offset, close] {
                writeBody(connection, reply, offset, close);
            });
            return;
        }
    }
    // A cut reply gets no closing chunk, so a chunked body also ends visibly incomplete.
    if (reply.cutAfter >= 0) {
        socket->disconnectFromHost(); // what was written still goes out
        return;
    }
    if (reply.chunked)
        socket->write("0\r\n\r\n");
    endAnswer(connection, close);
}

void FakeBackend::endAnswer(const std::shared_ptr<Connection> &connection, bool close)
{
    if (close) {
        connection->socket->disconnectFromHost();
        return;
    }
    // Only a paused reply leaves the flag set here, and then readFrom has long returned and must
    // be called again. After an unpaused reply the caller carries on reading itself.
    if (std::exchange(connection->answering, false))
        readFrom(connection);
}

FakeReply FakeBackend::replyTo(const RecordedRequest &request)
{
    // Method and decoded path must match exactly, including case.
    const auto route = _routes.find({request.method, request.path});
    if (route == _routes.end())
        return FakeReply::json(404, QJsonObject{{"detail", QStringLiteral("No route for %1 %2").arg(QString::fromLatin1(request.method), request.path)}});
    return route->second(request);
}
