// The start-up baseline: an empty Qt Widgets window (1280 x 800) that quits after
// its first paint and prints the same line as the program's first-page probe, so
// tools/startup_benchmark.sh can time both alike (--baseline). Built a second time with
// BASELINE_WITH_TEXT_LINE (text_line_window_baseline), the window shows one line of text
// in the default font: what any window with text pays for the font machinery (fontconfig,
// FreeType, HarfBuzz and a face) over an empty one.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

long long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class EmptyWindow : public QWidget {
public:
    QElapsedTimer sinceStart;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (_painted)
            return;
        _painted = true;
        QTimer::singleShot(0, this, [this] {
            std::printf("first page painted after %lld ms; resident memory %lld kB\n",
                        static_cast<long long>(sinceStart.elapsed()), residentKb());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

private:
    bool _painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    EmptyWindow window;
#ifdef BASELINE_WITH_TEXT_LINE
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Select interface language")));
#endif
    window.sinceStart.start();
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
