/*
 * Checks the sizes computed for the video guide's dialog and the behaviour of its playback
 * controls, on time that moves only when a test moves it. Before each test function and each data
 * row, init installs the manual clock, builds a scripted player with controls on top, and reports
 * the video as loaded. The tests then drive the controls and read the outcome from the player's
 * fields or from controlsVisible. The frame size test works on plain values and leaves the player
 * alone.
 */
#include "platform/async/manual_clock.h"
#include "common/widgets/video/video_player_controller.h"
#include "wizard/video_guide/location_video_guide_frame.h"
#include "wizard/video_guide/video_guide_controls.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// A player that loads when told and plays on a position the test sets.
class ScriptedPlayer final : public VideoPlayerController {
public:
    bool playing = false;
    std::chrono::milliseconds at{0};
    std::chrono::milliseconds length{60000};

    // Does nothing, so loading stays open until a test calls finishLoading().
    void initialize() override {}
    void finishLoading() { emit initialized(); }
    void play() override { playing = true; }
    void pause() override { playing = false; }
    void seekTo(Duration position) override { at = position; }
    // Built afresh from the fields at each call, so a position the test writes into `at` is what
    // the controls read next.
    VideoPlayerValue value() const override
    {
        return {.isPlaying = playing, .position = at, .duration = length, .aspectRatio = 16.0 / 9.0, .buffered = {}};
    }
    QWidget *createView(QWidget *parent) override { return new QWidget(parent); }
};

} // namespace

class VideoGuideTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Installed before the controls exist, so timers they start run on the manual clock. The
        // clock is a member and keeps its time between tests, hence the tests rely on relative
        // advances only.
        Clock::setInstance(&_clock);
        _player = std::make_unique<ScriptedPlayer>();
        _controls = std::make_unique<VideoGuideControls>(*_player);
        _controls->start();
        _player->finishLoading();
    }

    void cleanup()
    {
        // The controls were built on a reference to the player, so they have to go first.
        _controls.reset();
        _player.reset();
        Clock::setInstance(nullptr);
    }

    void frameSizes_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<double>("screenPadding");
        QTest::addColumn<QSizeF>("beforeLoading");
        QTest::addColumn<QSizeF>("for16by9");
        // 1440 * 73 / 90 = 1168 wide. With a 16:9 video the width decides: (1168 - 36) * 9 / 16 +
        // 36 = 672.75, which fits below 676.
        QTest::newRow("1440 x 900") << QSizeF(1440, 900) << 20.0 << QSizeF(1168, 676) << QSizeF(1168, 672.75);
        // Here the height decides: the full width of 1038.2 would need about 599.8 in height, more
        // than 584, so the width follows from (584 - 36) * 16 / 9 + 36.
        QTest::newRow("1280 x 700") << QSizeF(1280, 700) << 20.0 << QSizeF(1280 * 73.0 / 90.0, 584)
                                    << QSizeF(548 * 16.0 / 9.0 + 36, 584);
        // The width is 390 less 20 on either side. The expected height matches a border of 24
        // instead of 36: (350 - 24) * 9 / 16 + 24 = 207.375.
        QTest::newRow("390 x 844 is mobile") << QSizeF(390, 844) << 20.0 << QSizeF(350, 676) << QSizeF(350, 207.375);
    }

    void frameSizes()
    {
        QFETCH(QSizeF, screen);
        QFETCH(double, screenPadding);
        QFETCH(QSizeF, beforeLoading);
        QFETCH(QSizeF, for16by9);
        LocationVideoGuideFrame frame{.screen = screen,
                                      .mobile = LocationVideoGuideFrame::isMobileScreen(screen, false),
                                      .screenPadding = screenPadding,
                                      .popUpPadding = 50,
                                      .wide = screen.width() > 550 && screen.height() > 500};
        const auto near = [](QSizeF a, QSizeF b) {
            return std::abs(a.width() - b.width()) < 0.01 && std::abs(a.height() - b.height()) < 0.01;
        };
        QVERIFY2(near(frame.dialogFrameSize(std::nullopt), beforeLoading),
                 qPrintable(QStringLiteral("%1 x %2").arg(frame.dialogFrameSize(std::nullopt).width()).arg(frame.dialogFrameSize(std::nullopt).height())));
        QVERIFY(near(frame.dialogFrameSize(16.0 / 9.0), for16by9));
        QVERIFY(near(frame.dialogFrameSize(0), for16by9)); // no ratio reported: 16:9
    }

    void controlsHideDuringPlaybackOnly()
    {
        QVERIFY(_player->playing);
        // One millisecond short of the 3 s limit, then exactly on it, which pins the delay from
        // both sides.
        _clock.advance(2999ms);
        QVERIFY(_controls->controlsVisible.value());
        _clock.advance(1ms);
        QVERIFY(!_controls->controlsVisible.value());

        _controls->toggleControlsVisibility(); // shown by a tap, hidden again 3 s later
        QVERIFY(_controls->controlsVisible.value());
        _controls->toggleControlsVisibility(); // a tap while shown hides them at once
        QVERIFY(!_controls->controlsVisible.value());
        QVERIFY(!_controls->isHideTimerRunning());

        _controls->toggleControlsVisibility();
        _controls->togglePlayPause(); // paused: visible, no timer
        QVERIFY(!_player->playing);
        _clock.advance(10s);
        QVERIFY(_controls->controlsVisible.value());
        _controls->togglePlayPause();
        _clock.advance(3s);
        QVERIFY(!_controls->controlsVisible.value());
    }

    void scrubbingKeepsTheControls()
    {
        // Scrubbing has to hold the controls for longer than the usual 3 s, and letting go has to
        // start a full delay again.
        _controls->onScrubbingChanged(true);
        _clock.advance(10s);
        QVERIFY(_controls->controlsVisible.value());
        _controls->onScrubbingChanged(false);
        _clock.advance(3s);
        QVERIFY(!_controls->controlsVisible.value());
    }

    void seeksStayWithinTheVideo()
    {
        // 4 s from the start and 6 s from the end: the checks prove the clamping as long as
        // seekStep is longer than 6 s.
        _player->at = 4s;
        _controls->seekBy(-VideoGuideControls::seekStep);
        QCOMPARE(_player->at, 0ms);
        _player->at = 54s;
        _controls->seekBy(VideoGuideControls::seekStep);
        QCOMPARE(_player->at, 60s);
    }

private:
    ManualClock _clock;
    std::unique_ptr<ScriptedPlayer> _player;
    std::unique_ptr<VideoGuideControls> _controls;
};

// Returns qExec's result, which is 0 when all tests pass.
int runVideoGuideTest(int argc, char **argv)
{
    VideoGuideTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "video_guide_test.moc"
