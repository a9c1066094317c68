/*
 * Throws coloured pieces from one point and fades them out. fire() shows a burst in the
 * navigator's overlay; the first real size, or failing that the first tick, makes launch() create
 * the particles. Each tick then moves them and asks for a repaint, and the last one emits
 * finished(), on which fire() closes the overlay entry.
 */
#include "common/animations/confetti_burst.h"

#include "platform/async/clock.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

ConfettiBurst::ConfettiBurst(Settings settings, QWidget *parent)
    : QWidget(parent)
    , _settings(std::move(settings))
    , _ticksLeft(_settings.ticks)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // At 16 ms a tick, the default 200 ticks last about 3.2 seconds.
    _timer = Clock::instance().startRepeating(16ms, [this] { tick(); });
}

ConfettiBurst::~ConfettiBurst() = default;

void ConfettiBurst::fire(Settings settings)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    OverlayOptions options{.kind = OverlayKind::Entry, .modal = false};
    options.placement = [](const QRect &area, const QWidget &) { return area; };
    // The builder needs the entry that show() has yet to return, so both share this holder. The
    // inner QPointer turns null if the entry is destroyed earlier, and the close is then skipped.
    auto entry = std::make_shared<QPointer<OverlayEntry>>();
    *entry = navigator->overlay().show(
        [settings, entry] {
            auto *burst = new ConfettiBurst(settings);
            connect(burst, &ConfettiBurst::finished, burst, [entry] {
                if (*entry)
                    (*entry)->close();
            });
            return burst;
        },
        std::move(options));
    // The layer above everything lets every pointer event through to what lies below.
    if (*entry && (*entry)->content() && (*entry)->content()->parentWidget())
        (*entry)->content()->parentWidget()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ConfettiBurst::launch()
{
    _launched = true;
    auto *random = QRandomGenerator::global();
    const QPointF origin(width() * _settings.origin.x(), height() * _settings.origin.y());
    const qreal centre = _settings.angle * M_PI / 180;
    const qreal spread = _settings.spread * M_PI / 180;
    _particles.clear();
    _particles.reserve(size_t(_settings.particleCount));
    for (int i = 0; i < _settings.particleCount; ++i) {
        // Spreads the pieces evenly to both sides of the centre: 90 with a spread of 270 gives -45
        // to 225 degrees.
        const qreal angle = centre + (random->generateDouble() - 0.5) * spread;
        // Between half and full start speed, so 22.5 to 45 by default.
        const qreal velocity = _settings.startVelocity * (0.5 + random->generateDouble() * 0.5);
        // Colours are dealt out in turn; the lower limit of 1 avoids a remainder by zero when the
        // list is empty.
        _particles.push_back({origin, velocity, angle, random->generateDouble() * M_PI, random->generateDouble() * 10,
                              _settings.colors.value(i % std::max<qsizetype>(1, _settings.colors.size()))});
    }
}

void ConfettiBurst::resizeEvent(QResizeEvent *)
{
    // Waits for a real size because the origin is a fraction of it; later resizes do not start the
    // burst again.
    if (!_launched && width() > 0 && height() > 0)
        launch();
}

void ConfettiBurst::tick()
{
    if (_ticksLeft <= 0)
        return;
    if (!_launched)
        launch();
    for (Particle &p : _particles) {
        // Widget y grows downwards, hence the minus sign. Only the speed decays while gravity adds
        // a constant 3: a piece sent straight up at 45 rises 42, then 37.5, and in the end sinks
        // by nearly 3 a tick.
        p.position += QPointF(std::cos(p.angle) * p.velocity + _settings.drift, -std::sin(p.angle) * p.velocity + 3 * _settings.gravity);
        p.velocity *= _settings.decay;
        p.wobble += 0.1;
        p.tilt += 0.1;
    }
    --_ticksLeft;
    update();
    if (_ticksLeft == 0) {
        _timer.reset();
        // Emitted last, as the handler closes the entry that shows this widget.
        emit finished();
    }
}

void ConfettiBurst::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal fade = qreal(_ticksLeft) / std::max(1, _settings.ticks);
    for (const Particle &p : _particles) {
        QColor color = p.color;
        // The factor keeps pieces opaque for the first third: of 200 ticks, 150 left gives 1 and
        // 100 left gives 0.75.
        color.setAlphaF(std::clamp(fade * 1.5, 0.0, 1.0));
        painter.setBrush(color);
        painter.save();
        painter.translate(p.position);
        painter.rotate(p.tilt * 180 / M_PI);
        const qreal s = 6 * _settings.scalar;
        // The height swings with the wobble as if the piece were turning over; the added 1 keeps
        // it visible when edge-on.
        painter.drawRect(QRectF(-s / 2, -s * std::abs(std::sin(p.wobble)) / 2, s, s * std::abs(std::sin(p.wobble)) + 1));
        painter.restore();
    }
}
