/*
 * Checks the formatters that rewrite or refuse edits in text fields, and the formatting of sensor
 * values. A formatter takes the old and the proposed editing value and returns the one to show;
 * returning the old one refuses the edit. Some tests press keys in a real QLineEdit through
 * typeInto(), which covers the caret and the state carried from key to key, while others call
 * formatEditUpdate() directly to imitate a paste. Many rows guard one rule: an edit must not
 * silently turn into a different number or time.
 */
#include "test_main.h"

#include "common/utils/input_type.h"
#include "common/utils/line_edit_formatting.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/utils/text_input_formatter.h"

#include <QApplication>
#include <QLineEdit>

namespace formatters_test {

using Value = TextEditingValue;

namespace {

// One user action on a field: typed text, or a key such as Backspace or Left.
struct Step {
    // May hold several characters; they are typed one after another, but the field is recorded
    // once, after the last.
    QString typed;
    // Key_unknown means that no key is set and the typed text is used.
    Qt::Key key = Qt::Key_unknown;
};

// Drives a field key by key and returns what it shows after each step.
QStringList typeInto(LineEditFormatting::Formatters formatters, const QList<Step> &steps,
                     const QString &start = QString())
{
    QLineEdit field;
    // Set before the formatters are attached, so the start text itself is not filtered.
    field.setText(start);
    LineEditFormatting::attach(&field, std::move(formatters));
    QStringList shown;
    for (const Step &step : steps) {
        if (step.key != Qt::Key_unknown)
            QTest::keyClick(&field, step.key);
        else
            QTest::keyClicks(&field, step.typed);
        // The caret position follows the bar: "12:|3" is the text "12:" with the caret behind the
        // colon.
        shown << field.text() + u'|' + QString::number(field.cursorPosition());
    }
    return shown;
}

// One step for each character, so that the field is recorded after every key. A single Step with
// the whole text would show the final state alone.
QList<Step> keys(const QString &text)
{
    QList<Step> steps;
    for (const QChar c : text)
        steps << Step{QString(c)};
    return steps;
}

} // namespace

class FormattersTest : public QObject {
    Q_OBJECT
private slots:
    // "text|caret" after each step.
    void timeTypedKeyByKey_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QStringList>("shown");
        // The colon appears as soon as the second digit completes the hour. The fifth digit has no
        // place left and changes nothing.
        QTest::newRow("1 2 3 4 5") << keys(u"12345"_qs)
                                   << QStringList{u"1|1"_qs, u"12:|3"_qs, u"12:3|4"_qs, u"12:34|5"_qs, u"12:34|5"_qs};
        // No hour has two digits starting with 7, so the hour is already complete and can be
        // padded.
        QTest::newRow("7 gets a leading zero") << keys(u"7"_qs) << QStringList{u"07|2"_qs};
        QTest::newRow("27 is refused") << keys(u"27"_qs) << QStringList{u"2|1"_qs, u"2|1"_qs};
        // The typed colon is kept, so the third digit stands alone: "12:7", not "12:07"
        // (which is what pasting "127" gives).
        QTest::newRow("1 2 7") << keys(u"127"_qs) << QStringList{u"1|1"_qs, u"12:|3"_qs, u"12:7|4"_qs};
        QTest::newRow("letters vanish") << keys(u"1a2b"_qs)
                                        << QStringList{u"1|1"_qs, u"1|1"_qs, u"12:|3"_qs, u"12:|3"_qs};
        // A lone 6 is let through because "12:6" may still be an unfinished entry; "12:61" no
        // longer can be a time.
        QTest::newRow("minutes above 59 refused") << keys(u"1261"_qs)
                                                  << QStringList{u"1|1"_qs, u"12:|3"_qs, u"12:6|4"_qs, u"12:6|4"_qs};
        // Backspace turns "12:" into "12", and the colon must not come straight back, or the user
        // could never delete past it. Typing 3 after the "1" completes an hour again, so the colon
        // returns.
        QTest::newRow("deleted colon stays deleted")
            << QList<Step>{{u"1"_qs}, {u"2"_qs}, {{}, Qt::Key_Backspace}, {{}, Qt::Key_Backspace}, {u"3"_qs}}
            << QStringList{u"1|1"_qs, u"12:|3"_qs, u"12|2"_qs, u"1|1"_qs, u"13:|3"_qs};
        // Left moves the caret to 4, Backspace removes the 3 and gives "12:4", and the 5 goes in
        // at position 3. The caret ends at 4, behind the new digit, not at the end of the text.
        QTest::newRow("edit inside keeps the caret")
            << QList<Step>{{u"1234"_qs}, {{}, Qt::Key_Left}, {{}, Qt::Key_Backspace}, {u"5"_qs}}
            << QStringList{u"12:34|5"_qs, u"12:34|4"_qs, u"12:4|3"_qs, u"12:54|4"_qs};
        // Two moves left put the caret right behind the colon, so Backspace removes the colon and
        // leaves the four digits.
        QTest::newRow("colon deleted in the middle")
            << QList<Step>{{u"1234"_qs}, {{}, Qt::Key_Left}, {{}, Qt::Key_Left}, {{}, Qt::Key_Backspace}}
            << QStringList{u"12:34|5"_qs, u"12:34|4"_qs, u"12:34|3"_qs, u"1234|4"_qs};
    }
    void timeTypedKeyByKey()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QStringList, shown);
        QCOMPARE(typeInto({std::make_shared<TimeInputFormatter>()}, steps), shown);
    }

    void timePasted_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        // Minutes of two digits above 59 refuse the whole paste; they are not cut to "9:7".
        QTest::newRow("9:75 refused") << "" << "9:75" << "";
        // With its own colon a single minute digit stays as it is, unlike "127" below, which is
        // split into 12 and 7 and padded to "12:07".
        QTest::newRow("9:7 kept") << "" << "9:7" << "9:7";
        // Surplus digits behind complete minutes are cut off, while a second colon, as in the next
        // row, refuses the paste.
        QTest::newRow("12:345 cut") << "" << "12:345" << "12:34";
        QTest::newRow("1:2:3 refused") << "08" << "1:2:3" << "08";
        QTest::newRow("127 without colon") << "" << "127" << "12:07";
        QTest::newRow("digits beyond four dropped") << "" << "123456" << "12:34";
        QTest::newRow("minutes 99 refused") << "12" << "1299" << "12";
        QTest::newRow("only signs refused") << "1" << "-:-" << "1";
        QTest::newRow("24 hours refused") << "" << "24:00" << "";
        // Without its letters, its sign or its foreign digits the paste would be another time.
        QTest::newRow("a clock with PM refused") << "08:00" << "06:30 PM" << "08:00";
        QTest::newRow("a signed offset refused") << "08:00" << "-01:00" << "08:00";
        QTest::newRow("Arabic-Indic digits refused") << "08:00" << "\u0660\u0666:\u0663\u0660" << "08:00";
        QTest::newRow("full-width digits refused") << "08:00" << "\uFF10\uFF16:\uFF13\uFF10" << "08:00";
        QTest::newRow("a point dropped") << "" << "12.30" << "12:30";
        // A field the screen filled with something else still takes the edit, so it can be emptied.
        QTest::newRow("from a text with a letter") << "x" << "x1" << "1";
    }
    void timePasted()
    {
        QFETCH(QString, old);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        // Both values have the caret at the end, as after a paste that replaces the whole field.
        const Value result = TimeInputFormatter().formatEditUpdate(Value::withCaret(old), Value::withCaret(pasted));
        QCOMPARE(result.text, shown);
    }

    void decimalFieldTurnsCommaIntoPoint()
    {
        // The second comma leaves "1.5" as it was, so the 2 typed next gives "1.52"; the x is
        // refused.
        QCOMPARE(typeInto(LineEditFormatting::decimalFormatters(), keys(u"1,5,2x"_qs)),
                 QStringList({u"1|1"_qs, u"1.|2"_qs, u"1.5|3"_qs, u"1.5|3"_qs, u"1.52|4"_qs, u"1.52|4"_qs}));
        // The selection does not move.
        Value typed{u"3,25"_qs, 1, 3, -1, -1};
        const Value comma = CommaTextInputFormatter().formatEditUpdate(Value(), typed);
        QCOMPARE(comma, (Value{u"3.25"_qs, 1, 3, -1, -1}));
        // On its own this formatter changes just the first comma. Dealing with the rest is left to
        // the other rules of the decimal field.
        QCOMPARE(CommaTextInputFormatter().formatEditUpdate(Value(), Value::withCaret(u"1,2,3"_qs)).text, u"1.2,3"_qs);
    }

    // A paste or a key that would cut the field's number short is refused; one the rule can
    // read whole is taken (the comma as a point).
    void decimalFieldRefusesWhatItWouldCut_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        // Dropping the letter would leave 1309 and cutting at it would leave 1, both other
        // numbers, so the field stays as it was.
        QTest::newRow("1e309") << "" << "1e309" << "";
        QTest::newRow("NaN") << "7" << "NaN" << "7";
        QTest::newRow("-0") << "" << "-0" << "";
        QTest::newRow("1,5") << "" << "1,5" << "1.5";
        QTest::newRow("a unit after the number") << "3" << "12 kg" << "3";
        QTest::newRow("a letter typed inside") << "12" << "1a2" << "12";
        QTest::newRow("a sign before the number") << "5" << "-5" << "5";
        QTest::newRow("a negative number with a comma") << "3" << "-12,5" << "3";
        // Unlike the rows above this one is shortened and not refused: the text is kept up to the
        // second point.
        QTest::newRow("a second point") << "" << "1.2.3" << "1.2";
        QTest::newRow("a number in Arabic-Indic digits") << "13" << "\u0661\u0663" << "13";
        QTest::newRow("a full-width digit over a number") << "7" << "\uFF17" << "7";
        // The digits are handled as text, so a length far beyond what a double can hold exactly
        // passes unchanged.
        QTest::newRow("ten thousand digits") << "" << QString(10000, u'9') << QString(10000, u'9');
        // A field that holds no such number (set by the screen) still gives the leading part.
        QTest::newRow("from a text that is no number") << "-5" << "-" << "";
    }
    void decimalFieldRefusesWhatItWouldCut()
    {
        QFETCH(QString, old);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        Value value = Value::withCaret(pasted);
        // The formatters run as a chain: each gets the same old value, but the proposed one is
        // what the formatter before it returned. Testing one alone would miss how the comma rule
        // and the number rule work together.
        for (const auto &formatter : LineEditFormatting::decimalFormatters())
            value = formatter->formatEditUpdate(Value::withCaret(old), value);
        QCOMPARE(value.text, shown);
    }

    // A character filter (digits and ":", as a dilution) drops what it does not take, but
    // refuses an edit that would lose a letter or a sign of a number.
    void characterFilterRefusesWhatWouldChangeTheNumber_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("kept") << "" << "1:100" << "1:100";
        QTest::newRow("blanks dropped") << "" << "1 : 100" << "1:100";
        // Without its letter the paste would read "13:100".
        QTest::newRow("an exponent") << "1:50" << "1e3:100" << "1:50";
        QTest::newRow("a sign") << "" << "-1:100" << "";
        // Dropping the two foreign digits would leave "1:1", a different ratio.
        QTest::newRow("a foreign digit") << "1:50" << "1:1\u0660\u0660" << "1:50";
        // A field that holds no such text (set by the screen) still filters, so it can be emptied.
        QTest::newRow("from a text with a letter") << "x:1" << "x:" << ":";
    }
    void characterFilterRefusesWhatWouldChangeTheNumber()
    {
        QFETCH(QString, old);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        // Compares with the plain range 0 to 9 because QChar::isDigit() also accepts digits of
        // other scripts.
        const CharacterFilterFormatter filter([](QChar c) { return (c >= u'0' && c <= u'9') || c == u':'; });
        const Value result = filter.formatEditUpdate(Value::withCaret(old), Value::withCaret(pasted));
        QCOMPARE(result.text, shown);
        // The caret has to end behind the text in both cases: moved back by the dropped blanks, or
        // taken from the old value when the edit is refused.
        QCOMPARE(result.caret(), int(shown.size()));
    }

    void phoneNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("+7") << "+7" << true;
        QTest::newRow("89") << "89" << true;
        // Empty text and a lone plus are no numbers, but refusing them would stop the user from
        // clearing the field or starting an international number.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("plus alone") << "+" << true;
        // A plus is accepted as the first character and nowhere else.
        QTest::newRow("8+9") << "8+9" << false;
        QTest::newRow("++7") << "++7" << false;
        QTest::newRow("8a") << "8a" << false;
        QTest::newRow("blank") << "8 9" << false;
    }
    void phoneNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // Differs from the typed text of each row, so a refused edit cannot be mistaken for an
        // accepted one.
        const Value old = Value::withCaret(u"1"_qs);
        const Value result = PhoneNumberInputFormatter().formatEditUpdate(old, Value::withCaret(typed));
        QCOMPARE(result.text, accepted ? typed : old.text);
    }

    void noSpaces()
    {
        QCOMPARE(typeInto({std::make_shared<NoSpacesInputFormatter>()}, keys(u"a b"_qs)),
                 QStringList({u"a|1"_qs, u"a|1"_qs, u"ab|2"_qs}));
        // A blank after the caret still moves it, but never before the start.
        const Value pasted{u" a b"_qs, 1, 1, -1, -1};
        // Two blanks are removed while the caret stands at 1; 1 - 2 would be -1, so it stops at 0.
        QCOMPARE(NoSpacesInputFormatter().formatEditUpdate(Value(), pasted), (Value{u"ab"_qs, 0, 0, -1, -1}));
    }

    void firstLetterUpperCase()
    {
        QCOMPARE(typeInto({std::make_shared<FirstLetterUpperCaseFormatter>()}, keys(u"pear"_qs)).last(), u"Pear|4"_qs);
        // Covers a letter outside ASCII, which a plain byte-wise upper-casing would leave alone.
        QCOMPARE(FirstLetterUpperCaseFormatter().formatEditUpdate(Value(), Value::withCaret(u"яблоня"_qs)).text,
                 u"Яблоня"_qs);
        // Raising one letter does not change the length here, so the four positions must come back
        // exactly as given.
        const Value composing{u"tomato"_qs, 2, 4, 0, 3};
        QCOMPARE(FirstLetterUpperCaseFormatter().formatEditUpdate(Value(), composing), (Value{u"Tomato"_qs, 2, 4, 0, 3}));
    }

    void sensorValues_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The first three codes are shown as whole numbers by cutting, not rounding: 412.9 gives
        // 412 and -3.7 gives -3. -0.4 must give "0" without a sign.
        QTest::newRow("co2 cut") << "co2_concentration" << 412.9 << "412";
        QTest::newRow("ppfd negative cut toward zero") << "ppfd" << -3.7 << "-3";
        QTest::newRow("illuminance small negative") << "illuminance" << -0.4 << "0";
        QTest::newRow("temperature") << "temperature" << 21.46 << "21.5";
        QTest::newRow("whole number") << "humidity" << 7.0 << "7.0";
        // 0.25 is exact in binary, so this is a true tie. Rounding half to even would give 0.2, so
        // the rule cannot be left to a formatter that does that.
        QTest::newRow("half away from zero") << "ph" << 0.25 << "0.3";
        QTest::newRow("negative half") << "temperature" << -0.25 << "-0.3";
        // -0.04 rounds to zero but keeps its sign bit, which would otherwise show as "-0.0".
        QTest::newRow("no negative zero") << "temperature" << -0.04 << "0.0";
        QTest::newRow("not a number") << "temperature" << qQNaN() << "nan";
    }
    void sensorValues()
    {
        QFETCH(QString, code);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(SensorValueFormatter::formatNum(code, value), text);
    }

    // The leading :: is needed because this slot has the same name as the free function and hides
    // it.
    void inputTypeText() { QCOMPARE(::inputTypeText(InputType::numberOnly), u"InputType.numberOnly"_qs); }
};

ZELVANE_TEST_MAIN(FormattersTest)

} // namespace formatters_test

#include "formatters_test.moc"
