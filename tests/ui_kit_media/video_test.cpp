/*
 * Drives the full-screen video page and its preview against a fake player, so that loading,
 * failure and playback change only when a test says so. FakePlayers installs a factory that
 * records the players it makes; PlayerFixture sets up the window, then that factory, and only then
 * opens the page, so the page's request lands in the record. Hide delays are checked to the
 * millisecond by advancing the kit's clock. One test uses the platform's player instead and waits
 * in real time.
 */
#include "../ui_kit/kit_fixture.h"
#include "test_main.h"

#include "common/widgets/video/full_screen_video_player.h"
#include "common/widgets/video/qt_video_player_controller.h"
#include "common/widgets/video/video_buttons.h"
#include "common/widgets/video/video_player_guides.h"
#include "common/widgets/video/video_progress_bar_with_time.h"

#include <QApplication>
#include <QSignalSpy>

namespace video_test {

using namespace std::chrono_literals;
using Duration = VideoPlayerValue::Duration;

namespace {

// A player driven by the test: initialisation ends when the test says so.
class FakeVideoPlayer final : public VideoPlayerController {
public:
    explicit FakeVideoPlayer(QString address) : address(std::move(address)) {}

    void initialize() override { ++initializeCalls; }
    void play() override { setPlaying(true); }
    void pause() override { setPlaying(false); }
    // Takes the target as given, without limiting it to the video's length, so a test on the ends
    // of the video measures the limits kept by the page and not by the fake.
    void seekTo(Duration to) override
    {
        current.position = to;
        seeks.append(to);
        emit changed();
    }
    VideoPlayerValue value() const override { return current; }
    QWidget *createView(QWidget *parent) override { return new QWidget(parent); }

    // The length is stored before the signal goes out, so a slot that reads value() during
    // initialized() already sees it. The expected seeks of 60 s and 120 s below rest on the
    // default of two minutes.
    void succeed(Duration duration = 120s)
    {
        current.duration = duration;
        emit initialized();
    }
    void fail() { emit initializationFailed(); }
    void setPlaying(bool playing)
    {
        current.isPlaying = playing;
        emit changed();
    }

    QString address;
    int initializeCalls = 0;
    // Public so that a test can move the position without adding to seeks or emitting changed().
    VideoPlayerValue current;
    QList<Duration> seeks;
};

// Records every player the page asks for.
struct FakePlayers {
    // The caller of the factory owns the players, so these are guarded pointers: an entry turns
    // null when its player is deleted, while the list keeps its size and still counts the
    // requests.
    QList<QPointer<FakeVideoPlayer>> made;
    QStringList addresses;

    FakePlayers()
    {
        // The lambda holds a pointer to this object, so it must not stay installed longer than the
        // object lives; the destructor replaces it.
        VideoPlayerFactory::install([this](const QString &address) {
            auto player = std::make_unique<FakeVideoPlayer>(address);
            // Noted before the return hands ownership to the caller. The address goes into a list
            // of its own because the player may be deleted by the time a test compares it.
            made.append(player.get());
            addresses.append(address);
            return player;
        });
    }
    ~FakePlayers() { VideoPlayerFactory::install({}); }
    // Needs at least one recorded player, and returns null once the latest one has been deleted.
    FakeVideoPlayer *last() const { return made.last(); }
};

// The member order matters: the kit comes up before the factory is installed, and on the way out
// the factory is removed before the kit is destroyed.
struct PlayerFixture {
    KitFixture kit{QSize(800, 600)};
    FakePlayers players;
    QPointer<FullScreenVideoPlayer> page;

    explicit PlayerFixture(const QString &video = "https://v.example/a.mp4",
                           const QString &fallback = "https://v.example/b.mp4")
    {
        // The assignment inside the builder both notes the page and returns it. The addresses are
        // captured by value, so the builder does not depend on the constructor's reference
        // arguments.
        kit.navigator.toPage({.name = "/video",
                              .page = [this, video, fallback] { return page = new FullScreenVideoPlayer(video, fallback, {}); },
                              .transition = RouteTransition::None});
        widget_helpers::settle();
    }

    // A spot near the corner, where the tests count on hitting the page itself and not one of its
    // controls.
    void tapPage() { kit.tap(page, QPoint(5, 5)); }
    void started()
    {
        players.last()->succeed();
        widget_helpers::settle();
    }
};

} // namespace

class VideoTest : public QObject {
    Q_OBJECT

private slots:
    void formatsMinutesAndSeconds_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("75 s") << qint64(75'000) << "01:15";
        // The sum is 3725 s, or 62 min 5 s; the full hour is left out and 02:05 remains.
        QTest::newRow("hours dropped") << qint64((3600 + 2 * 60 + 5) * 1000) << "02:05";
        // Cut down to whole seconds: rounding would give 01:00.
        QTest::newRow("part of a second") << qint64(59'999) << "00:59";
    }

    void formatsMinutesAndSeconds()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(VideoProgressBarWithTime::formatDuration(Duration(ms)), text);
    }

