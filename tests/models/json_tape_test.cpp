/*
 * Checks that replies read from a JsonTape, parsed straight from the bytes, give the same as
 * replies decoded into Qt's JSON values first. Each comparison turns a reading into one text, the
 * records' written forms or the failure's message, so successes and refusals are compared alike.
 * Helpers make variants of a valid reply by replacing every nested value with values of other
 * types and by damaging single bytes. The first test compares the tape with QJsonDocument
 * directly, the next ones compare whole records, and the last ones go through the repository's
 * readers. Tests that read measurements set the time offset before reading, and cleanup() resets
 * it.
 */
#include "models_test.h"

#include "common/domain/reply_readers.h"
#include "common/domain/scada/measurements_repository.h"
#include "common/domain/support/json_map.h"
#include "common/models/measurement_model.h"
#include "common/models/json_fields.h"
#include "common/models/record_readers.h"
#include "common/models/section_model.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "model_fixtures.h"
#include "record_fixtures.h"

#include <QJsonArray>
#include <QJsonParseError>
#include <QRandomGenerator>

#include <cmath>

namespace {

// Exactly the same value: same types, texts, numbers to the sign of a zero.
bool sameValue(const QJsonValue &a, const QJsonValue &b)
{
    if (a.type() != b.type())
        return false;
    // 0.0 == -0.0 is true in C++, so the sign bit is compared as well; [0] and [-0] count as
    // different here.
    if (a.isDouble())
        return a.toDouble() == b.toDouble() && std::signbit(a.toDouble()) == std::signbit(b.toDouble());
    if (a.isArray()) {
        const QJsonArray x = a.toArray(), y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!sameValue(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    if (a.isObject()) {
        // Key order is compared apart: an object built key by key may order keys beyond
        // ASCII otherwise than a parsed one.
        const QJsonObject x = a.toObject(), y = b.toObject();
        // With equal sizes, finding each key of x in y proves the key sets equal. Without this
        // check {"a": 1} would match {"a": 1, "b": 2}.
        if (x.size() != y.size())
            return false;
        for (auto it = x.begin(); it != x.end(); ++it) {
            if (!y.contains(it.key()) || !sameValue(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    // Texts, booleans, null and undefined end up here, where the plain comparison is already
    // exact.
    return a == b;
}

// Lists nested depth times with nothing inside: nested(2) is "[[]]".
QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

// What reading a sections reply gives: each record's written form, or the failure.
template<typename Read>
QString outcome(Read read)
{
    try {
        QStringList records;
        // The compact form escapes line breaks inside texts, so a raw line break stands only
        // between records: three records hold two of them. An empty list gives an empty text.
        for (const SectionModel &section : read())
            records.append(QString::fromUtf8(compactJson(section.toJson())));
        return records.join(u'\n');
    } catch (const JsonReadError &error) {
        // A written record begins with a brace, so this prefix can't be mistaken for a successful
        // reading.
        return QStringLiteral("refused: ") + error.message();
    }
}

// Hands over the raw body, so the choice between tape and QJsonDocument stays with listUnder. That
// lets the test compare bodies the tape refuses too, unlike replyOutcome, which demands a tape.
QString fromBytes(const QByteArray &body)
{
    return outcome([&] {
        return ReplyReaders::listUnder(body, QStringLiteral("sections"),
                                       [](const auto &item) { return RecordReaders::section(item); });
    });
}

// The reference side: the body is decoded in full first and each section is read from a
// QJsonObject.
QString fromDecoded(const QByteArray &body)
{
    return outcome([&] {
        return ReplyReaders::listUnder(HttpResponse::decodeBody(body), QStringLiteral("sections"),
                                       [](const QJsonObject &item) { return SectionModel::fromJson(item); });
    });
}

// Wraps the section in the one-element list under "sections" that both readers above look for.
QByteArray sectionsReply(const QJsonValue &section)
{
    return QJsonDocument(QJsonObject{{"sections", QJsonArray{section}}}).toJson(QJsonDocument::Compact);
}

// The section with the value at path (keys and list places) replaced.
QJsonValue replaced(const QJsonValue &value, const QStringList &path, const QJsonValue &by)
{
    // The end of the path: the new value takes the place of whatever stood here, a whole object or
    // list included.
    if (path.isEmpty())
        return by;
    // Each call uses up one step and rebuilds its container around the changed child. With the
    // path "sectors", "0", "id" the innermost object is rebuilt first, then the list, then the
    // section. Qt's JSON values are copied, so the caller's original stays intact for the next
    // change.
    const QString step = path.first();
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        // List places travel as decimal texts, written by pathsOf, and are turned back into an
        // index here.
        const int at = step.toInt();
        array.replace(at, replaced(array.at(at), path.mid(1), by));
        return array;
    }
    QJsonObject object = value.toObject();
    // Inserting an undefined value removes the key from a QJsonObject, which is how the callers'
    // lists of other values also cover a field that is absent.
    object.insert(step, replaced(object.value(step), path.mid(1), by));
    return object;
}

// Appends the path of every value below the starting one, a container before its contents: {"a":
// [5]} gives "a" and then "a", "0". Containers are listed as well as their leaves, so whole
// objects and lists get replaced too.
void pathsOf(const QJsonValue &value, const QStringList &path, QList<QStringList> &paths)
{
    // The starting value itself has no path and is left out; replacing it would change what kind
    // of document the reply is.
    if (!path.isEmpty())
        paths.append(path);
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            pathsOf(array.at(i), path + QStringList{QString::number(i)}, paths);
    } else if (value.isObject()) {
        // Kept in a local because toObject() returns a new object on each call, and begin() and
        // end() must belong to the same one.
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            pathsOf(it.value(), path + QStringList{it.key()}, paths);
    }
}

// What reading a reply of records gives, from its bytes (`asTape`) or decoded first: each
// record's written form, or the failure with its text.
template<typename Record>
QString replyOutcome(const QByteArray &body, bool asTape)
{
    try {
        // Declared outside the branch, so the records are written after the tape is gone; a record
        // that still pointed into the tape would fail here.
        QList<Record> items;
        // A generic lambda, since the element type differs between the two branches while the
        // overload of fromJson is chosen by it.
        const auto read = [](const auto &item) { return Record::fromJson(item); };
        if (asTape) {
            const std::optional<JsonTape> tape = JsonTape::parse(body);
            // The decoded branch has no such text, so a body the tape refuses compares as
            // different. Callers therefore compare only bodies the tape is expected to take.
            if (!tape)
                return QStringLiteral("the tape refused the bytes");
            if (!tape->root().isArray())
                return QStringLiteral("no list");
            items = JsonMap::listOf(tape->root().toArray(), read);
        } else {
            const QJsonValue decoded = HttpResponse::decodeBody(body);
            // The same words as in the tape branch, so that an object at the top level compares as
            // equal.
            if (!decoded.isArray())
                return QStringLiteral("no list");
            items = JsonMap::listOf(decoded.toArray(), read);
        }
        QStringList records;
        for (const Record &item : std::as_const(items))
            records.append(QString::fromUtf8(compactJson(item.toJson())));
        return records.join(u'\n');
    } catch (const JsonReadError &error) {
        return QStringLiteral("refused: ") + error.message();
    }
}

// Fixes the record type, which gives a plain function whose address fits the parameter of
// readsTheSameUnderEveryChange.
QString latestValuesOutcome(const QByteArray &body, bool asTape)
{
    return replyOutcome<MeasurementLastItem>(body, asTape);
}

// Reads the reply, every field of it replaced by each JSON type and damaged copies of it from
// their bytes and decoded, which must come to the same outcome; some changes are refused.
void readsTheSameUnderEveryChange(const QByteArray &body, QString (*outcome)(const QByteArray &, bool))
{
    // The unchanged reply must read without a refusal, or the comparisons below would mostly match
    // one failure with another. A failing QVERIFY leaves only this helper, so the tests call it as
    // their last step.
    QVERIFY(!outcome(body, true).startsWith(u"refused"));
    // The body has to be a list at the top level; any other document would give an empty array
    // here and no paths to change.
    const QJsonArray reply = QJsonDocument::fromJson(body).array();
    // The undefined value drops the field when its parent is an object. The texts include forms a
    // lenient reader might take for something else: a blank, a decimal comma, the word null and a
    // time.
    const QList<QJsonValue> others{QJsonValue::Null, QJsonValue(QJsonValue::Undefined), 0, -2.5, 12345678901.0, "",
                                   " ", "x", "12,5", "null", "2024-05-01T10:00:00Z", true, false, QJsonArray(),
                                   QJsonArray{1}, QJsonObject(), QJsonObject{{"sensor_id", "q"}}};
    QList<QStringList> paths;
    pathsOf(reply, {}, paths);
    // Counts the refusals of the decoded side, so the check after the loops shows that failures
    // were compared and not only successes.
    int refused = 0;
    for (const QStringList &path : std::as_const(paths)) {
        for (const QJsonValue &other : others) {
            // QJsonDocument holds only an object or a list, hence toArray(). No path is empty, so
            // the top level is still the reply's list after the replacement.
            const QByteArray changed = QJsonDocument(replaced(reply, path, other).toArray()).toJson(QJsonDocument::Compact);
            const QString expected = outcome(changed, false);
            refused += expected.startsWith(u"refused") ? 1 : 0;
            // No parse check is needed before this one: the text was written by QJsonDocument, and
            // the tape has to take it or the comparison fails.
            QVERIFY2(outcome(changed, true) == expected, qPrintable(path.join(u'/')));
        }
    }
    QVERIFY(refused > 0);

    // A byte dropped, doubled or replaced anywhere: whatever the tape still takes reads the same.
    QRandomGenerator random(70);
    // Structural characters, parts of numbers and escapes, a control character, a lone
    // continuation byte and the lead byte of a two-byte character. A braced list of characters has
    // no terminating zero, so sizeof is exactly the number of choices.
    static const char replacements[] = {'"', '\\', '{', '}', '[', ']', ',', ':', '0', '-', 'e', '.', ' ', '\x01', '\x80', '\xc3', 'u'};
    int taken = 0;
    for (int i = 0; i < 1500; ++i) {
        QByteArray damaged = body;
        // The upper bound is exclusive, so the place is always a valid index as long as the body
        // is not empty.
        const auto at = qsizetype(random.bounded(int(damaged.size())));
        switch (random.bounded(3)) {
        case 0:
            damaged.remove(at, 1);
            break;
        case 1:
            damaged.insert(at, damaged.at(at));
            break;
        default:
            // The drawn byte may equal the one already there; the copy is then undamaged and
            // simply has to read the same again.
            damaged[at] = replacements[random.bounded(int(sizeof replacements))];
            break;
        }
        // A refused copy would yield the tape's own refusal text, which the decoded side never
        // gives, so only copies the tape takes are compared.
        if (!JsonTape::parse(damaged))
            continue;
        ++taken;
        QVERIFY2(outcome(damaged, true) == outcome(damaged, false), damaged.constData());
    }
    // Guards against the loop passing because nearly all copies were skipped: more than 100 of the
    // 1500 must really have been compared.
    QVERIFY(taken > 100);
}

// Three records, so a successful reading holds two line breaks, a number the repository test
// relies on. Numbers come as numbers, as texts and as null, one id is a number, and the last
// record leaves out some of the fields the others have.
const char latestValuesReply[] = R"([
    {"indicator": "air_temperature", "source_type": "sensor", "value": 21.25, "measured_at": "2024-05-01T10:30:00Z",
     "status": "normal", "sensors": [
        {"sensor_id": "s1", "sensor_status": "ok", "value": 20.5, "measured_at": "2024-05-01T10:00:00Z", "status": "normal"},
        {"sensor_id": 15, "sensor_status": "ok", "value": "12,5", "measured_at": "NULL", "status": "normal"},
        {"sensor_id": "s3", "sensor_status": "error", "value": null, "measured_at": " 2024-05-01T10:02:00+03:00 ", "status": "warning"},
        {"sensor_id": "s4", "sensor_status": "ok", "value": "n/a", "measured_at": "yesterday", "status": "normal"}]},
    {"indicator": "vpd", "source_type": null, "value": "0.8", "measured_at": "2024-05-01T10:30:00", "status": null,
     "sensors": null},
    {"indicator": "humidity", "value": 1e2, "sensors": []}
])";

QString plotOutcome(const QByteArray &body, bool asTape)
{
    return replyOutcome<MeasurementPlotItem>(body, asTape);
}

// Series of two sources, a band, and the forms a point's fields come in.
const char plotReply[] = R"([
    {"indicator": "air_temperature", "indicator_limits": [{"start": "2024-05-01T00:00:00Z", "end": "2024-05-02T00:00:00Z",
                                                          "min": 18, "max": 26.5}],
     "measurements": [
        {"source_type": "sensor", "sensor_id": "s1", "sensor_name": "Probe 1", "value": 20.5,
         "measured_at": "2024-05-01T10:00:00Z", "status": "ok"},
        {"source_type": "sensor", "sensor_id": "s1", "sensor_name": "Probe 1", "value": 21,
         "measured_at": "2024-05-01T10:01:00.000000Z", "status": "ok"},
        {"source_type": "calculated", "sensor_id": null, "value": null, "measured_at": "2024-05-01T10:10:00+03:00"},
        {"source_type": "manual", "sensor_id": 15, "sensor_name": "\u0414\u0430", "value": -0, "measured_at": "2024-05-01T10:20:00",
         "status": "warning"}]},
    {"indicator": "vpd", "measurements": []},
    {"indicator": 3, "indicator_limits": null}
])";

} // namespace

