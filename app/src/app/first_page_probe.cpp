#include "app/first_page_probe.h"

#include "app/start_up_trace.h"
#include "platform/host/engine.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

void FirstPageProbe::startIfAsked(Engine &engine)
{
    if (qEnvironmentVariableIntValue(environmentVariable) == 1)
        new FirstPageProbe(engine);
}

FirstPageProbe::FirstPageProbe(Engine &engine)
    : QObject(&engine)
    , _view(engine.view())
{
    _sinceEntry.start();
    qApp->installEventFilter(this);
}

qint64 FirstPageProbe::memoryKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool FirstPageProbe::eventFilter(QObject *watched, QEvent *event)
{
    // Paint events reach the view only once the first frame is released, so the first one
    // inside the view paints the first page.
    if (!_painted && event->type() == QEvent::Paint && _view) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget != _view && _view->isAncestorOf(widget)) {
            _painted = true;
            // After the whole frame has been painted and put on the screen.
            QTimer::singleShot(0, this, &FirstPageProbe::report);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FirstPageProbe::report()
{
    qApp->removeEventFilter(this);
    StartUpTrace::mark("first page painted");
    std::printf("first page painted after %lld ms; resident memory %lld kB\n",
                static_cast<long long>(_sinceEntry.elapsed()), static_cast<long long>(memoryKb("VmRSS")));
    // The desktop entry the window says it belongs to (its name and icon come from there).
    std::printf("desktop file name: %s\n", qPrintable(QGuiApplication::desktopFileName()));
    std::fflush(stdout);
    emit firstPagePainted();
    QCoreApplication::exit(0);
}
