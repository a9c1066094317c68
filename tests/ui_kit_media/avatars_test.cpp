/*
 * Checks the avatar widgets and the picture cache behind them by running real widgets against a
 * scripted local backend. Tests of text rules compare values directly. Loading tests script the
 * backend's replies, set up a cache, build the widget and spin the event loop until its state
 * leaves Loading. Widgets reach the cache through the process-wide ImageCache slot, so it is
 * installed before the first widget and cleared at the end of the test. The tests of eviction,
 * body limits and removal drive a NetworkImageCache of their own instead. Picked files are also
 * process-wide state and are cleared after each run.
 */
#include "async_test.h"
#include "fake_backend.h"
#include "test_main.h"

#include "common/domain/support/network_image_cache.h"
#include "common/widgets/avatars/avatar_color.h"
#include "common/widgets/avatars/avatar_image.h"
#include "common/widgets/avatars/avatar_image_source.h"
#include "common/widgets/avatars/avatar_with_name.h"
#include "common/widgets/avatars/techmap_cache_logo.h"
#include "common/widgets/avatars/user_avatar_placeholder.h"

#include <QApplication>
#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace avatars_test {

namespace {

// Encodes a single-colour picture as PNG in memory, so a scripted reply has a body that really
// decodes. The buffer writes straight into bytes, which therefore holds the whole file once save
// returns.
QByteArray pngOf(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Installs a cache for the test and takes it away again.
struct InstalledCache {
    // Not owned here: ImageCache holds the object, and the pointer is good only while this cache
    // stays installed.
    NetworkImageCache *cache;
    explicit InstalledCache(qint64 limit = NetworkImageCache::defaultByteLimit)
    {
        // The raw pointer has to be taken before the move, since owned is empty afterwards.
        auto owned = std::make_unique<NetworkImageCache>(limit);
        cache = owned.get();
        ImageCache::install(std::move(owned));
    }
    // Runs on every way out of a test, including the early return of a failed QVERIFY, so the next
    // test does not find this cache. Tests declare the scope after the backend and before the
    // widgets, so the widgets go first, then the cache, then the backend.
    ~InstalledCache() { ImageCache::install(nullptr); }
};

// Spins the event loop until the condition holds (network answers arrive on it).
bool waitUntil(const std::function<bool()> &condition)
{
    // Gives false if the condition still does not hold when the time is up, so callers wrap the
    // call in QVERIFY.
    return QTest::qWaitFor(condition, zelvane_tests::patientWaitMs);
}

} // namespace

// QtTest runs each private slot as a test. A slot with a partner ending in _data runs once for
// each row that the partner adds, and QFETCH reads the current row's columns by name and exact
// type.
class AvatarsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this after every test function and every data row, so a path remembered for one
    // row cannot make the next row's address count as picked.
    void cleanup() { PickedImageFiles::clear(); }

    void colourRowOfEachKey_data()
    {
        // The hash starts at 0 and takes hash * 31 + code unit for each character. For "abc" that
        // is 97 * 961 + 98 * 31 + 99 = 96354. In these rows the colour row equals the hash modulo
        // 5: 96354 gives 4 and 1049666 gives 1.
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("row");
        QTest::addColumn<quint32>("hash");
        QTest::newRow("empty uses _") << "" << 0 << 95u;
        QTest::newRow("blank uses _") << "   " << 0 << 95u;
        QTest::newRow("abc") << "abc" << 4 << 96354u;
        // Trimming only decides whether an id is blank. Otherwise the space counts: 32 * 29791 +
        // 96354 = 1049666, which lands on another row than "abc".
        QTest::newRow("leading space is hashed") << " abc" << 1 << 1049666u;
        // 31^7 overflows 29 bits: the mask must apply at every step.
        QTest::newRow("long text stays in 29 bits") << "Greenhouse North" << 0 << 131031330u;
    }

    void colourRowOfEachKey()
    {
        QFETCH(QString, id);
        QFETCH(int, row);
        QFETCH(quint32, hash);
        // Repeats the blank rule here because stableHash is given the final key, while indexOf
        // below gets the raw id and has to apply the rule itself.
        const QString key = id.trimmed().isEmpty() ? QStringLiteral("_") : id;
        QCOMPARE(stableHash(key), hash);
        // 0x1FFFFFFF is 2^29 - 1, the largest value the mask lets through.
        QVERIFY(hash <= 0x1FFFFFFFu);
        QCOMPARE(AvatarColor::indexOf(id), row);
    }

