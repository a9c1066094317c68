#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class Engine;
class QWidget;

// The start-up benchmark's mode: with ZELVANE_EXIT_AFTER_FIRST_PAGE=1 in the environment
// the program prints, once the first page has been painted, how long that took from the
// library's entry point and the resident memory at that moment, then quits.
class FirstPageProbe : public QObject {
    Q_OBJECT
public:
    static inline const char *environmentVariable = "ZELVANE_EXIT_AFTER_FIRST_PAGE";

    // Starts a probe when the environment asks for one; it lives until the program quits.
    static void startIfAsked(Engine &engine);

    explicit FirstPageProbe(Engine &engine);

    // A field of /proc/self/status ("VmRSS") in kB; -1 when unknown.
    static qint64 memoryKb(const char *field);

signals:
    void firstPagePainted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report();

    QPointer<QWidget> _view;
    QElapsedTimer _sinceEntry;
    bool _painted = false;
};