// The tape takes a document only where QJsonDocument takes it too, and then holds the same
// values; the forms it leaves to QJsonDocument are refused (the reply is then read the usual way).
void ModelsTest::tapeTakesWhatQtTakes_data()
{
    // Each row holds the bytes and whether the tape takes them. A row with false says only that
    // JsonTape::parse gives nothing; the test does not ask what QJsonDocument makes of it.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("tapeTakes");

    QTest::newRow("plain object") << QByteArray(R"({"b": 1, "a": [true, false, null], "c": {"d": "e"}})") << true;
    QTest::newRow("empty containers") << QByteArray(" [ {}, [], \"\" ]\r\n\t") << true;
    // The last key is written with an escape but spells "a" as well, so "a" goes from 1 to 3 to 4
    // and the object ends with two members. Keys have to be compared after their escapes are
    // resolved.
    QTest::newRow("duplicate keys: the last") << QByteArray(R"({"a": 1, "b": 2, "a": 3, "\u0061": 4})") << true;
    // The order of keys matters in this row: U+1F600 sorts before U+FF21 by UTF-16 units, as D83D
    // is less than FF21, but after it by UTF-8 bytes.
    QTest::newRow("keys of every width") << QByteArray("{\"z\": 1, \"\xc3\xa9\": 2, \"\xef\xbc\xa1\": 3, \"\xf0\x9f\x98\x80\": 4, \"\": 5, \"B\": 6}") << true;
    // The text contains U+0000 followed by an x, so a reader that stopped at a zero would lose the
    // x.
    QTest::newRow("escapes") << QByteArray(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC\u0000x", "a\nb"])") << true;
    QTest::newRow("surrogate pair") << QByteArray(R"(["\ud83d\ude00", "\uD83D\uDE00z"])") << true;
    QTest::newRow("UTF-8 of every length") << QByteArray("[\"\xc2\xa9 \xe2\x82\xac \xef\xbf\xbf \xf4\x8f\xbf\xbf\"]") << true;
    // Among these are 2^53 + 1, the first whole number a double cannot hold, 2^63 - 1 and 2^63 on
    // both sides of the signed 64-bit limit, and the largest and the smallest normal double.
    QTest::newRow("numbers") << QByteArray("[0, -0, -0.0, 1.5, -12e3, 1E+2, 2e-2, 0.1, 9007199254740993, 9223372036854775807, 9223372036854775808, 123456789012345678901234567890, 1.7976931348623157e308, 2.2250738585072014e-308]") << true;
    // Together with the row for maxDepth + 1 at the end of the table this pins the limit from both
    // sides.
    QTest::newRow("nesting at the tape's depth") << nested(JsonTape::maxDepth) << true;

    // Refused by both.
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("blanks only") << QByteArray(" \n") << false;
    QTest::newRow("top-level number") << QByteArray("42") << false;
    QTest::newRow("top-level text") << QByteArray("\"x\"") << false;
    QTest::newRow("garbage after") << QByteArray("[1] x") << false;
    QTest::newRow("second document") << QByteArray("{}{}") << false;
    QTest::newRow("vertical tab after") << QByteArray("[1]\v") << false;
    // The length is given because the constructor would otherwise stop at the zero byte and leave
    // a valid "[1]".
    QTest::newRow("nul after") << QByteArray("[1]\0", 4) << false;
    QTest::newRow("unclosed list") << QByteArray("[1, 2") << false;
    QTest::newRow("unclosed text") << QByteArray("[\"abc") << false;
    QTest::newRow("text ends in backslash") << QByteArray("[\"\\") << false;
    QTest::newRow("trailing comma") << QByteArray("[1,]") << false;
    QTest::newRow("trailing comma in object") << QByteArray(R"({"a": 1,})") << false;
    QTest::newRow("missing colon") << QByteArray(R"({"a" 1})") << false;
    QTest::newRow("number key") << QByteArray("{1: 2}") << false;
    QTest::newRow("missing comma") << QByteArray("[1 2]") << false;
    QTest::newRow("short literal") << QByteArray("[tru]") << false;
    QTest::newRow("long literal") << QByteArray("[nulll]") << false;
    QTest::newRow("capital literal") << QByteArray("[True]") << false;
    QTest::newRow("leading zero") << QByteArray("[01]") << false;
    QTest::newRow("minus alone") << QByteArray("[-]") << false;
    QTest::newRow("plus sign") << QByteArray("[+1]") << false;
    QTest::newRow("exponent without digits") << QByteArray("[1e]") << false;
    QTest::newRow("exponent sign without digits") << QByteArray("[1.5e+]") << false;
    QTest::newRow("too large") << QByteArray("[1e400]") << false;
    // Less than half of the smallest positive double, about 4.9e-324, so it would round to zero.
    QTest::newRow("too small") << QByteArray("[4.9e-325]") << false;
    QTest::newRow("NaN") << QByteArray("[NaN]") << false;
    QTest::newRow("short unicode escape") << QByteArray(R"(["\u00"])") << false;
    QTest::newRow("bad hex digit") << QByteArray(R"(["\u12G4"])") << false;
    QTest::newRow("lone continuation byte") << QByteArray("[\"\x80\"]") << false;
    QTest::newRow("byte FF") << QByteArray("[\"\xff\"]") << false;
    QTest::newRow("overlong NUL") << QByteArray("[\"\xc0\x80\"]") << false;
    QTest::newRow("overlong three bytes") << QByteArray("[\"\xe0\x80\xaf\"]") << false;
    // These three bytes would encode U+D800, half of a surrogate pair, which UTF-8 does not allow.
    QTest::newRow("surrogate in UTF-8") << QByteArray("[\"\xed\xa0\x80\"]") << false;
    // Would encode U+110000, one past the last code point; the row with UTF-8 of every length
    // holds U+10FFFF, the last one allowed.
    QTest::newRow("beyond U+10FFFF") << QByteArray("[\"\xf4\x90\x80\x80\"]") << false;
    QTest::newRow("five-byte form") << QByteArray("[\"\xf8\x88\x80\x80\x80\"]") << false;
    QTest::newRow("cut two-byte character") << QByteArray("[\"\xc2\"]") << false;
    QTest::newRow("cut three-byte character") << QByteArray("[\"\xe2\x82\"]") << false;
    QTest::newRow("beyond QJsonDocument's depth") << nested(1025) << false;

    // Taken by QJsonDocument, left to it by the tape.
    QTest::newRow("fraction without digits") << QByteArray("[1.]") << false;
    QTest::newRow("fraction without integer") << QByteArray("[.5]") << false;
    QTest::newRow("unknown escape") << QByteArray(R"(["\a"])") << false;
    QTest::newRow("lone high surrogate") << QByteArray(R"(["\ud800"])") << false;
    QTest::newRow("surrogates reversed") << QByteArray(R"(["\udc00\ud800"])") << false;
    QTest::newRow("control character in a text") << QByteArray("[\"\x01\"]") << false;
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[1]") << false;
    QTest::newRow("deeper than the tape") << nested(JsonTape::maxDepth + 1) << false;
}

