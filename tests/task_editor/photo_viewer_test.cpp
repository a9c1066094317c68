/*
 * Drives PhotoViewerPage with lists of photos and checks the index it shows, the controls it
 * offers at a given width, and how keys, clicks and closing behave. The paging and layout cases
 * build the page directly and read its state after each input. The closing case goes through
 * openPhotoViewer with a Navigator on a host widget, so it also checks the route stack. Controls
 * are looked up by object name, so the names used here must match the ones the page sets.
 */
#include "test_main.h"
#include "widget_helpers.h"

#include "inner_page/page/tasks_for_employee/task_detail/photo_viewer_page.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

namespace photo_viewer_test {

namespace {

// The addresses lie under .invalid, a reserved domain that does not resolve, so no case depends on
// a picture being downloaded.
QList<TaskPhoto> photos(int count)
{
    QList<TaskPhoto> list;
    for (int i = 0; i < count; ++i)
        list.append(TaskPhoto{.originalUrl = QStringLiteral("https://pictures.invalid/%1.jpg").arg(i),
                              .thumbnailUrl = std::nullopt,
                              .localFile = std::nullopt});
    return list;
}

QWidget *control(PhotoViewerPage &page, const char *name)
{
    return page.findChild<QWidget *>(QString::fromLatin1(name));
}

// The event is built by hand because the auto-repeat flag has to be set, and sendEvent delivers it
// straight to the target, without focus, before returning. The index can therefore be compared on
// the next line.
void press(QWidget &target, int key, bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(&target, &event);
}

} // namespace

class PhotoViewerTest : public QObject {
    Q_OBJECT
private slots:
    void theStartIsClampedIntoTheList_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("shown");
        // With three photos the valid indexes are 0 to 2, so a start of 5 becomes 2 and a start of
        // -1 becomes 0.
        QTest::newRow("inside") << 1 << 1;
        QTest::newRow("past the end") << 5 << 2;
        QTest::newRow("negative") << -1 << 0;
    }
    void theStartIsClampedIntoTheList()
    {
        QFETCH(int, start);
        QFETCH(int, shown);
        PhotoViewerPage page(photos(3), start);
        QCOMPARE(page.currentIndex(), shown);
    }

