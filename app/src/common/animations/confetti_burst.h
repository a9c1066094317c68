#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QWidget>

#include <memory>
#include <vector>

class ClockTimer;

// A burst of confetti over the whole window that ignores the pointer and removes itself
// when its ticks are over. Ticks run on the app-wide clock (about 60 a second).
class ConfettiBurst : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        int particleCount = 200;
        qreal angle = 90;  // degrees, 90 is upwards
        qreal spread = 270;
        qreal startVelocity = 45;
        qreal decay = 0.9;
        qreal gravity = 1;
        qreal drift = 0;
        int ticks = 200;
        qreal scalar = 1;
        QPointF origin{0.5, 0.3}; // fractions of the window's width and height
        QList<QColor> colors{QColor(0xFF26CCFFu), QColor(0xFFA25AFDu), QColor(0xFFFF5E7Eu),
                             QColor(0xFFFCFF42u), QColor(0xFFFFA62Du), QColor(0xFFFF36FFu)};
    };

    explicit ConfettiBurst(Settings settings, QWidget *parent = nullptr);
    ~ConfettiBurst() override;

    // Inserts a burst into the application's overlay, above everything.
    static void fire(Settings settings);

    int ticksLeft() const { return _ticksLeft; }
    void tick();

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Particle {
        QPointF position;
        qreal velocity;
        qreal angle; // radians
        qreal tilt;
        qreal wobble;
        QColor color;
    };
    void launch();

    Settings _settings;
    std::vector<Particle> _particles;
    int _ticksLeft;
    bool _launched = false;
    std::unique_ptr<ClockTimer> _timer;
};