void ModelsTest::tapeTakesWhatQtTakes()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, tapeTakes);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    const auto tape = JsonTape::parse(json);
    QCOMPARE(tape.has_value(), tapeTakes);
    // A refused row ends here. Only for a document the tape takes must QJsonDocument agree, first
    // that it is valid and then on every value.
    if (!tape)
        return;
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Wrapped in a QJsonValue so that both kinds of document compare through the same call.
    const QJsonValue expected = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    QVERIFY(sameValue(tape->root().toJsonValue(), expected));
    if (document.isObject()) {
        // Members in the order and with the values QJsonObject gives, looked up by key too.
        const JsonTapeObject object = tape->root().toObject();
        QStringList keys;
        for (const auto &[key, value] : object.members()) {
            keys.append(key);
            QVERIFY(sameValue(value.toJsonValue(), document.object().value(key)));
            QVERIFY(sameValue(object.value(key).toJsonValue(), document.object().value(key)));
        }
        // sameValue ignores the order of keys, so it is checked here, for the top-level object.
        // The size of the list also shows that a repeated key is listed once.
        QCOMPARE(keys, document.object().keys());
        // An absent key has to give undefined and not null, as readers may treat a missing field
        // and a null one differently.
        QVERIFY(object.value(QStringLiteral("no such key")).isUndefined());
    }
}