    // Arrows and dots only for several photos and only on wide windows; the cross on wide
    // windows, the back button on narrow ones.
    void controlsFollowTheWidthAndTheCount_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("arrows");
        QTest::addColumn<bool>("dots");
        QTest::addColumn<bool>("cross");
        QTest::newRow("wide, several") << 1280 << 3 << true << true << true;
        QTest::newRow("wide, one") << 1280 << 1 << false << false << true;
        QTest::newRow("551 is wide") << 551 << 2 << true << true << true;
        // One pixel below the row above, the arrows go and the back button replaces the cross. The
        // dots stay, because in these rows they depend on the count and not on the width.
        QTest::newRow("550 is narrow") << 550 << 2 << false << true << false;
        QTest::newRow("narrow, one") << 500 << 1 << false << false << false;
    }
    void controlsFollowTheWidthAndTheCount()
    {
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(bool, arrows);
        QFETCH(bool, dots);
        QFETCH(bool, cross);
        PhotoViewerPage page(photos(count), 0);
        // isVisible() is false for a child of a hidden window, so the page has to be shown before
        // its controls are checked.
        widget_helpers::showOffscreen(page, QSize(width, 800));
        QCOMPARE(control(page, "photoViewerPrevious")->isVisible(), arrows);
        QCOMPARE(control(page, "photoViewerNext")->isVisible(), arrows);
        QCOMPARE(control(page, "photoViewerDots")->isVisible(), dots);
        QCOMPARE(control(page, "photoViewerClose")->isVisible(), cross);
        QCOMPARE(control(page, "photoViewerBack")->isVisible(), !cross);
    }

    // Left and Right page without wrapping round; a held key moves one photo; a dimmed
    // arrow ignores taps; narrow windows take no keys.
    void keysAndArrowsPageWithoutWrappingRound()
    {
        PhotoViewerPage page(photos(3), 0);
        widget_helpers::showOffscreen(page, QSize(1280, 800));
        press(page, Qt::Key_Left);
        QCOMPARE(page.currentIndex(), 0);
        QTest::mouseClick(control(page, "photoViewerPrevious"), Qt::LeftButton);
        QCOMPARE(page.currentIndex(), 0);
        press(page, Qt::Key_Right);
        // A repeat of the held key: the index must stay at the 1 reached by the first press.
        press(page, Qt::Key_Right, true);
        QCOMPARE(page.currentIndex(), 1);
        QTest::mouseClick(control(page, "photoViewerNext"), Qt::LeftButton);
        QCOMPARE(page.currentIndex(), 2);
        press(page, Qt::Key_Right);
        QCOMPARE(page.currentIndex(), 2);
        QVERIFY(!page.canGoForward());

        // The same page is narrowed while it shows the last photo. Photo 1 lies before it, so an
        // index still at 2 proves that the key was ignored and not that paging had reached an end.
        page.resize(500, 800);
        press(page, Qt::Key_Left);
        QCOMPARE(page.currentIndex(), 2);
    }

    void escapeAndTheCrossClose()
    {
        ControllerRegistry registry;
        QWidget host;
        Navigator navigator(&host, registry);
        // A base page without a transition, so that closing the viewer leaves exactly "/" on the
        // stack.
        navigator.toPage({.name = "/", .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        widget_helpers::showOffscreen(host, QSize(1280, 800));

        openPhotoViewer({}, 0);
        QCOMPARE(navigator.stack().size(), 1); // nothing to show, nothing opened

        openPhotoViewer(photos(2), 1);
        widget_helpers::settle();
        auto *page = host.findChild<PhotoViewerPage *>();
        QVERIFY(page);
        QCOMPARE(page->currentIndex(), 1);
        press(*page, Qt::Key_Escape);
        widget_helpers::settle();
        QCOMPARE(navigator.stack(), QStringList{"/"});

        openPhotoViewer(photos(1), 0);
        widget_helpers::settle();
        page = host.findChild<PhotoViewerPage *>();
        QTest::mouseClick(control(*page, "photoViewerClose"), Qt::LeftButton);
        widget_helpers::settle();
        QCOMPARE(navigator.stack(), QStringList{"/"});
        registry.clear();
    }

    // A local file is shown from disk; a photo with only a thumbnail is a broken picture
    // here (the viewer shows full-size pictures only).
    void aPhotoWithoutFileOrOriginalIsBroken()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.png");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(path));
        // The first photo can be shown from the file just written, while the second has neither a
        // file nor an original address.
        const QList<TaskPhoto> list{
            TaskPhoto{.originalUrl = std::nullopt, .thumbnailUrl = std::nullopt, .localFile = UniversalFile::fromMobile(path)},
            TaskPhoto{.originalUrl = std::nullopt, .thumbnailUrl = QStringLiteral("https://pictures.invalid/t.jpg"),
                      .localFile = std::nullopt}};
        PhotoViewerPage page(list, 0);
        widget_helpers::showOffscreen(page, QSize(800, 600));
        const QImage shown = page.grab().toImage();
        QCOMPARE(shown.pixelColor(400, 300), QColor(Qt::green));
        page.nextPhoto();
        widget_helpers::settle();
        QTest::qWait(300);
        const QImage broken = page.grab().toImage();
        // Counts the light pixels in the 40 by 40 square round the centre of the 800 by 600 page.
        // More than 20 of the 1600 must be light, which shows that something is drawn there
        // without fixing its shape, and the corner must still be black.
        int whitePixels = 0;
        for (int y = 280; y < 320; ++y)
            for (int x = 380; x < 420; ++x)
                whitePixels += broken.pixelColor(x, y).lightness() > 200;
        QVERIFY(whitePixels > 20);
        QCOMPARE(broken.pixelColor(10, 10), QColor(Qt::black));
    }
};

ZELVANE_TEST_MAIN(PhotoViewerTest)

} // namespace photo_viewer_test

#include "photo_viewer_test.moc"
