#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <QList>
#include <QString>
#include <QStringList>

// Collects what is logged while it lives, for tests that look at what was written or must
// never be. Captures nest (the inner one ends first); each one sees the messages of its own
// lifetime. A capture installs its handler when it starts, also over QtTest's own (made at
// the start of QTest::qExec), and puts the one before back when it ends. The messages go on
// to the handler installed before only when ZELVANE_TEST_SHOW_LOG is set.
class LogCapture {
public:
    struct Options {
        // Only messages of this logging category ("zelvane.analytics"); empty: all.
        QByteArray category{};
        // Switches every zelvane.* category on, debug lines included, while it lives.
        bool allZelvaneLines = false;
    };

    LogCapture();
    explicit LogCapture(Options options);
    ~LogCapture();

    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    qsizetype size() const;
    // The lines joined by line breaks.
    QString text() const;
    bool contains(const QString &text) const;
    // The first line holding text, or a null text.
    QString lineWith(const QString &text) const;
    // What follows the prefix in each line that starts with it, from line `from` on.
    QStringList linesAfter(const QString &prefix, qsizetype from = 0) const;
    void clear();

private:
    friend struct LogCaptureHub;
    void take(const char *category, const QString &message);

    Options _options;
    QStringList _lines;
    QtMessageHandler _previous = nullptr;
};
