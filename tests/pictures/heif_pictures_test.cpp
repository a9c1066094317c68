/*
 * Writes small HEIC files into a temporary directory and reads them back through Qt's image
 * classes and through the picker's check, acceptPickedImage. Each test slot is paired with a _data
 * slot that Qt Test runs first to build the rows, and the slot then runs once per row. One pair
 * covers good files, comparing size and colours after rotation or mirroring; the other covers
 * damaged or misleading files, comparing the dialog text, the result of loading and the log. Both
 * depend on initTestCase having installed the HEIF support and the English texts.
 */
#include "test_main.h"
#include "temp_app_dir.h"
#include "widget_helpers.h"
#include "log_capture.h"
#include "heic_writer.h"

#include "common/pop_ups/custom_dialog_header_text.h"
#include "common/pop_ups/image_picker.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "common/widgets/text/styled_label.h"
#include "localisation/language.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/pictures/heif_pictures.h"
#include "platform/translations/translations.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>

namespace heif_pictures_test {

using namespace heic_writer;

class HeifPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        HeifPictures::install();
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        // encodeHeic returns empty bytes when libheif offers no HEVC encoder. Failing here makes
        // Qt Test skip the test functions, so a missing encoder is reported once with its reason
        // instead of as a wrong size or colour in each row.
        _heic = encodeHeic(halves(64, 32));
        QVERIFY2(!_heic.isEmpty(), "libheif has no HEVC encoder here");
    }

    // Runs before each data row, not just each test function, so a leaf.heic or photo.heic from
    // one row can't be read by the next.
    void init() { _dir = std::make_unique<TempAppDir>(); }
    void cleanup() { _dir.reset(); }

    // Decoded with the file's rotation applied; the reader's size is the shown one.
    void decodesAsShown_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("redAt");
        QTest::addColumn<QPoint>("blueAt");

        // The source is 64 x 32 with red in x 0 to 31 and blue from 32 on. The sample points lie
        // 24 or more pixels from that edge, where lossy coding blurs the colours least.
        QTest::newRow("as coded") << int(heif_orientation_normal) << "leaf.heic" << QSize(64, 32) << QPoint(8, 16)
                                  << QPoint(56, 16);
        // A clockwise quarter turn takes the left edge to the top: 64 x 32 becomes 32 x 64, with
        // red around y = 8 and blue around y = 56.
        QTest::newRow("turned a quarter clockwise") << int(heif_orientation_rotate_90_cw) << "leaf.heic"
                                                    << QSize(32, 64) << QPoint(16, 8) << QPoint(16, 56);
        QTest::newRow("mirrored") << int(heif_orientation_flip_horizontally) << "leaf.heic" << QSize(64, 32)
                                  << QPoint(56, 16) << QPoint(8, 16);
        QTest::newRow("named .heif") << int(heif_orientation_normal) << "leaf.heif" << QSize(64, 32) << QPoint(8, 16)
                                     << QPoint(56, 16);
        QTest::newRow("named otherwise: found by content") << int(heif_orientation_normal) << "leaf.bin"
                                                           << QSize(64, 32) << QPoint(8, 16) << QPoint(56, 16);
    }

    void decodesAsShown()
    {
        QFETCH(int, orientation);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QPoint, redAt);
        QFETCH(QPoint, blueAt);
        const QByteArray heic = encodeHeic(halves(64, 32), heif_orientation(orientation));
        const QString path = writeFile(_dir->path(), name, heic);

        QImageReader reader(path);
        QVERIFY(reader.canRead());
        QCOMPARE(reader.size(), size);
        const QImage image(path);
        QCOMPARE(image.size(), size);
        // The colours have passed through lossy coding, so near() allows each channel to differ by
        // less than 40 instead of asking for equality.
        QVERIFY2(near(image.pixelColor(redAt), Qt::red), qPrintable(image.pixelColor(redAt).name()));
        QVERIFY2(near(image.pixelColor(blueAt), Qt::blue), qPrintable(image.pixelColor(blueAt).name()));
        QVERIFY(acceptPickedImage(path));
    }

    // Files that are not what they say: a clear refusal when the picture is picked, a log line
    // when one is opened anyway, never a crash.
    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");   // by the picker's check
        QTest::addColumn<QString>("refusal"); // the dialog's text, when refused
        QTest::addColumn<int>("opens");       // as a QImage: 1, 0, or -1 for either

        const QByteArray heic = encodeHeic(halves(64, 32));
        QByteArray corrupt = heic;
        // Starts 8 bytes after the start of the "mdat" type, then inverts every third byte. What
        // precedes it stays intact, so the file still describes a 64 x 32 picture.
        for (qsizetype at = corrupt.indexOf("mdat") + 8; at < corrupt.size(); at += 3)
            corrupt[at] = char(~corrupt.at(at));
        const QString unsupported = QStringLiteral("Choose a PNG, JPEG, HEIC, WebP, GIF or TIFF picture.");

        QTest::newRow("only the file type") << heic.left(40) << false << unsupported << 0;
        QTest::newRow("cut off in the picture data") << heic.left(heic.size() - 40) << false << unsupported << 0;
        QTest::newRow("picture data scrambled") << corrupt << true << QString() << -1;
        // 12000 x 9000 is 108 million pixels, above the limit of 67 million. Only the announced
        // size changes; the coded picture is still 64 x 32, so the test needs no huge file.
        QTest::newRow("12000 x 9000 pixels") << withAnnouncedSize(heic, 12000, 9000) << false
                                             << QStringLiteral("The picture is too large to open (more than 67 "
                                                               "megapixels). Choose a smaller one.")
                                             << 0;
        // In a real file four length bytes come before "ftyp"; here it stands at offset 0.
        QTest::newRow("text named .heic") << QByteArray("ftypheic is not a picture") << false << unsupported << 0;
    }

    void badFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QFETCH(QString, refusal);
        QFETCH(int, opens);
        QVERIFY(!bytes.isEmpty());
        const QString path = writeFile(_dir->path(), QStringLiteral("photo.heic"), bytes);
        ControllerRegistry registry;
        QWidget host;
        Navigator navigator(&host, registry);
        navigator.toPage({.name = "/", .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        widget_helpers::showOffscreen(host, QSize(1024, 768));

        // Capturing starts before the picker's check, so lines logged there and during the later
        // load both count.
        LogCapture log;
        QCOMPARE(acceptPickedImage(path), accepted);
        widget_helpers::settle();
        auto *dialog = host.findChild<OneButtonCustomDialogWithWhiteButton *>();
        QCOMPARE(dialog != nullptr, !accepted);
        if (dialog) {
            auto *header = dialog->findChild<CustomDialogHeaderText *>();
            QVERIFY(header);
            QCOMPARE(header->description()->text(), refusal);
            if (refusal.contains(u"too large"))
                widget_helpers::grabPng(host, QStringLiteral("picture-too-large"));
        }
        // Loaded even after a refusal, since a picture can reach QImage without passing the
        // picker.
        const QImage image(path);
        if (opens >= 0)
            QCOMPARE(!image.isNull(), opens == 1);
        // Matters for the scrambled row, the one that is accepted yet may fail to load: either
        // result passes, but a failure must leave a log line.
        if (image.isNull() && accepted)
            QVERIFY2(log.contains(QStringLiteral("[Pictures]")), qPrintable(log.text()));
        registry.clear();
    }

private:
    QByteArray _heic;
    std::unique_ptr<TempAppDir> _dir;
};

ZELVANE_TEST_MAIN(HeifPicturesTest)

} // namespace heif_pictures_test

#include "heif_pictures_test.moc"
