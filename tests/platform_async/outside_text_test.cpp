/*
 * Checks two ways of showing text that comes from outside. forLog() escapes control, format and
 * separator characters and shortens long texts, so a logged value stays on one line. isolated()
 * prepares text for a displayed sentence: it removes direction marks, turns line breaks and
 * controls into spaces, and wraps the rest in Unicode isolate marks. Letters of other scripts and
 * emoji must pass through both unchanged.
 */
#include "test_main.h"

#include "platform/text/outside_text.h"

#include <QTest>

namespace outside_text_test {

namespace {

// Builds a string from one code point, so invisible characters stand in the tables as readable
// numbers.
QString u(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// Whether the text holds a character that can break a log line, drive a terminal or turn
// the direction of the text around it.
bool holdsRawControls(const QString &text)
{
    // Goes by UTF-16 unit: the two halves of an emoji have the surrogate category and pass.
    for (const QChar c : text) {
        const auto category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

} // namespace

class OutsideTextTest : public QObject {
    Q_OBJECT

private slots:
    void forLog_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain, other scripts too") << u"Green Farm Теплица 🌱"_qs << u"Green Farm Теплица 🌱"_qs;
        QTest::newRow("a forged line") << u"A\nzelvane.tokens: forged\r\n"_qs << u"A\\nzelvane.tokens: forged\\r\\n"_qs;
        QTest::newRow("a terminal escape") << u"A\x1b[31mred\x7f"_qs << u"A\\x1b[31mred\\x7f"_qs;
        QTest::newRow("a C1 control and a tab") << (u"a"_qs + u(0x9b) + u"\tb"_qs) << u"a\\x9b\\tb"_qs;
        QTest::newRow("bidirectional controls") << (u"Evil"_qs + u(0x202e) + u"proC"_qs + u(0x2066))
                                                << u"Evil\\u{202e}proC\\u{2066}"_qs;
        QTest::newRow("line separator, zero width") << (u"a"_qs + u(0x2028) + u"b"_qs + u(0x200b))
                                                    << u"a\\u{2028}b\\u{200b}"_qs;
        QTest::newRow("a lone surrogate") << (u"a"_qs + QChar(0xd800) + u"b"_qs) << u"a\\u{d800}b"_qs;
    }
    void forLog()
    {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        const QString line = OutsideText::forLog(text);
        QCOMPARE(line, logged);
        QVERIFY(!holdsRawControls(line));
    }

    void forLogCutsLongTexts()
    {
        QCOMPARE(OutsideText::forLog(u"abcdefgh"_qs, 5), u"abcde…(3 more)"_qs);
        QCOMPARE(OutsideText::forLog(u"abcde"_qs, 5), u"abcde"_qs);
        // A character outside the basic plane is not cut in half.
        QCOMPARE(OutsideText::forLog(u"ab🌱cd"_qs, 3), u"ab🌱…(2 more)"_qs);
        // The suffix has 13 characters: the ellipsis, a bracket, five digits, a space, "more" and
        // a bracket. It holds while the number cut off has five digits.
        QCOMPARE(OutsideText::forLog(QString(100000, u'x')).size(), OutsideText::logLength + 13);
    }

    void isolated_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("inside"); // between the isolate's marks
        QTest::newRow("a plain name") << u"Blue Valley Farm"_qs << u"Blue Valley Farm"_qs;
        QTest::newRow("an override turning the sentence") << (u(0x202e) + u"proC liveE"_qs) << u"proC liveE"_qs;
        QTest::newRow("isolates and marks of its own") << (u(0x2067) + u"A"_qs + u(0x2069) + u(0x200f) + u"B"_qs)
                                                       << u"AB"_qs;
        // The escape and the tab together give one space, and the spaces at the end are dropped.
        QTest::newRow("line breaks and controls") << u"A\nB\x1b\tC  "_qs << u"A B C"_qs;
        QTest::newRow("right-to-left letters stay") << u"مزرعة"_qs << u"مزرعة"_qs;
    }
    void isolated()
    {
        QFETCH(QString, text);
        QFETCH(QString, inside);
        // U+2068 opens an isolate that takes its direction from its first strong letter; U+2069
        // closes it.
        QCOMPARE(OutsideText::isolated(text), u(0x2068) + inside + u(0x2069));
    }
};

ZELVANE_TEST_MAIN(OutsideTextTest)

} // namespace outside_text_test

#include "outside_text_test.moc"
