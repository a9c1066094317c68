/*
 * Exercises the desktop host around the app: the first window frame, the image picker's method
 * channel, the messenger's replies and what a new main window sets up. The picker tests send calls
 * through a messenger to the channel, which asks a scripted panel instead of a dialog; the panel
 * answers at once and keeps the options it was given for later checks. A channel has to be
 * configured on the messenger before a caller invokes it. Each _data slot supplies the rows for
 * the slot of the same name.
 */
#include "async_test.h"
#include "test_main.h"

#include "image_open_panel_channel.h"
#include "main.h"
#include "main_window.h"
#include "platform/host/engine.h"
#include "window_geometry.h"

#include <QApplication>
#include <QSignalSpy>

namespace host_test {

namespace {

// Stands in for the file dialog: records what it was asked and answers as scripted.
class ScriptedPanel final : public ImageOpenPanel {
public:
    // No value plays a cancelled dialog, which differs from a chosen but empty list.
    std::optional<QStringList> answer;
    std::optional<Options> lastOptions;
    int presented = 0;

    // Runs the completion before returning, so the count and the options are already recorded when
    // the reply goes out.
    void present(QWidget *, const Options &options, Completion completion) override
    {
        ++presented;
        lastOptions = options;
        completion(answer);
    }
};

} // namespace

class HostTest : public QObject {
    Q_OBJECT
private slots:
    void initialFrame_data()
    {
        QTest::addColumn<QRect>("visible");
        QTest::addColumn<QRect>("expected");
        // Width: 1920 - 1240 leaves 680, so x is 340. Height: 1055 - 900 leaves 155, and the half
        // of 77.5 is expected as 78.
        QTest::newRow("large screen caps at 1240x900") << QRect(0, 0, 1920, 1055) << QRect(340, 78, 1240, 900);
        QTest::newRow("margin of 32 on each axis") << QRect(0, 0, 1000, 700) << QRect(16, 16, 968, 668);
        // 500 - 32 = 468 is under the minimum of 550x600. The minimum wins over fitting the
        // screen, so centring gives negative coordinates: (500 - 550) / 2 = -25 and (500 - 600) /
        // 2 = -50.
        QTest::newRow("small screen keeps the minimum, centred") << QRect(0, 0, 500, 500)
                                                                << QRect(-25, -50, 550, 600);
        // A screen exactly as wide as the maximum still loses its margin: 1240 - 32 = 1208.
        QTest::newRow("margin applies before the maximum") << QRect(0, 0, 1240, 700) << QRect(16, 16, 1208, 668);
        // Centring counts from the screen's own origin: 1920 + 16 and 25 + 16.
        QTest::newRow("offset screen") << QRect(1920, 25, 1000, 700) << QRect(1936, 41, 968, 668);
    }

    void initialFrame()
    {
        QFETCH(QRect, visible);
        QFETCH(QRect, expected);
        // The point is the fallback for a missing screen; with a screen given it must not
        // influence the frame.
        QCOMPARE(window_geometry::initialFrame(visible, QPoint(5, 5)), expected);
    }

    void initialFrameWithoutScreenKeepsOrigin()
    {
        QCOMPARE(window_geometry::initialFrame(std::nullopt, QPoint(7, 9)), QRect(7, 9, 1240, 900));
    }

    void readLimit_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<int>("limit");
        QTest::newRow("three") << QVariant(QVariantMap{{"limit", 3}}) << 3;
        // Reading passes zero and negative numbers through unchanged. Treating 0 as one image is a
        // later step, covered by the pickImages rows.
        QTest::newRow("zero kept") << QVariant(QVariantMap{{"limit", 0}}) << 0;
        QTest::newRow("negative kept") << QVariant(QVariantMap{{"limit", -2}}) << -2;
        QTest::newRow("64-bit integer") << QVariant(QVariantMap{{"limit", qint64(4)}}) << 4;
        // The value has to be an integer already: the text is not parsed and 2.5 is not rounded,
        // so both end at the default of 1.
        QTest::newRow("text is not an integer") << QVariant(QVariantMap{{"limit", "3"}}) << 1;
        QTest::newRow("fraction is not an integer") << QVariant(QVariantMap{{"limit", 2.5}}) << 1;
        QTest::newRow("empty map") << QVariant(QVariantMap{}) << 1;
        QTest::newRow("other keys only") << QVariant(QVariantMap{{"max", 5}}) << 1;
        QTest::newRow("no argument") << QVariant() << 1;
        QTest::newRow("not a map") << QVariant(QVariantList{3}) << 1;
    }

    void readLimit()
    {
        QFETCH(QVariant, arguments);
        QFETCH(int, limit);
        QCOMPARE(ImageOpenPanelChannel::readLimit(arguments), limit);
    }

