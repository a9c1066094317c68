/*
 * Hands Qt's log messages to the live LogCapture objects through one message handler.
 * LogCaptureHub keeps the captures, the count of those that want all zelvane lines, and the mutex
 * that guards both and the collected lines. Constructing a capture attaches it and destroying it
 * detaches it; in between, handle passes messages to take, which filters by category.
 */
#include "log_capture.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

// The one message handler behind every live capture.
struct LogCaptureHub {
    static QMutex &mutex()
    {
        static QMutex lock;
        return lock;
    }
    static QList<LogCapture *> &live()
    {
        static QList<LogCapture *> captures;
        return captures;
    }
    static int &zelvaneLineRequests()
    {
        static int count = 0;
        return count;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        QtMessageHandler forward = nullptr;
        {
            QMutexLocker locker(&mutex());
            for (LogCapture *capture : live())
                capture->take(context.category, message);
            if (qEnvironmentVariableIsSet("ZELVANE_TEST_SHOW_LOG")) {
                // Nested captures have handle itself as their previous handler, and forwarding to
                // that would recurse. The search from the newest back finds the one that replaced
                // a foreign handler.
                for (qsizetype i = live().size() - 1; i >= 0 && !forward; --i) {
                    if (live()[i]->_previous != handle)
                        forward = live()[i]->_previous;
                }
            }
        }
        // Called after the lock is released, so the earlier handler may read a capture; the mutex
        // is not recursive.
        if (forward)
            forward(type, context, message);
    }

    static void attach(LogCapture *capture, bool allZelvaneLines)
    {
        QMutexLocker locker(&mutex());
        capture->_previous = qInstallMessageHandler(handle);
        live().append(capture);
        // Only the first request sets the rules and only the last one to end clears them, so
        // nested captures don't switch each other's lines off.
        if (allZelvaneLines && zelvaneLineRequests()++ == 0)
            QLoggingCategory::setFilterRules(QStringLiteral("zelvane.*=true"));
    }

    static void detach(LogCapture *capture, bool allZelvaneLines)
    {
        QMutexLocker locker(&mutex());
        live().removeOne(capture);
        if (allZelvaneLines && --zelvaneLineRequests() == 0)
            QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(capture->_previous);
    }
};

LogCapture::LogCapture()
    : LogCapture(Options{})
{
}

LogCapture::LogCapture(Options options)
    : _options(std::move(options))
{
    LogCaptureHub::attach(this, _options.allZelvaneLines);
}

LogCapture::~LogCapture()
{
    LogCaptureHub::detach(this, _options.allZelvaneLines);
}

// Runs with the hub's mutex already held, so it must not lock it again.
void LogCapture::take(const char *category, const QString &message)
{
    if (_options.category.isEmpty() || _options.category == category)
        _lines.append(message);
}

QStringList LogCapture::lines() const
{
    QMutexLocker locker(&LogCaptureHub::mutex());
    return _lines;
}

qsizetype LogCapture::size() const
{
    QMutexLocker locker(&LogCaptureHub::mutex());
    return _lines.size();
}

QString LogCapture::text() const
{
    // Works on the copy from lines(), which does the locking; locking here as well would deadlock.
    return lines().join(u'\n');
}

bool LogCapture::contains(const QString &text) const
{
    return !lineWith(text).isNull();
}

QString LogCapture::lineWith(const QString &text) const
{
    for (const QString &line : lines()) {
        if (line.contains(text))
            return line;
    }
    return QString();
}

// An earlier size() passed as `from` limits the search to lines logged since.
QStringList LogCapture::linesAfter(const QString &prefix, qsizetype from) const
{
    QStringList result;
    const QStringList all = lines();
    for (qsizetype i = from; i < all.size(); ++i) {
        if (all[i].startsWith(prefix))
            result.append(all[i].mid(prefix.size()));
    }
    return result;
}

void LogCapture::clear()
{
    QMutexLocker locker(&LogCaptureHub::mutex());
    _lines.clear();
}
