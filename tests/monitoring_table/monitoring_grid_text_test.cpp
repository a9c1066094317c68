/*
 * Draws one line of text in two ways and compares the pictures pixel by pixel: KitText::drawLine
 * gives the reference, monitoring_grid_text::drawLine is what is tested. Each data row names a
 * text, a font size and weight, a box, an alignment and a kind of painter. The test first asks
 * drawsKeptLine whether such a painter would use a kept line, then draws the reference once and
 * the tested line twice. Every picture starts from the same blank canvas and the same painter
 * set-up, so a difference comes from the drawing call itself.
 */
#include "test_main.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid_text.h"

#include <QImage>
#include <QPainter>

namespace monitoring_grid_text_test {

namespace {

// How the painter stands when the text is drawn.
// A painter on an image takes each text's own direction; one on a widget is left to right.
enum class Painter { plain, leftToRight, translated, scaled, rightToLeft, doubleRatio };

// The canvas measures 220 × 60 in logical units for each kind. For doubleRatio the image has 440 ×
// 120 pixels and a ratio of 2, so one box such as (4.5, 0, 150, 40) fits in every picture.
QImage canvas(Painter kind)
{
    const qreal ratio = kind == Painter::doubleRatio ? 2.0 : 1.0;
    QImage image(QSize(220, 60) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels. Without the fill two pictures could differ where no
    // text was drawn.
    image.fill(Qt::white);
    return image;
}

// Reference and tested line both pass through here, so they get the same painter state. `draw`
// receives the painter with its transform or direction already set.
template<typename Draw>
QImage drawn(Painter kind, Draw draw)
{
    QImage image = canvas(kind);
    QPainter painter(&image);
    if (kind == Painter::translated)
        painter.translate(3.25, -1.5);
    else if (kind == Painter::scaled)
        painter.scale(1.5, 1.25);
    else if (kind == Painter::rightToLeft)
        painter.setLayoutDirection(Qt::RightToLeft);
    else if (kind == Painter::leftToRight)
        painter.setLayoutDirection(Qt::LeftToRight);
    draw(painter);
    // The painter is bound to the local image, so painting ends before the image is returned.
    painter.end();
    return image;
}

} // namespace

class MonitoringGridTextTest : public QObject {
    Q_OBJECT

private slots:
    // The grid's kept lines come out pixel for pixel as the usual one-line drawing: eliding,
    // centring, a box lower than the text (which drawText clips), fractional places, texts
    // with breaks and tabs, and the painters the kept line leaves to drawText. Each is drawn
    // twice, the second time from the kept line.
    void keptLinesDrawAsDrawTextDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("painter");
        const int centre = int(Qt::AlignCenter);
        const int left = int(Qt::AlignVCenter | Qt::AlignLeft);
        const int plain = int(Painter::plain);
        QTest::newRow("a cell value") << u"12,5"_qs << 14.0 << 300 << QRectF(4, 0, 92, 40) << centre << plain;
        QTest::newRow("fractional place") << u"12,5"_qs << 14.0 << 300 << QRectF(4.3, 7.55, 91.5, 40) << centre << plain;
        QTest::newRow("a title, left") << u"Air temperature, °C"_qs << 14.0 << 300 << QRectF(24, 10, 180, 40) << left << plain;
        QTest::newRow("elided title") << u"Температура воздуха в теплице днём и ночью"_qs << 14.0 << 300
                                      << QRectF(24, 0.5, 120, 40) << left << plain;
        QTest::newRow("header lower than the text") << u"Mon"_qs << 12.0 << 400 << QRectF(10, 4, 90, 16) << centre << plain;
        QTest::newRow("header date, light") << u"03.03"_qs << 12.0 << 300 << QRectF(10, 20, 90, 16) << centre << plain;
        QTest::newRow("small text") << u"06:00-18:00"_qs << 10.0 << 300 << QRectF(0, 0, 100, 40) << centre << plain;
        // Nothing may be left to draw in a box 6 wide; the test demands visible pixels only of
        // boxes wider than 20.
        QTest::newRow("too narrow for anything") << u"123456"_qs << 14.0 << 300 << QRectF(0, 0, 6, 40) << centre << plain;
        QTest::newRow("breaks and tabs") << u"a\nb\tc\rd"_qs << 14.0 << 300 << QRectF(0, 0, 200, 40) << centre << plain;
        QTest::newRow("spaces around") << u"  7  "_qs << 14.0 << 300 << QRectF(1, 0, 99, 40) << centre << plain;
        QTest::newRow("ampersand") << u"N & P"_qs << 14.0 << 400 << QRectF(0, 0, 100, 40) << left << plain;
        QTest::newRow("left to right painter") << u"Air temperature, °C"_qs << 14.0 << 300 << QRectF(24, 10, 180, 40)
                                               << left << int(Painter::leftToRight);
        QTest::newRow("right-to-left text") << u"שלום עולם 12"_qs << 14.0 << 300 << QRectF(4, 0, 150, 40) << left << plain;
        QTest::newRow("right-to-left text, centred") << u"שלום"_qs << 14.0 << 300 << QRectF(4, 0, 150, 40) << centre
                                                     << int(Painter::leftToRight);
        QTest::newRow("translated painter") << u"12,5"_qs << 14.0 << 300 << QRectF(4, 0, 92, 40) << centre
                                            << int(Painter::translated);
        QTest::newRow("scaled painter") << u"12,5"_qs << 14.0 << 300 << QRectF(4, 0, 92, 40) << centre
                                        << int(Painter::scaled);
        QTest::newRow("right to left") << u"Air temperature"_qs << 14.0 << 300 << QRectF(4, 0, 150, 40) << left
                                       << int(Painter::rightToLeft);
        QTest::newRow("double pixel ratio") << u"Air temperature"_qs << 14.0 << 300 << QRectF(4.5, 0, 150, 40) << left
                                            << int(Painter::doubleRatio);
    }