// A sections reply read from its bytes gives what reading the decoded reply gives: the same
// records, or the same failure, whichever field of the section is replaced by whichever type,
// and whatever bytes of the reply are damaged.
void ModelsTest::tapeReadsSectionsAsDecodedObjectsDo()
{
    const QJsonObject section = jsonObject(sectionReply);
    const QByteArray body = sectionsReply(section);
    // Two equal refusals would satisfy the comparison below, so the reply is first shown to be
    // readable.
    QVERIFY(!fromBytes(body).startsWith(u"refused"));
    QCOMPARE(fromBytes(body), fromDecoded(body));

    // Keys written with escapes, twice, in another order and beyond ASCII are found as
    // QJsonObject finds them; the maps of stage intervals keep QJsonObject's order.
    const QByteArray tricky = R"({"sections": [{"i\u0064": "s9", "growing_area_id": "a1", "id": "s1",
        "variety": {"full_name": "T\u00f6m", "id": "v1", "crop_id": null},
        "stage": {"id": "st2", "name": "Bloom", "type": "yield", "extra": [1, {"x": 2}]},
        "techmap": {"id": "m1", "name": "Plan", "is_published": true, "stages": []},
        "stage_intervals": {"z": {"start": "2024-04-10T00:00:00Z", "end": "2024-05-01T23:00:00Z"},
                            "\u00e9": {"start": "2024-04-10T00:00:00Z", "end": "2024-05-01T23:00:00Z"},
                            "a": {"start": "2024-01-10T00:00:00Z", "end": "2024-02-01T23:00:00Z"},
                            "a": {"start": "2024-03-10T00:00:00Z", "end": "2024-03-11T23:00:00Z"}},
        "stage_transitions": [{"id": "st\u0032", "start": "2024-04-01T08:00:00Z", "end": "2024-04-10T08:00:00Z"}],
        "sectors": [{"id": 1.5, "name": ["x"]}, {}], "has_generated_tasks": "true"}]})";
    QVERIFY(!fromBytes(tricky).startsWith(u"refused"));
    QCOMPARE(fromBytes(tricky), fromDecoded(tricky));

    const QList<QJsonValue> others{QJsonValue::Null, QJsonValue(QJsonValue::Undefined), 0, -2.5, "", "x",
                                   "2024-04-10T08:00:00Z", true, QJsonArray(), QJsonArray{1}, QJsonObject(),
                                   QJsonObject{{"id", "q"}}};
    QList<QStringList> paths;
    pathsOf(section, {}, paths);
    int refused = 0;
    for (const QStringList &path : std::as_const(paths)) {
        for (const QJsonValue &other : others) {
            // The changes are made inside the section and wrapped afterwards, so the list under
            // "sections" keeps its shape.
            const QByteArray changed = sectionsReply(replaced(section, path, other));
            const QString expected = fromDecoded(changed);
            refused += expected.startsWith(u"refused") ? 1 : 0;
            // On a mismatch the path is printed, such as "sectors/0/id", but not the value that
            // was put there.
            QVERIFY2(fromBytes(changed) == expected, qPrintable(path.join(u'/')));
        }
    }
    QVERIFY(refused > 0);

    // Damaged bytes: a byte dropped, doubled or replaced anywhere.
    QRandomGenerator random(24);
    static const char replacements[] = {'"', '\\', '{', '}', '[', ']', ',', ':', '0', '-', 'e', '.', ' ', '\x01', '\x80', '\xc3', 'u'};
    // Every copy is compared here, with no parse check before it, so bodies the tape does not take
    // count too: fromBytes has to end in the same records or the same message as decoding.
    for (int i = 0; i < 1500; ++i) {
        QByteArray damaged = body;
        const auto at = qsizetype(random.bounded(int(damaged.size())));
        switch (random.bounded(3)) {
        case 0:
            damaged.remove(at, 1);
            break;
        case 1:
            damaged.insert(at, damaged.at(at));
            break;
        default:
            damaged[at] = replacements[random.bounded(int(sizeof replacements))];
            break;
        }
        QVERIFY2(fromBytes(damaged) == fromDecoded(damaged), damaged.constData());
    }

    // Bodies that are no sections reply.
    for (const QByteArray &other : {QByteArray(), QByteArray("[]"), QByteArray(R"({"sections": {}})"),
                                    QByteArray(R"({"sections": [1]})"), QByteArray("not json"), QByteArray(" {\"sections\": []} ")})
        QCOMPARE(fromBytes(other), fromDecoded(other));
}