    void controlsHideThreeSecondsAfterPlaybackStarts()
    {
        PlayerFixture f;
        QVERIFY(!f.page->isInitialized());
        QVERIFY(!f.page->playPauseButton()->isVisibleTo(f.page)); // the preview stands alone
        f.started();
        // succeed() does not set the playing flag, so it is true here only because the page called
        // play() on its own.
        QVERIFY(f.players.last()->current.isPlaying);
        QVERIFY(f.page->playPauseButton()->isVisibleTo(f.page));
        QVERIFY(f.page->closeButton()->isVisibleTo(f.page));
        // One millisecond short of three seconds, then the missing one: the pair pins the delay at
        // exactly 3000 ms.
        f.kit.advance(2999ms);
        QVERIFY(f.page->showControls());
        f.kit.advance(1ms);
        QVERIFY(!f.page->showControls());
        QVERIFY(!f.page->progressBar()->isVisibleTo(f.page));
        f.tapPage();
        QVERIFY(f.page->showControls());
        QVERIFY(f.page->hideTimerRunning());
    }

    void tapBeforeReadyKeepsControlsHidden()
    {
        PlayerFixture f;
        // While loading, the tap turns the controls off although none are drawn yet, and the start
        // of playback does not turn them back on. It takes the second tap to show them.
        f.tapPage();
        QVERIFY(!f.page->showControls());
        f.started();
        QVERIFY(!f.page->playPauseButton()->isVisibleTo(f.page));
        f.kit.advance(5s);
        QVERIFY(!f.page->showControls());
        f.tapPage();
        QVERIFY(f.page->playPauseButton()->isVisibleTo(f.page));
    }

    void pausingKeepsControlsAndResumingHidesThem()
    {
        PlayerFixture f;
        f.started();
        // Two seconds of the wait are left when the pause comes. Had the pause not stopped it, the
        // controls would be gone well within the next ten seconds.
        f.kit.advance(1s);
        f.kit.tap(f.page->playPauseButton());
        QVERIFY(!f.players.last()->current.isPlaying);
        QVERIFY(!f.page->playPauseButton()->showsPause());
        f.kit.advance(10s);
        QVERIFY(f.page->showControls());
        f.kit.tap(f.page->playPauseButton());
        QVERIFY(f.page->playPauseButton()->showsPause());
        f.kit.advance(3s);
        QVERIFY(!f.page->showControls());
    }

    void scrubbingHoldsControlsAndReleaseRestartsTheWait()
    {
        PlayerFixture f;
        f.started();
        auto *bar = f.page->progressBar();
        const QPoint middle(bar->barRect().left() + bar->barRect().width() / 2, bar->barRect().center().y());
        // Uses up two of the three seconds, so a timer that kept running during the press would
        // hide the controls one second later.
        f.kit.advance(2s);
        QTest::mousePress(bar, Qt::LeftButton, {}, middle);
        QVERIFY(f.page->isScrubbing());
        QCOMPARE(bar->barRect().height(), 8);
        QCOMPARE(f.players.last()->seeks.last(), 60s); // half of two minutes
        f.kit.advance(10s);
        QVERIFY(f.page->showControls());
        QTest::mouseRelease(bar, Qt::LeftButton, {}, middle);
        QVERIFY(!f.page->isScrubbing());
        // Counted from the release, the wait is a full three seconds again, not the one second
        // that was left at the press.
        f.kit.advance(2999ms);
        QVERIFY(f.page->showControls());
        f.kit.advance(1ms);
        QVERIFY(!f.page->showControls());
    }

    void tapAtTheBarsEndsSeeksToTheEnds()
    {
        PlayerFixture f;
        f.started();
        auto *bar = f.page->progressBar();
        const QRect r = bar->barRect();
        // QRect::right() is left + width - 1, so one more pixel is needed to make the distance
        // from the left edge equal the full width, and the seek the full 120 s.
        f.kit.tap(bar, QPoint(r.right() + 1, r.center().y()));
        QCOMPARE(f.players.last()->seeks.last(), 120s);
        f.kit.tap(bar, QPoint(r.left(), r.center().y()));
        QCOMPARE(f.players.last()->seeks.last(), 0s);
    }

    void seekButtonsStopAtTheEnds_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<qint64>("expected");
        // A button moves by 10 s and stops at the ends: 4 - 10 gives 0 and not -6, and 117 + 10
        // gives 120 and not 127.
        QTest::newRow("back from 4 s") << qint64(4'000) << false << qint64(0);
        QTest::newRow("back from 30 s") << qint64(30'000) << false << qint64(20'000);
        QTest::newRow("forward 3 s before the end") << qint64(117'000) << true << qint64(120'000);
        QTest::newRow("forward from 30 s") << qint64(30'000) << true << qint64(40'000);
    }

