#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QLockFile>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// A data directory or data file the backend cannot use. The message says what is wrong and
// what to do; nothing has been changed on disk.
class DemoStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The demo backend's state: one SQLite file ("demo.sqlite") in the data directory.
//
// Resources are kept as JSON records (kind, id, parent id, body) so that a later screen
// adds its calls without a schema change; one-time codes, tokens and uploaded pictures have
// tables of their own. Every statement binds its values.
//
// Opening never overwrites data on its own: a directory that does not exist or is empty is a
// first start (the file is created; the caller seeds it and notes that in the meta value
// "seeded_at"); a directory that holds other things but no data file, or a file that is not a
// demo database of this version, is a DemoStoreError, unless a fresh start was asked for.
class DemoStore {
public:
    enum class OpenMode { keepExisting, startAfresh };

    DemoStore(const QString &directory, OpenMode mode);
    ~DemoStore();

    DemoStore(const DemoStore &) = delete;
    DemoStore &operator=(const DemoStore &) = delete;

    static QString fileName() { return QStringLiteral("demo.sqlite"); }
    QString filePath() const { return _filePath; }

    QString meta(const QString &key) const;
    void setMeta(const QString &key, const QString &value);

    // Records, in the order they were first written.
    std::optional<QJsonObject> record(const QString &kind, const QString &id) const;
    QList<QJsonObject> records(const QString &kind) const;
    QList<QJsonObject> children(const QString &kind, const QString &parent) const;
    std::optional<QString> parentOf(const QString &kind, const QString &id) const;
    // Writes the record; an existing one keeps its place in the order.
    void put(const QString &kind, const QString &id, const QString &parent, const QJsonObject &body);
    bool remove(const QString &kind, const QString &id);

    // One-time codes, kept as hashes.
    void addCode(const QString &email, const QString &purpose, const QByteArray &codeHash, qint64 expiresAtMs);
    // Marks the newest unused, unexpired code of the address and purpose used when it has this
    // hash; true when it did.
    bool useCode(const QString &email, const QString &purpose, const QByteArray &codeHash, qint64 nowMs);

    // Tokens, kept as hashes.
    struct Token {
        QString kind;
        QString userId;
        qint64 expiresAtMs = 0;
        bool used = false;
    };
    void addToken(const QByteArray &tokenHash, const QString &kind, const QString &userId, qint64 expiresAtMs);
    std::optional<Token> token(const QByteArray &tokenHash) const;
    // Marks an unused token used; false when it was used already (a second spender loses).
    bool spendToken(const QByteArray &tokenHash);

    // Uploaded pictures.
    void putMedia(const QString &id, const QByteArray &contentType, const QByteArray &bytes);
    std::optional<std::pair<QByteArray, QByteArray>> media(const QString &id) const; // type, bytes

    // Runs the step inside one transaction; an exception rolls it back and goes on. Nested
    // calls join the outer transaction.
    template<typename Step>
    auto transaction(Step step)
    {
        begin();
        Finish finish{*this};
        if constexpr (std::is_void_v<decltype(step())>) {
            step();
            finish.commit();
        } else {
            auto result = step();
            finish.commit();
            return result;
        }
    }

private:
    // Rolls back unless committed, so a step that throws leaves nothing behind.
    struct Finish {
        DemoStore &store;
        bool done = false;
        void commit()
        {
            done = true;
            store.commit();
        }
        ~Finish()
        {
            if (!done)
                store.rollback();
        }
    };

    void begin();
    void commit();
    void rollback();
    void createSchema();
    void checkSchema() const;

    std::unique_ptr<QLockFile> _lock;
    QString _connectionName;
    QString _filePath;
    QSqlDatabase _db;
    int _transactionDepth = 0;
};