// The latest values read from the bytes as the provider hands them on come to exactly the
// records, or the failure, that the decoded body gives: for the usual reply, every field of it
// replaced by each JSON type, damaged copies and bodies of other shapes.
void ModelsTest::tapeReadsLatestValuesAsDecodedObjectsDo_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("tapeTakesIt");
    QTest::newRow("the usual reply") << QByteArray(latestValuesReply) << true;
    QTest::newRow("empty list") << QByteArray("[]") << true;
    // The tape takes this body, and both ways then report that it is no list.
    QTest::newRow("an object") << QByteArray(R"({"indicator": "vpd"})") << true;
    QTest::newRow("an element that is no object") << QByteArray(R"([{"indicator": "vpd"}, 3])") << true;
    QTest::newRow("an element that is null") << QByteArray(R"([null])") << true;
    QTest::newRow("sensors an object") << QByteArray(R"([{"indicator": "vpd", "sensors": {}}])") << true;
    QTest::newRow("sensors a text") << QByteArray(R"([{"indicator": "vpd", "sensors": "x"}])") << true;
    QTest::newRow("a sensor that is no object") << QByteArray(R"([{"indicator": "vpd", "sensors": [{}, [1]]}])") << true;
    // Two keys spell "indicator", so "co2" replaces "vpd". "Value" differs from "value" in case
    // and is another key, which leaves true as the value.
    QTest::newRow("keys escaped, twice, other case")
        << QByteArray(R"([{"indic\u0061tor": "vpd", "indicator": "co2", "Value": 3, "value": true,
                          "sensors": [{"sensor_id": "a", "sensor_id": "b", "st\u0061tus": "ok", "status": "late",
                                       "sensor_status": "o\u006b"}, {"sensor_status": "ok", "status": "ok"}]}])")
        << true;
    QTest::newRow("texts beyond ASCII and escaped")
        << QByteArray(R"([{"indicator": "t\u00e9mp\n", "status": "d\u00fcnn", "sensors": [
                          {"sensor_id": "\u0414\u0430", "sensor_status": "\"ok\"", "status": "\u00e9"},
                          {"sensor_id": "Д", "sensor_status": "\"ok\"", "status": "é"}]}])")
        << true;
    QTest::newRow("times and numbers of every form")
        << QByteArray(R"([{"indicator": "a", "value": -0, "measured_at": 1714557600, "sensors": [
                          {"value": 1e300, "measured_at": true}, {"value": "1,5e3", "measured_at": ["2024-05-01T10:00:00Z"]},
                          {"value": " 7 ", "measured_at": {"at": 1}}, {"value": "", "measured_at": "null"},
                          {"value": false, "measured_at": "2024-13-01T10:00:00Z"}]}])")
        << true;
    // From here on the tape gives nothing, and the test checks only that.
    QTest::newRow("a number out of range") << QByteArray(R"([{"indicator": "a", "value": 1e400}])") << false;
    QTest::newRow("a number the tape leaves to Qt") << QByteArray(R"([{"indicator": "a", "value": .5}])") << false;
    QTest::newRow("a lone surrogate") << QByteArray(R"([{"indicator": "\ud800"}])") << false;
    QTest::newRow("not JSON") << QByteArray("not json") << false;
    QTest::newRow("cut off") << QByteArray(R"([{"indicator": "a")") << false;
    QTest::newRow("no body") << QByteArray() << false;
}