    void gradientRunsCornerToCorner()
    {
        // "abc" falls on row 4 in the table above, so the two stop colours below belong to that
        // row.
        const QLinearGradient gradient = AvatarColor::fromId("abc");
        // In ObjectMode the coordinates are fractions of the painted shape's box, so (0,0) to
        // (1,1) runs from top left to bottom right at any avatar size.
        QCOMPARE(gradient.coordinateMode(), QGradient::ObjectMode);
        QCOMPARE(gradient.start(), QPointF(0, 0));
        QCOMPARE(gradient.finalStop(), QPointF(1, 1));
        QCOMPARE(gradient.stops().first().second, QColor(0xFFF3AB6Au));
        QCOMPARE(gradient.stops().last().second, QColor(0xFFF7CC78u));
        // The hash is the same for the same letters wherever they come from.
        QCOMPARE(AvatarColor::indexOf(QString::fromUtf8("Анна")), AvatarColor::indexOf(QStringLiteral("Анна")));
    }

    void placeholderLetter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        // Leading blanks are skipped and the letter is put in upper case. A name with nothing but
        // white space gives a question mark.
        QTest::newRow("first word") << "  maria  lopez" << "M";
        QTest::newRow("blank") << " \t " << "?";
        QTest::newRow("cyrillic") << QString::fromUtf8("иван") << QString::fromUtf8("И");
    }

    void placeholderLetter()
    {
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QCOMPARE(UserAvatarPlaceholder::letterOf(name), letter);
    }

    // Only web addresses and files picked in the application are ever loaded.
    void addressRule_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<int>("kind");
        using K = AvatarImageSource::Kind;
        // Kinds travel as int so that the enum need not be registered as a meta type for the
        // table.
        QTest::newRow("blank") << "   " << false << int(K::None);
        // The blanks around the address do not stop it from being recognised, and the next row
        // shows that the scheme is matched without regard to case.
        QTest::newRow("https") << " https://cdn.example.org/a.png " << false << int(K::Network);
        QTest::newRow("http upper-case scheme") << "HTTP://cdn.example.org/a.png" << false << int(K::Network);
        QTest::newRow("picked path") << "/tmp/upload/me.png" << true << int(K::LocalFile);
        QTest::newRow("picked file url") << "file:///tmp/upload/me.png" << true << int(K::LocalFile);
        QTest::newRow("local path not picked") << "/etc/passwd" << false << int(K::Refused);
        QTest::newRow("file url not picked") << "file:///home/user/.ssh/id" << false << int(K::Refused);
        // The path starts in the picked file's folder, but once the dots are resolved it is
        // /etc/passwd, which was not remembered. Comparing by folder or by prefix would let it
        // through.
        QTest::newRow("path escaping a picked one") << "/tmp/upload/../../etc/passwd" << true << int(K::Refused);
        QTest::newRow("resource") << ":/assets/images/A_Logo.png" << false << int(K::Refused);
        QTest::newRow("relative") << "avatars/me.png" << false << int(K::Refused);
        QTest::newRow("other scheme") << "ftp://example.org/a.png" << false << int(K::Refused);
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false << int(K::Refused);
        // The scheme alone is not enough: with three slashes the host part is empty.
        QTest::newRow("web without host") << "https:///a.png" << false << int(K::Refused);
    }

    void addressRule()
    {
        QFETCH(QString, address);
        QFETCH(bool, picked);
        QFETCH(int, kind);
        // The same one path is remembered whatever the row's address is, so a picked row still has
        // to match it. The file is not created here: the kind is decided from the address and the
        // remembered paths.
        if (picked)
            PickedImageFiles::remember("/tmp/upload/me.png");
        QCOMPARE(int(AvatarImageSource::of(address).kind), kind);
    }

    // Without an address the initial fills the size the row gave, in the avatar's shape,
    // and nothing is loaded.
    void blankAddressShowsPlaceholderAtTheGivenSizeWithoutLoading_data()
    {
        QTest::addColumn<qreal>("size");
        QTest::addColumn<bool>("square");
        QTest::newRow("18 round") << 18.0 << false;
        QTest::newRow("20 round") << 20.0 << false;
        QTest::newRow("40 round") << 40.0 << false;
        QTest::newRow("28 square") << 28.0 << true;
    }

    void blankAddressShowsPlaceholderAtTheGivenSizeWithoutLoading()
    {
        QFETCH(qreal, size);
        QFETCH(bool, square);
        FakeBackend backend;
        InstalledCache installed;
        // The address is two blanks rather than empty, which must count as no address. The radius
        // is passed for round rows too, where the circle decides the shape.
        AvatarImage avatar({.imageUrl = "  ", .name = "Maria", .size = size, .isSquare = square, .cornerRadius = 6});
        QCOMPARE(avatar.shows(), AvatarImage::Shows::Placeholder);
        const int side = int(size);
        QCOMPARE(avatar.size(), QSize(side, side));
        QImage picture(avatar.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it must be cleared before the alpha checks mean
        // anything.
        picture.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps the widget's background out of the
        // picture. With the default flags the corner could come out opaque.
        avatar.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        // The gradient reaches the middle of each edge; a corner is cut by the circle or the
        // rounding.
        for (const QPoint edge : {QPoint(1, side / 2), QPoint(side - 2, side / 2), QPoint(side / 2, 1), QPoint(side / 2, side - 2)})
            QVERIFY2(qAlpha(picture.pixel(edge)) > 200, qPrintable(QStringLiteral("%1,%2").arg(edge.x()).arg(edge.y())));
        // For the 28 square with radius 6, the corner pixel's centre lies about 7.8 from the arc's
        // centre, so it is outside the shape. For the 18 circle it lies about 12 from the middle,
        // against a radius of 9.
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        QVERIFY(backend.requests().isEmpty());
    }

    void pickedFileShowsUntilItIsGone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("me.png");
        QImage(QSize(8, 8), QImage::Format_ARGB32).save(path);
        PickedImageFiles::remember(path);
        AvatarImage avatar({.imageUrl = "file://" + path, .name = "Maria", .size = 40});
        QCOMPARE(avatar.shows(), AvatarImage::Shows::Picture);
        QCOMPARE(avatar.size(), QSize(40, 40));
        QFile::remove(path);
        // No event loop runs between the removal and this line, so shows() has to notice by itself
        // that the file is gone.
        QCOMPARE(avatar.shows(), AvatarImage::Shows::FailedPlaceholder);

        // Remembering a path does not require the file to exist. The avatar then reports a failed
        // picture, not the plain placeholder of a blank address.
        PickedImageFiles::remember(dir.filePath("missing.png"));
        AvatarImage missing({.imageUrl = "file://" + dir.filePath("missing.png"), .name = "Maria", .size = 40});
        QCOMPARE(missing.shows(), AvatarImage::Shows::FailedPlaceholder);
    }

    void networkPictureLoadsOrFallsBack_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("loads");
        // The picture is 10 by 20 on purpose: the avatar must stay 40 by 40 whatever the
        // proportions of what it loads.
        QTest::newRow("picture") << 200 << pngOf({10, 20}, Qt::red) << true;
        // This body is still sent as image/png, so the result depends on decoding it and not on
        // the declared type. In the next row the body is a good picture, and the status alone
        // makes it fail.
        QTest::newRow("not an image") << 200 << QByteArray("<html>") << false;
        QTest::newRow("server error") << 500 << pngOf({10, 20}, Qt::red) << false;
    }

    void networkPictureLoadsOrFallsBack()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, loads);
        FakeBackend backend;
        backend.on("GET", "/a.png", FakeReply::raw(status, body, "image/png"));
        InstalledCache installed;
        AvatarImage avatar({.imageUrl = backend.baseUrl() + "/a.png", .name = "Maria", .size = 40});
        // The answer can arrive only once the event loop runs, so the state is certain to be
        // Loading here.
        QCOMPARE(avatar.shows(), AvatarImage::Shows::Loading);
        QVERIFY(waitUntil([&] { return avatar.shows() != AvatarImage::Shows::Loading; }));
        QCOMPARE(avatar.shows(), loads ? AvatarImage::Shows::Picture : AvatarImage::Shows::FailedPlaceholder);
        QCOMPARE(avatar.size(), QSize(40, 40));
    }

    void longNameEndsInAnEllipsisAndKeepsTheAvatar()
    {
        const QString name = QString("Maria Fernanda de los Santos ").repeated(4);
        // The name is 29 characters repeated 4 times, 116 in all, far more than fits in a row 200
        // wide.
        AvatarWithName row({.avatar = {.imageUrl = std::nullopt, .name = name, .size = 30}, .underlined = true});
        row.resize(200, row.sizeHint().height());
        QVERIFY(row.shownName().endsWith(QChar(0x2026)));
        QVERIFY(row.shownName().size() < name.size());
        // The name gives way to the narrow row; the avatar does not shrink.
        QCOMPARE(row.avatar()->size(), QSize(30, 30));
        QCOMPARE(row.sizeHint().height(), 30 + 8); // 4 above and below for the underline
    }

    void failedLogoShowsTheApplicationLogo()
    {
        FakeBackend backend;
        backend.on("GET", "/logo.png", FakeReply::empty(404));
        InstalledCache installed;
        TechmapCacheLogo logo(backend.baseUrl() + "/logo.png");
        QCOMPARE(logo.shows(), TechmapCacheLogo::Shows::Loading);
        QVERIFY(waitUntil([&] { return logo.shows() != TechmapCacheLogo::Shows::Loading; }));
        QCOMPARE(logo.shows(), TechmapCacheLogo::Shows::ApplicationLogo);
        // An address that is not a web one goes to the application logo at once: the state is read
        // in the same expression, with no event loop in between.
        QCOMPARE(TechmapCacheLogo("javascript:alert(1)").shows(), TechmapCacheLogo::Shows::ApplicationLogo);
    }

    // One fetch serves every view of the address at the same time and afterwards.
    void oneFetchPerAddress()
    {
        FakeBackend backend;
        // The delay keeps the first request unanswered while the second avatar is built, so the
        // second has to join a running fetch and cannot find a finished picture.
        backend.on("GET", "/a.png", FakeReply::raw(200, pngOf({4, 4}, Qt::blue), "image/png").delayed(std::chrono::milliseconds(50)));
        InstalledCache installed;
        const QString address = backend.baseUrl() + "/a.png";
        AvatarImage first({.imageUrl = address, .name = "A"});
        AvatarImage second({.imageUrl = address, .name = "A"});
        QVERIFY(waitUntil([&] { return first.shows() == AvatarImage::Shows::Picture &&
                                       second.shows() == AvatarImage::Shows::Picture; }));
        AvatarImage later({.imageUrl = address, .name = "A"});
        // No event loop runs after the constructor, so Picture here proves that nothing had to be
        // fetched.
        QCOMPARE(later.shows(), AvatarImage::Shows::Picture); // served from memory at once
        QCOMPARE(backend.requestsTo("GET", "/a.png").size(), 1);
        QVERIFY(!backend.requests().first().hasHeader("Authorization"));
    }

    // The least recently used pictures go first once the byte limit is passed; a picture
    // larger than the whole limit is shown but not kept.
    void sizeLimitEvictsLeastRecentlyUsed()
    {
        FakeBackend backend;
        const QImage probe(QSize(16, 16), QImage::Format_ARGB32);
        // The cost is measured on a picture of the same size and format instead of written as a
        // number, so the limit below holds two such pictures whatever the cost formula is.
        const qint64 one = NetworkImageCache::costOf(probe);
        for (const char *name : {"/a.png", "/b.png", "/c.png"})
            backend.on("GET", name, FakeReply::raw(200, pngOf({16, 16}, Qt::green), "image/png"));
        // One colour packs into very few bytes, so the body stays small while the decoded picture
        // has 16 times the pixels of the others. That makes it readable yet too large to keep.
        backend.on("GET", "/big.png", FakeReply::raw(200, pngOf({64, 64}, Qt::green), "image/png"));
        NetworkImageCache cache(2 * one);
        const auto load = [&](const char *name) { return runTask(cache.image(backend.baseUrl() + name)); };

        QVERIFY(!load("/a.png").isNull());
        QVERIFY(!load("/b.png").isNull());
        // This hit changes the order from a, b to b, a. Without it the next load would push out a
        // instead of b.
        QVERIFY(!load("/a.png").isNull()); // a is now the most recent
        QVERIFY(!load("/c.png").isNull()); // b goes
        QVERIFY(cache.holds(backend.baseUrl() + "/a.png"));
        QVERIFY(!cache.holds(backend.baseUrl() + "/b.png"));
        QVERIFY(cache.holds(backend.baseUrl() + "/c.png"));
        QVERIFY(cache.bytesHeld() <= cache.byteLimit());

        QVERIFY(!load("/big.png").isNull());
        QVERIFY(!cache.holds(backend.baseUrl() + "/big.png"));
        // Loading the big picture must not push out the ones already held. The single request for
        // a below shows that its second load came from memory.
        QVERIFY(cache.holds(backend.baseUrl() + "/a.png"));
        QCOMPARE(backend.requestsTo("GET", "/a.png").size(), 1);
    }

    // A picture larger than the whole cache is not read, however it is sent; a small one is.
    void bodyLargerThanTheLimitIsNotRead_data()
    {
        // Without a declared length the size is known only as the bytes arrive, so the limit has
        // to be applied while reading. The one byte rows make sure that the sum counts and not the
        // size of a chunk.
        QTest::addColumn<int>("chunk"); // 0: with its length
        QTest::addColumn<bool>("small");
        QTest::newRow("with its length") << 0 << false;
        QTest::newRow("chunked, all at once") << 512 << false;
        QTest::newRow("chunked, one byte a chunk") << 1 << false;
        QTest::newRow("a small picture, chunked") << 64 << true;
    }
    void bodyLargerThanTheLimitIsNotRead()
    {
        QFETCH(int, chunk);
        QFETCH(bool, small);
        // A picture that reads well, of noise so that it does not pack into a few bytes.
        QImage noise(small ? 8 : 64, small ? 8 : 64, QImage::Format_RGB32);
        // Each channel is cut to 0..255 by the modulo. At x 3, y 2 that gives 353 % 256 = 97, then
        // 78 and 117, so neighbours differ and PNG finds little to pack.
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb((x * 97 + y * 31) % 256, (x * y * 13) % 256, (x + y * 57) % 256));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(noise.save(&buffer, "PNG"));
        // Guards the test's own data: 1024 is also the cache limit below, so the large body must
        // exceed it and the small one must not.
        QCOMPARE(png.size() > 1024, !small);

        FakeBackend backend;
        const FakeReply reply = FakeReply::raw(200, png, "image/png");
        backend.on("GET", "/picture.png", chunk > 0 ? reply.inChunks(chunk) : reply);
        NetworkImageCache cache(1024);
        QCOMPARE(runTask(cache.image(backend.baseUrl() + "/picture.png")).isNull(), !small);
    }

    // After an upload the address is removed: the next view fetches the new picture, and a
    // fetch that was running meanwhile does not put the old one back.
    void removedAddressIsFetchedAgain()
    {
        FakeBackend backend;
        // The replies are used in order, red for the first request and blue for the second, so the
        // colour tells which fetch a picture came from.
        backend.on("GET", "/me.png", QList<FakeReply>{FakeReply::raw(200, pngOf({4, 4}, Qt::red), "image/png"),
                                                      FakeReply::raw(200, pngOf({4, 4}, Qt::blue), "image/png")});
        NetworkImageCache cache;
        const QString address = backend.baseUrl() + "/me.png";
        QCOMPARE(runTask(cache.image(address)).pixelColor(0, 0), QColor(Qt::red));
        // The removal is a task and must have finished before the next request for the address, or
        // the red picture could still be served.
        runTask(cache.removeFile(address));
        QVERIFY(!cache.holds(address));
        QCOMPARE(runTask(cache.image(address)).pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(backend.requestsTo("GET", "/me.png").size(), 2);
    }

    void refusedAddressesAreNeverFetched()
    {
        NetworkImageCache cache;
        // A refused address ends as a null image rather than an error, and leaves nothing in the
        // cache.
        QVERIFY(runTask(cache.image("file:///etc/hosts")).isNull());
        QVERIFY(runTask(cache.image(":/assets/images/A_Logo.png")).isNull());
        QCOMPARE(cache.bytesHeld(), 0);
    }
};

ZELVANE_TEST_MAIN(AvatarsTest)

} // namespace avatars_test

#include "avatars_test.moc"