    void pickImages_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<std::optional<QStringList>>("chosen");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QStringList>("reply");
        const QStringList five{"/a.png", "/b.jpg", "/c.gif", "/d.bmp", "/e.webp"};
        QTest::newRow("limit 3 keeps the first three")
            << QVariant(QVariantMap{{"limit", 3}}) << std::optional(five) << true << five.mid(0, 3);
        // The panel is asked for a single selection but still answers with five paths, so the cut
        // to one path has to happen in the channel.
        QTest::newRow("limit 0 acts as one") << QVariant(QVariantMap{{"limit", 0}}) << std::optional(five) << false
                                             << five.mid(0, 1);
        QTest::newRow("cancel is an empty list") << QVariant(QVariantMap{{"limit", 4}})
                                                 << std::optional<QStringList>() << true << QStringList{};
    }

    void pickImages()
    {
        QFETCH(QVariant, arguments);
        QFETCH(std::optional<QStringList>, chosen);
        QFETCH(bool, multiple);
        QFETCH(QStringList, reply);

        QWidget window;
        auto panel = std::make_unique<ScriptedPanel>();
        panel->answer = chosen;
        // The channel takes over the panel below. Moving the unique_ptr leaves the panel at the
        // same address, so this pointer is good for as long as the channel lives.
        auto *panelView = panel.get();
        ImageOpenPanelChannel channel(&window, std::move(panel));
        BinaryMessenger messenger;
        channel.configure(messenger);

        MethodChannel caller(messenger, ImageOpenPanelChannel::channelName);
        const auto result = runTask(caller.invokeMethod("pickImages", arguments));
        QVERIFY(result.isSuccess());
        QCOMPARE(result.value.toStringList(), reply);
        QCOMPARE(panelView->presented, 1);
        QCOMPARE(panelView->lastOptions->multipleSelection, multiple);
        QVERIFY(!panelView->lastOptions->sheet); // the window is not shown
    }

    void otherMethodsAreNotImplemented()
    {
        QWidget window;
        ImageOpenPanelChannel channel(&window, std::make_unique<ScriptedPanel>());
        BinaryMessenger messenger;
        channel.configure(messenger);
        MethodChannel caller(messenger, ImageOpenPanelChannel::channelName);
        // Method names are case-sensitive, so the capital P makes this a different method.
        QCOMPARE(runTask(caller.invokeMethod("PickImages")).kind, MethodResult::Kind::NotImplemented);
        MethodChannel unknown(messenger, "zelvane/unknown");
        QCOMPARE(runTask(unknown.invokeMethod("pickImages")).kind, MethodResult::Kind::NotImplemented);
    }

    void goneWindowRepliesWithEmptyList()
    {
        auto window = std::make_unique<QWidget>();
        ImageOpenPanelChannel channel(window.get(), std::make_unique<ScriptedPanel>());
        BinaryMessenger messenger;
        channel.configure(messenger);
        // The channel was built with this window's address and has to notice that the window is
        // gone. The caller gets a success with an empty list, not an error.
        window.reset();
        const auto result = runTask(MethodChannel(messenger, ImageOpenPanelChannel::channelName)
                                        .invokeMethod("pickImages", QVariantMap{{"limit", 2}}));
        QVERIFY(result.isSuccess());
        QVERIFY(result.value.toStringList().isEmpty());
    }

    void laterReplyReachesTheCaller()
    {
        BinaryMessenger messenger;
        MethodReply kept;
        messenger.setHandler("later", [&kept](const MethodCall &, MethodReply reply) { kept = std::move(reply); });
        // Fires from the event loop, after the handler has stored the caller's reply in kept.
        QTimer::singleShot(10, [&kept] {
            kept(MethodResult::success(42));
            kept(MethodResult::success(43)); // a second reply is ignored
        });
        const auto result = runTask(MethodChannel(messenger, "later").invokeMethod("any"));
        QCOMPARE(result.value.toInt(), 42);
    }

    void windowStartsSizedWithServicesRegistered()
    {
        MainWindow window(std::make_unique<ScriptedPanel>());
        QCOMPARE(window.minimumSize(), QSize(550, 600));
        // The limits are the same 550 and 1240 that bound the frame in the initialFrame rows.
        QVERIFY(window.width() >= 550 && window.width() <= 1240);
        // Registering one plugin more or less changes this count.
        QCOMPARE(window.engine().plugins().registeredKeys().size(), 20);
        QVERIFY(window.engine().messenger().hasHandler(ImageOpenPanelChannel::channelName));
        window.engine().run(appMain);
        QVERIFY(!window.engine().isFirstFrameHeld());
    }
};

ZELVANE_TEST_MAIN(HostTest)

} // namespace host_test

#include "host_test.moc"