void ModelsTest::tapeReadsLatestValuesAsDecodedObjectsDo()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, tapeTakesIt);
    // The offset is shared by the whole process and is set before anything is read; cleanup()
    // clears it after each row, so every row sets it again.
    GrowingAreaTimeConverter::configureOffset(QString("+0300"));
    QCOMPARE(JsonTape::parse(body).has_value(), tapeTakesIt);
    if (tapeTakesIt)
        QCOMPARE(latestValuesOutcome(body, true), latestValuesOutcome(body, false));

    // The thousands of changed copies are made from this row alone, as it has the records and
    // fields that the changes need.
    if (QTest::currentDataTag() == QByteArrayLiteral("the usual reply"))
        readsTheSameUnderEveryChange(body, &latestValuesOutcome);
}

// The series of a plot reply read from its bytes come to exactly the records, or the failure,
// that the decoded body gives, under every change of its fields and bytes.
void ModelsTest::tapeReadsPlotsAsDecodedObjectsDo()
{
    GrowingAreaTimeConverter::configureOffset(QString("+0300"));
    // Two line breaks mean three records; a refusal or a missing list would contain none, so this
    // also shows that the reply was read.
    QCOMPARE(plotOutcome(plotReply, true).count(u'\n'), 2);
    readsTheSameUnderEveryChange(plotReply, &plotOutcome);
}

