#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

// One running program per user for links: the first start holds a lock and listens on a
// local socket in the user's runtime directory; a later start with a link hands the link
// over there and ends, and the running program delivers it (LinkDelivery) and asks for its
// window to come to the front. The socket takes only its own user's connections.
//
// Wire form: the later start writes the link as one line of UTF-8 (an empty line when its
// link was refused: only the window comes forward); the running program answers "ok\n".
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        first,      // this process listens for later starts
        handedOver, // the link went to the running program: this process ends
        alone,      // another program runs, but this start has no link for it (or it did not answer)
    };

    // The socket in the user's runtime directory (XDG_RUNTIME_DIR), or in the one given.
    static QString defaultSocketPath();
    static QString socketPathIn(const QString &runtimeDirectory);
    // Longest line a later start may send: the longest link in UTF-8 and its line break.
    static constexpr qsizetype maxLineBytes = 4 * 2048 + 1;

    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and listens, or hands the link to the program that holds it. Needs the
    // application object (the first start's socket runs on its event loop).
    Role start(const std::optional<QString> &link);

signals:
    void activationRequested();

private:
    bool handOver(const QString &line);
    bool listen();
    void serve(QLocalSocket *socket);
    void finishLine(QLocalSocket *socket, QByteArray line);

    QString _socketPath;
    QLockFile _lock;
    QLocalServer *_server = nullptr;
};