    void keptLinesDrawAsDrawTextDoes()
    {
        QFETCH(QString, text);
        QFETCH(double, size);
        QFETCH(int, weight);
        QFETCH(QRectF, box);
        QFETCH(int, alignment);
        QFETCH(int, painter);
        const TextStyle style = KitText::style(KitColors::black, size, weight);
        const auto kind = Painter(painter);
        const auto align = Qt::Alignment(alignment);
        // Every painter but the transformed and the mirrored ones draws from the kept line.
        const bool keeps = kind != Painter::scaled && kind != Painter::rightToLeft;
        QImage image = canvas(kind);
        // The probe repeats just the scaling and the mirroring, the two set-ups expected to turn
        // the kept line off. For a translated painter the question is put to an untransformed one.
        QPainter probe(&image);
        if (kind == Painter::scaled)
            probe.scale(1.5, 1.25);
        else if (kind == Painter::rightToLeft)
            probe.setLayoutDirection(Qt::RightToLeft);
        QCOMPARE(monitoring_grid_text::drawsKeptLine(probe, align), keeps);
        probe.end();
        const QImage expected = drawn(kind, [&](QPainter &p) { KitText::drawLine(p, box, style, text, align); });
        // Two blank pictures would compare equal, so the reference must differ from the empty
        // canvas before the comparison means something.
        if (box.width() > 20)
            QVERIFY(expected != canvas(kind));
        // The first pass may lay the text out, the second finds it laid out by the first. The
        // failure message tells which of the two went wrong.
        for (int time = 0; time < 2; ++time) {
            const QImage kept = drawn(kind, [&](QPainter &p) { monitoring_grid_text::drawLine(p, box, style, text, align); });
            QVERIFY2(kept == expected, time == 0 ? "laid out" : "kept");
        }
    }
};

ZELVANE_TEST_MAIN(MonitoringGridTextTest)

} // namespace monitoring_grid_text_test

#include "monitoring_grid_text_test.moc"