// The repository reads a reply from its tape or from its decoded body to the same outcome.
void ModelsTest::latestValuesReplyFromBytesOrDecoded()
{
    GrowingAreaTimeConverter::configureOffset(QString("+0300"));
    const auto outcome = [](const QByteArray &body, bool asTape) {
        // As the provider hands a reply on: a list it read from the bytes as a tape, any other
        // body decoded.
        ProviderReply reply = ProviderReply::status(200);
        // Exactly one of tape and result is filled in. With asTape set, a body that is no list,
        // such as the one with "detail", still goes the decoded way, so both calls then build the
        // same reply.
        if (std::optional<JsonTape> tape = JsonTape::parse(body); asTape && tape && tape->root().isArray())
            reply.tape = std::make_shared<const JsonTape>(std::move(*tape));
        else
            reply.result = HttpResponse::decodeBody(body);
        const auto result = MeasurementsRepository::readMeasurementsLast(reply);
        // The kind stands in the text beside the message, so two failures with the same message
        // but different kinds do not pass as equal.
        if (result.isFailure())
            return result.failure().kindName() + u' ' + result.failure().message();
        QStringList records;
        for (const MeasurementLastItem &item : result.value())
            records.append(QString::fromUtf8(compactJson(item.toJson())));
        return records.join(u'\n');
    };
    for (const QByteArray &body : {QByteArray(latestValuesReply), QByteArray("[]"), QByteArray(R"({"detail": "x"})"),
                                   QByteArray(R"([{"sensors": 1}])"), QByteArray("[1]")}) {
        QCOMPARE(outcome(body, true), outcome(body, false));
    }
    // The comparisons above would hold even if both ways failed alike, so this line and the next
    // pin the results themselves: three records, and one exact failure.
    QCOMPARE(outcome(latestValuesReply, true).count(u'\n'), 2);
    QCOMPARE(outcome("[1]", true), QString("IndicatorInputInvalidResponse Неверный формат ответа"));
}

