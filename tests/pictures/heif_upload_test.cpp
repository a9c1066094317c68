/*
 * Follows one oversized HEIC photo from the file picker to the request the backend receives. The
 * test sets up the controllers and loads a monitoring table from a fake backend, then opens the
 * photo dialog on one cell of that table. The dialog gets the path from a faked picker channel,
 * compresses the photo and uploads it on save. The captured multipart body is decoded again, so
 * the result is judged by its real format, size and colours. The order matters: each fake reply or
 * handler is registered before the step that asks for it.
 */
#include "../monitoring_table/monitoring_fixtures.h"
#include "async_test.h"
#include "backend_fixture.h"
#include "heic_writer.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/dialogs/monitoring_photo_dialog.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/host/engine.h"
#include "platform/host/method_channel.h"
#include "platform/pictures/heif_pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QSignalSpy>

namespace heif_upload_test {

using namespace heic_writer;
using namespace monitoring_fixtures;
using namespace monitoring_fixtures::weekLoad;

namespace {

// Awaits the save and yields a plain 0, so the test has a Task<int> to hand to runTask.
QCoro::Task<int> saved(MonitoringPhotoDialogContent *content)
{
    co_await content->save();
    co_return 0;
}

} // namespace

// A HEIC photo as a grower adds it to a monitoring cell: picked in the open panel, compressed
// to fit the upload limit, uploaded with the cell's photos.
class HeifUploadTest : public BackendTestCase {
    Q_OBJECT

public:
    HeifUploadTest()
        : BackendTestCase(true)
    {
        HeifPictures::install();
    }

private slots:
    void pickedCompressedAndUploaded()
    {
        const QString leafLength = QStringLiteral("leaf_length_cm");
        ControllerRegistry &registry = ControllerRegistry::instance();
        // The fixed day, 5 March 2025, lies in the week of 3 to 10 March that the fake table
        // covers, as does the cell's date, 4 March.
        DateTime::setFixedCurrentTime(DateTime::utc(2025, 3, 5, 10));
        registry.put(std::make_unique<InnerPageController>());
        auto *inner = registry.put(std::make_unique<InnerGrowingAreaPageController>(once()));
        inner->selectedSection = section(QStringLiteral("s1"));
        auto *monitoring = registry.put(std::make_unique<MonitoringTableController>(once()));
        FakeBackend &backend = _fixture->backend;
        backend.on("GET", readPath, FakeReply::json(200, table(QStringLiteral("2025-03-03"), QStringLiteral("2025-03-10"),
                                                               {leafLength})));
        runTask(monitoring->loadForCurrentSection());

        // Over the upload limit: a picture padded with a box every reader skips.
        const QString photo = writeFile(_fixture->appDir.path(), QStringLiteral("leaf.heic"),
                                        paddedTo(encodeHeic(halves(64, 32)), UniversalFile::maxUploadBytes + 1024));
        QVERIFY(!photo.isEmpty());
        Engine engine;
        // The handler answers any method on this channel with the one path. It captures `photo` by
        // reference, so the string has to outlive the calls.
        engine.messenger().setHandler(QStringLiteral("zelvane/macos_file_picker"),
                                      [&](const MethodCall &, MethodReply reply) { reply(MethodResult::success(QStringList{photo})); });

        MonitoringPhotoDialogContent dialog(*monitoring, leafLength, QDate(2025, 3, 4));
        // QSignalSpy::wait() counts only signals that arrive while it runs, so compression has to
        // finish after pick() has returned.
        QSignalSpy compressed(&dialog, &MonitoringPhotoDialogContent::compressionsDone);
        runTask(dialog.pick());
        QVERIFY(compressed.wait(30000));
        QCOMPARE(dialog.photos().size(), 1);

        const QString imagesPath = valuePath(leafLength, QStringLiteral("2025-03-04")) + QStringLiteral("/images");
        backend.on("POST", imagesPath, FakeReply::json(200, table(QStringLiteral("2025-03-03"),
                                                                  QStringLiteral("2025-03-10"), {leafLength})));
        runTask(saved(&dialog), 30000);
        const auto requests = backend.requestsTo("POST", imagesPath);
        QCOMPARE(requests.size(), 1);
        QList<MultipartPart> files;
        // A multipart body can also carry plain form fields; only the file parts are counted.
        for (const MultipartPart &part : requests.first().multipartParts())
            if (part.isFile())
                files.append(part);
        QCOMPARE(files.size(), 1);
        // The stem "leaf" survives behind a prefix, while the extension changes from heic to jpg.
        QVERIFY2(files.first().fileName.endsWith("_leaf.jpg"), files.first().fileName.constData());
        QByteArray bytes = files.first().body;
        QBuffer buffer(&bytes);
        // The reader is given no file name or format, so "jpeg" is recognised from the bytes
        // themselves.
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage uploaded = reader.read();
        QCOMPARE(uploaded.size(), QSize(64, 32));
        // JPEG is lossy, so colours are compared with a tolerance, at points 24 pixels from the
        // red and blue border at x = 32.
        QVERIFY(near(uploaded.pixelColor(8, 16), Qt::red));
        QVERIFY(near(uploaded.pixelColor(56, 16), Qt::blue));
        registry.clear();
        DateTime::setFixedCurrentTime(std::nullopt);
    }
};

ZELVANE_TEST_MAIN(HeifUploadTest)

} // namespace heif_upload_test

#include "heif_upload_test.moc"
