#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <utility>

class QTcpServer;
class QTcpSocket;

using HeaderFields = QList<std::pair<QByteArray, QByteArray>>;

// One scripted answer of FakeBackend.
struct FakeReply {
    int status = 200;
    QByteArray body{};
    HeaderFields headers{};
    std::chrono::milliseconds delay{0};
    bool drop = false;  // close the connection instead of answering
    // How the body goes out: at once (0), or in pieces of this many bytes, `pause` apart.
    qsizetype pieceSize = 0;
    std::chrono::milliseconds pause{0};
    // Transfer-Encoding: chunked (one chunk a piece) instead of a Content-Length.
    bool chunked = false;
    // Close the connection after this many bytes of the body (the rest never comes); -1: none.
    qsizetype cutAfter = -1;

    static FakeReply json(int status, const QJsonValue &body);
    static FakeReply raw(int status, QByteArray body, QByteArray contentType = "text/plain");
    static FakeReply empty(int status);
    static FakeReply dropped();

    FakeReply delayed(std::chrono::milliseconds by) const;
    FakeReply withHeader(QByteArray name, QByteArray value) const;
    // The body sent in chunks of pieceSize bytes (the last one may be shorter), pause apart.
    FakeReply inChunks(qsizetype pieceSize, std::chrono::milliseconds pause = {}) const;
    FakeReply cutOffAfter(qsizetype bodyBytes) const;
};

// Table columns of replies (QTest::addColumn<FakeReply>, QList<FakeReply>).
Q_DECLARE_METATYPE(FakeReply)

// One part of a multipart/form-data body as the server received it.
struct MultipartPart {
    QByteArray name{};
    QByteArray fileName{};  // empty for a text field
    QByteArray contentType{};
    QByteArray body{};

    bool isFile() const { return !fileName.isEmpty(); }
};

// A request as FakeBackend received it.
struct RecordedRequest {
    QByteArray method{};
    QString path{};                                // decoded, without the query
    QList<std::pair<QString, QString>> query{};    // decoded, in order
    HeaderFields headers{};
    QByteArray body{};

    bool hasHeader(const QByteArray &name) const;
    QByteArray header(const QByteArray &name) const;  // any case; the first of that name
    QString queryValue(const QString &key) const;
    QJsonValue json() const;
    // The parts of a multipart/form-data body, in order; empty for any other body.
    QList<MultipartPart> multipartParts() const;
};

// A real HTTP/1.1 server on 127.0.0.1 (a free port) for tests: answers per method and
// path as scripted, records every request, and can delay an answer or drop the
// connection. With a certificate and key it speaks HTTPS. Unscripted routes get 404.
//
// Qt's network layer may send a GET again on a new connection when a connection closes
// before any byte of the answer came, so a dropped GET can be recorded more than once.
// Request bodies must come with a Content-Length (the client under test always sends one);
// a reply may go out chunked, in pieces, or cut off.
class FakeBackend : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeReply(const RecordedRequest &request)>;

    explicit FakeBackend(QObject *parent = nullptr);
    FakeBackend(const QString &certificatePath, const QString &keyPath, QObject *parent = nullptr);
    ~FakeBackend() override;

    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>", without a final slash.
    QString baseUrl() const;
    quint16 port() const;

    // Every request to the route gets this reply.
    void on(const QByteArray &method, const QString &path, FakeReply reply);
    // The requests to the route get these replies in turn; the last one repeats.
    void on(const QByteArray &method, const QString &path, QList<FakeReply> replies);
    // The reply is computed from each request.
    void on(const QByteArray &method, const QString &path, Handler handler);

    const QList<RecordedRequest> &requests() const { return _requests; }
    QList<RecordedRequest> requestsTo(const QByteArray &method, const QString &path) const;

signals:
    void requestReceived();

private:
    struct Connection;

    void listen(std::unique_ptr<QTcpServer> server);
    void accept();
    void readFrom(const std::shared_ptr<Connection> &connection);
    void answer(const std::shared_ptr<Connection> &connection, const FakeReply &reply, bool close);
    // Writes the body from offset on, piece by piece; reads the next request once it is all out.
    void writeBody(const std::shared_ptr<Connection> &connection, const FakeReply &reply, qsizetype offset, bool close);
    void endAnswer(const std::shared_ptr<Connection> &connection, bool close);
    FakeReply replyTo(const RecordedRequest &request);

    bool _tls = false;
    QList<RecordedRequest> _requests;
    std::map<std::pair<QByteArray, QString>, Handler> _routes;
    std::unique_ptr<QTcpServer> _server;  // last: its sockets go before the routes
};
