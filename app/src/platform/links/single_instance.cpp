/*
 * A lock file decides which process comes first; that one serves a local socket, and a later start
 * with a link connects, writes one line and waits for the answer. start() chooses the role, with
 * listen() for the lock's holder and handOver() for a start that has a link. On the serving side a
 * connection passes through serve(), which checks the peer's user and limits the wait, and then
 * finishLine(), which delivers and answers. The sending side blocks up to a deadline, while the
 * serving side works on signals.
 */
#include "platform/links/single_instance.h"

#include "platform/links/link_delivery.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long a later start tries to reach the running program (which may be starting too).
constexpr int handOverMs = 5000;
// How long the running program waits for a connected start's line.
constexpr int lineWaitMs = 2000;

// The peer of a local connection runs as this process's user.
bool isOwnUser(const QLocalSocket &socket)
{
    // The kernel supplies these credentials, not the peer's own data. If they cannot be read, the
    // peer counts as another user.
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    const qintptr descriptor = socket.socketDescriptor();
    return descriptor >= 0
        && ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && credentials.uid == ::getuid();
}

void dropConnection(QLocalSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

QString SingleInstance::defaultSocketPath()
{
    return socketPathIn(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
}

QString SingleInstance::socketPathIn(const QString &runtimeDirectory)
{
    return QDir(runtimeDirectory).filePath(QStringLiteral("zelvane-links"));
}

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent)
    , _socketPath(std::move(socketPath))
    , _lock(_socketPath + QStringLiteral(".lock"))
{
    // Held for the whole run: only a holder that is gone makes it stale, never its age.
    _lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    // The lock is a member and is released after this body, so the socket closes while no other
    // start can hold the lock and listen on the same path.
    if (_server)
        _server->close();
}

SingleInstance::Role SingleInstance::start(const std::optional<QString> &link)
{
    // A repeated call finds the server and stays first without touching the lock again. The zero
    // makes the attempt return at once when another process holds it.
    if (_server || _lock.tryLock(0)) {
        listen();
        return Role::first;
    }
    if (!link)
        return Role::alone;
    const std::optional<QString> refusal = LinkDelivery::refusalOf(*link);
    if (!handOver(refusal ? QString() : *link)) {
        qCWarning(lcIncomingLinks).noquote() << "[Links] the running program did not take the link; this start runs on its own";
        return Role::alone;
    }
    if (refusal)
        qCWarning(lcIncomingLinks).noquote() << "[Links] refused a link from the command line:" << *refusal;
    qCInfo(lcIncomingLinks).noquote() << "[Links] handed over to the running program";
    return Role::handedOver;
}

bool SingleInstance::handOver(const QString &line)
{
    // One deadline covers the attempts to connect, the write and the wait for the answer together.
    const QDeadlineTimer deadline(handOverMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(_socketPath);
        // Only a failed connection is tried again. Once connected, a failure ends the hand-over,
        // so the line is not sent twice.
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write(line.toUtf8() + '\n');
            if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
                return false;
            // The wait returns false on a time-out or a closed connection; the line read then is
            // not "ok\n" and the hand-over counts as failed.
            while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()))) {
            }
            return socket.readLine() == "ok\n";
        }
        // The lock's holder may not be listening yet.
        QThread::msleep(100);
    }
    return false;
}

bool SingleInstance::listen()
{
    if (_server)
        return true;
    _server = new QLocalServer(this);
    // Must come before listen(), which creates the socket with these access rights.
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a run that ended without closing it (the lock says none runs).
    QLocalServer::removeServer(_socketPath);
    if (!_server->listen(_socketPath)) {
        qCWarning(lcIncomingLinks).noquote() << "[Links] later starts cannot hand links over:" << _server->errorString();
        delete std::exchange(_server, nullptr);
        return false;
    }
    connect(_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = _server->nextPendingConnection())
            serve(socket);
    });
    return true;
}

void SingleInstance::serve(QLocalSocket *socket)
{
    if (!isOwnUser(*socket)) {
        qCWarning(lcIncomingLinks).noquote() << "[Links] refused a connection of another user";
        dropConnection(socket);
        return;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // As a child of the socket the timer goes with it, so it cannot fire for a deleted connection.
    auto *wait = new QTimer(socket);
    wait->setSingleShot(true);
    connect(wait, &QTimer::timeout, socket, [socket] {
        qCWarning(lcIncomingLinks).noquote() << "[Links] refused a link from another start: it sent no line in time";
        dropConnection(socket);
    });
    wait->start(lineWaitMs);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, wait] {
        // Data may arrive in pieces. With neither a full line nor too many bytes, nothing happens
        // here and the timer, still running from the connection's start, limits the wait for the
        // rest.
        if (socket->canReadLine()) {
            wait->stop();
            finishLine(socket, socket->readLine(maxLineBytes + 1));
        } else if (socket->bytesAvailable() > maxLineBytes) {
            wait->stop();
            finishLine(socket, {});
        }
    });
}

void SingleInstance::finishLine(QLocalSocket *socket, QByteArray line)
{
    // One line per connection: whatever follows it is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    // A line cut off by the length limit has no break at its end, and neither has the empty array
    // passed for too many bytes. An empty line still arrives as "\n" and passes.
    if (!line.endsWith('\n')) {
        qCWarning(lcIncomingLinks).noquote() << "[Links] refused a link from another start: longer than"
                                     << maxLineBytes << "bytes";
        dropConnection(socket);
        return;
    }
    line.chop(1);
    if (!line.isEmpty())
        LinkDelivery::instance().deliver(QString::fromUtf8(line), LinkDelivery::Source::anotherStart);
    // This and the "ok" follow even when there was no link or deliver() refused it: the answer
    // says that the line was taken, not that the link was accepted.
    emit activationRequested();
    socket->write("ok\n");
    // Pending bytes are still written before the connection closes; the disconnected signal then
    // deletes the socket.
    socket->disconnectFromServer();
}