    void seekButtonsStopAtTheEnds()
    {
        QFETCH(qint64, position);
        QFETCH(bool, forward);
        QFETCH(qint64, expected);
        PlayerFixture f;
        f.started();
        // No changed() is emitted, so the page has to ask the player for the position when the
        // button is tapped.
        f.players.last()->current.position = Duration(position);
        f.kit.tap(forward ? f.page->seekForwardButton() : f.page->seekBackButton());
        QCOMPARE(f.players.last()->seeks.last(), Duration(expected));
    }

    void failedVideoTriesTheFallbackOnceThenOffersClose()
    {
        PlayerFixture f;
        f.players.last()->fail();
        widget_helpers::settle();
        QCOMPARE(f.players.addresses, (QStringList{"https://v.example/a.mp4", "https://v.example/b.mp4"}));
        QVERIFY(f.players.made.first().isNull()); // released
        // While the fallback is still loading, the first failure is not shown to the user.
        QVERIFY(!f.page->closeButton()->isVisibleTo(f.page));
        f.players.last()->fail();
        widget_helpers::settle();
        // The second failure asks for no third player.
        QCOMPARE(f.players.made.size(), 2);
        QVERIFY(f.page->hasFailed());
        QVERIFY(!f.page->playPauseButton()->isVisibleTo(f.page));
        QVERIFY(f.page->closeButton()->isVisibleTo(f.page));
        f.kit.tap(f.page->closeButton());
        QVERIFY(f.page.isNull());
        QCOMPARE(f.kit.navigator.stack().size(), 1);
    }

    void sameAddressIsNotRetried()
    {
        // With equal addresses the first failure is final, so a single fail() is enough to reach
        // the failed state.
        PlayerFixture f("https://v.example/a.mp4", "https://v.example/a.mp4");
        f.players.last()->fail();
        widget_helpers::settle();
        QCOMPARE(f.players.made.size(), 1);
        QVERIFY(f.page->closeButton()->isVisibleTo(f.page));
    }

    // Escape leaves the page whatever state the video is in, and only the page.
    void escapeLeavesThePage_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("loading") << 0;
        QTest::newRow("playing") << 1;
        QTest::newRow("failed") << 2;
    }

    void escapeLeavesThePage()
    {
        QFETCH(int, state);
        PlayerFixture f("https://v.example/a.mp4", "https://v.example/a.mp4");
        if (state == 1)
            f.started();
        if (state == 2)
            f.players.last()->fail();
        widget_helpers::settle();
        QPointer<FakeVideoPlayer> player = f.players.last();
        QTest::keyClick(f.kit.host.window(), Qt::Key_Escape);
        widget_helpers::settle();
        QVERIFY(f.page.isNull());
        QVERIFY(player.isNull()); // released with the page
        QCOMPARE(f.kit.navigator.stack().size(), 1);
        // A hide timer left behind by the page would still be counted here, which matters most in
        // the "playing" row, where the wait has just begun.
        QCOMPARE(f.kit.clock.pendingTimerCount(), 0);
    }

    // The platform's player ends a failed load in the failure signal (which is what lets the
    // page fall back and offer its close button), never in success.
    void platformPlayerReportsAnAddressThatDoesNotLoad()
    {
        QtVideoPlayerController player("file:///nonexistent/zelvane-guide.mp4");
        // Both spies are attached before initialize(), so a signal emitted inside that call is
        // counted too.
        QSignalSpy failed(&player, &VideoPlayerController::initializationFailed);
        QSignalSpy ready(&player, &VideoPlayerController::initialized);
        player.initialize();
        // wait() notices only signals that arrive after it starts. The count is therefore checked
        // first, or a failure reported within initialize() would run into the ten-second limit.
        QVERIFY(failed.count() == 1 || failed.wait(10000));
        // Gives a repeated failure or a late success the chance to arrive before the counts are
        // compared.
        widget_helpers::settle();
        QCOMPARE(failed.count(), 1);
        QCOMPARE(ready.count(), 0);
    }

    void previewOpensThePlayerPage()
    {
        KitFixture kit(QSize(1280, 800));
        FakePlayers players;
        auto *preview = new VideoPlayerGuides("https://v.example/a.mp4", "https://v.example/a.mp4", {}, kit.page);
        preview->show();
        widget_helpers::settle();
        // 570 / 1.675 is about 340.3, so the height is 340.
        QCOMPARE(preview->size(), QSize(570, qRound(570 / 1.675)));
        kit.tap(preview->playButton());
        QCOMPARE(kit.navigator.stack().size(), 2);
        // A single address after the tap shows that the preview itself asked for no player.
        QCOMPARE(players.addresses, QStringList{"https://v.example/a.mp4"});
        kit.host.resize(500, 800);
        widget_helpers::settle();
        QCOMPARE(preview->width(), 460);
    }
};

ZELVANE_TEST_MAIN(VideoTest)

} // namespace video_test

#include "video_test.moc"