// The plot reply likewise, through the repository's reader.
void ModelsTest::plotReplyFromBytesOrDecoded()
{
    GrowingAreaTimeConverter::configureOffset(QString("+0300"));
    const auto outcome = [](const QByteArray &body, bool asTape) {
        ProviderReply reply = ProviderReply::status(200);
        if (std::optional<JsonTape> tape = JsonTape::parse(body); asTape && tape && tape->root().isArray())
            reply.tape = std::make_shared<const JsonTape>(std::move(*tape));
        else
            reply.result = HttpResponse::decodeBody(body);
        const auto result = MeasurementsRepository::readMeasurementsPlot(reply);
        if (result.isFailure())
            return result.failure().kindName() + u' ' + result.failure().message();
        QStringList records;
        for (const MeasurementPlotItem &item : result.value())
            records.append(QString::fromUtf8(compactJson(item.toJson())));
        return records.join(u'\n');
    };
    // Besides the usual reply: an empty list, a body that is no list, a number where the list of
    // points belongs, a point with nothing but a text as its value, and an element that is no
    // object.
    for (const QByteArray &body : {QByteArray(plotReply), QByteArray("[]"), QByteArray(R"({"detail": "x"})"),
                                   QByteArray(R"([{"measurements": 1}])"), QByteArray(R"([{"measurements": [{"value": "3"}]}])"),
                                   QByteArray("[1]")}) {
        QCOMPARE(outcome(body, true), outcome(body, false));
    }
    // Three series make two line breaks, so the usual reply is shown to be read and not refused on
    // both ways.
    QCOMPARE(outcome(plotReply, true).count(u'\n'), 2);
    QCOMPARE(outcome("[1]", true), QString("IndicatorInputInvalidResponse Неверный формат ответа"));
}
