/*
 * Parses JSON bytes into a flat list of nodes and reads values from it on demand. The parser
 * checks the whole text once and pushes nodes in written order: a container, then its content,
 * with each object key directly before its value. A container's end is the place after its last
 * inner node, which lets readers step over it. Texts and numbers stay in the bytes as a place and
 * a length and are decoded when asked for. Values, objects and lists refer to the tape by pointer
 * and node place, so the tape must outlive them.
 */
#include "common/models/json_tape.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

// Recursive descent over the bytes. Every refusal is a plain false: the caller reads a
// refused document the usual way, which gives the verdict and the error.
class JsonTapeParser
{
public:
    // Nodes are appended, so the list must be empty on entry for the root to land at place 0. The
    // bytes must stay unchanged while parsing, as the parser keeps raw pointers into them.
    JsonTapeParser(const QByteArray &bytes, std::vector<JsonTape::Node> &nodes)
        : _start(bytes.constData()), _at(bytes.constData()), _end(bytes.constData() + bytes.size()), _nodes(nodes)
    {
    }

    // Takes one object or list with blanks around it; a bare text or number at the top is refused.
    // After a refusal the nodes are half built and must not be read.
    bool document()
    {
        blanks();
        if (_at == _end || (*_at != '{' && *_at != '['))
            return false;
        if (!value())
            return false;
        blanks();
        // Anything but blanks after the closing bracket refuses the document.
        return _at == _end;
    }

private:
    using Kind = JsonTape::Kind;

    void blanks()
    {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t'))
            ++_at;
    }

    // Gives a place rather than a reference, because a later push may move the vector's memory.
    qint32 push(Kind kind)
    {
        JsonTape::Node node;
        node.kind = kind;
        _nodes.push_back(node);
        return qint32(_nodes.size() - 1);
    }

    // Expects the first character of a value and, on success, leaves the position just past it.
    // Characters that start no value fall to number(), which refuses them.
    bool value()
    {
        if (_at == _end)
            return false;
        switch (*_at) {
        case '{':
            return container(Kind::object, '}');
        case '[':
            return container(Kind::array, ']');
        case '"':
            return string();
        case 't':
            return word("true", Kind::trueValue);
        case 'f':
            return word("false", Kind::falseValue);
        case 'n':
            return word("null", Kind::null);
        default:
            return number();
        }
    }

    bool word(const char *text, Kind kind)
    {
        const auto length = qsizetype(std::strlen(text));
        // The length is compared first, so memcmp does not read past the end. Letters stuck to the
        // word, as in "truex", are refused by container(), which expects a comma or a closing
        // bracket next.
        if (_end - _at < length || std::memcmp(_at, text, size_t(length)) != 0)
            return false;
        _at += length;
        push(kind);
        return true;
    }

    // For {"a":[1,2]} the nodes are 0 object, 1 key, 2 list, 3 and 4 numbers; the list and the
    // object both end at 5.
    bool container(Kind kind, char close)
    {
        // Bounds the recursion and so the stack used. The early returns leave the count raised,
        // which does no harm because a refusal ends the whole parse.
        if (++_depth > JsonTape::maxDepth)
            return false;
        const qint32 index = push(kind);
        ++_at;
        blanks();
        if (_at != _end && *_at == close) {
            ++_at;
        } else {
            for (;;) {
                if (kind == Kind::object) {
                    // The key becomes an ordinary text node of one place, so its value sits at the
                    // next place; the object readers count on that.
                    if (_at == _end || *_at != '"' || !string())
                        return false;
                    blanks();
                    if (_at == _end || *_at != ':')
                        return false;
                    ++_at;
                    blanks();
                }
                if (!value())
                    return false;
                blanks();
                if (_at == _end)
                    return false;
                if (*_at == close) {
                    ++_at;
                    break;
                }
                if (*_at != ',')
                    return false;
                // After a comma the loop demands another member, so "[1,]" and {"a":1,} are
                // refused.
                ++_at;
                blanks();
            }
        }
        // The end is known once the content is pushed. The node is looked up by place again, as
        // those pushes may have moved it.
        _nodes[size_t(index)].end = qint32(_nodes.size());
        --_depth;
        return true;
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Four hex digits after "\u".
    bool unit(char32_t &code)
    {
        if (_end - _at < 4)
            return false;
        // Builds the code digit by digit: "00e9" goes 0, 0, 14 and then 14 * 16 + 9 = 233, which
        // is U+00E9.
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(_at[i]);
            if (digit < 0)
                return false;
            code = code * 16 + char32_t(digit);
        }
        // The position moves on after four good digits, not before.
        _at += 4;
        return true;
    }

    // Checks the form of an escape without decoding it; text() decodes later and relies on this
    // check.
    bool escape()
    {
        ++_at; // the backslash
        if (_at == _end)
            return false;
        switch (*_at++) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            return true;
        case 'u': {
            char32_t code = 0;
            if (!unit(code))
                return false;
            // A low surrogate without a high one before it is no character.
            if (code >= 0xDC00 && code <= 0xDFFF)
                return false;
            if (code < 0xD800 || code > 0xDBFF)
                return true;
            // A high surrogate only with its low one.
            if (_end - _at < 2 || _at[0] != '\\' || _at[1] != 'u')
                return false;
            _at += 2;
            return unit(code) && code >= 0xDC00 && code <= 0xDFFF;
        }
        default:
            return false;
        }
    }

    // Following bytes of a UTF-8 character have the bits 10 on top.
    static bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

    // One character of two to four bytes: no overlong forms, no surrogates, none beyond U+10FFFF.
    bool wideCharacter()
    {
        const auto lead = static_cast<unsigned char>(*_at);
        const qsizetype left = _end - _at;
        const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(_at[i]); };
        // Leads C0 and C1 could encode just what fits in one byte, so they fall through to the
        // refusal at the end, as do stray following bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            if (left < 2 || !continuation(byte(1)))
                return false;
            _at += 2;
            return true;
        }
        if (lead >= 0xE0 && lead <= 0xEF) {
            if (left < 3 || !continuation(byte(1)) || !continuation(byte(2)))
                return false;
            // E0 with a second byte below A0 would be an overlong form of something under U+0800;
            // ED with A0 or more would be a surrogate.
            if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0))
                return false;
            _at += 3;
            return true;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            if (left < 4 || !continuation(byte(1)) || !continuation(byte(2)) || !continuation(byte(3)))
                return false;
            // F0 with a second byte below 90 would be overlong for something under U+10000; F4
            // with 90 or more would pass U+10FFFF.
            if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))
                return false;
            _at += 4;
            return true;
        }
        return false;
    }

    // Checks the text in full before pushing its node. The place and length leave out the quotes
    // and count raw bytes, so an escape counts as it is written.
    bool string()
    {
        ++_at; // the opening quote
        const char *begin = _at;
        bool escaped = false;
        bool wide = false;
        for (;;) {
            if (_at == _end)
                return false;
            const auto c = static_cast<unsigned char>(*_at);
            if (c == '"')
                break;
            // JSON wants control characters escaped, so a raw line break inside a text is refused.
            if (c < 0x20)
                return false;
            if (c == '\\') {
                escaped = true;
                if (!escape())
                    return false;
            } else if (c < 0x80) {
                ++_at;
            } else {
                wide = true;
                if (!wideCharacter())
                    return false;
            }
        }
        const qint32 index = push(Kind::string);
        auto &node = _nodes[size_t(index)];
        node.escaped = escaped;
        node.wide = wide;
        node.begin = qint32(begin - _start);
        node.length = qint32(_at - begin);
        ++_at; // the closing quote
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool number()
    {
        const char *begin = _at;
        // Reading here without a test for the end is right because value() has already made one.
        if (*_at == '-')
            ++_at;
        if (_at == _end || !isDigit(*_at))
            return false;
        // After a leading zero no further digit is taken, so in "01" the 1 is left over and
        // container() refuses it.
        if (*_at == '0') {
            ++_at;
        } else {
            while (_at != _end && isDigit(*_at))
                ++_at;
        }
        bool integral = true;
        if (_at != _end && *_at == '.') {
            integral = false;
            ++_at;
            if (_at == _end || !isDigit(*_at))
                return false;
            while (_at != _end && isDigit(*_at))
                ++_at;
        }
        if (_at != _end && (*_at == 'e' || *_at == 'E')) {
            integral = false;
            ++_at;
            if (_at != _end && (*_at == '+' || *_at == '-'))
                ++_at;
            if (_at == _end || !isDigit(*_at))
                return false;
            while (_at != _end && isDigit(*_at))
                ++_at;
        }
        double number = 0;
        // std::from_chars ignores the locale, so the point is the separator whatever the user's
        // settings are.
        const auto [end, error] = std::from_chars(begin, _at, number);
        // Out of range (or in the subnormal range, where parsers differ) is left to the usual
        // reading, which refuses what it cannot represent.
        if (error != std::errc() || end != _at || !std::isfinite(number)
            || (number != 0 && std::fabs(number) < std::numeric_limits<double>::min()))
            return false;
        if (number == 0) {
            // A zero must be written as one: a tiny number that rounded to it is out of range.
            for (const char *c = begin; c != _at && *c != 'e' && *c != 'E'; ++c) {
                // "0.0e5" passes, because the scan stops at the exponent, while a "1e-400" read as
                // zero is refused for its 1.
                if (*c >= '1' && *c <= '9')
                    return false;
            }
        }
        // The parsed number is dropped and its place kept. The integral mark speaks of the
        // spelling: 1e2 is whole but not marked.
        auto &node = _nodes[size_t(push(Kind::number))];
        node.integral = integral;
        node.begin = qint32(begin - _start);
        node.length = qint32(_at - begin);
        return true;
    }

    const char *_start;
    const char *_at;
    const char *_end;
    std::vector<JsonTape::Node> &_nodes;
    int _depth = 0;
};

// A tape lives for one reply, and memory taken anew for every reply costs a page fault per
// page it fills (after a large reply's parse gave its memory back), which on a virtual
// machine costs more than the whole parse.
std::vector<JsonTape::Node> &JsonTape::spareNodes()
{
    // With one spare per thread no lock is needed. A tape destroyed on another thread leaves its
    // nodes to that thread.
    thread_local std::vector<Node> spare;
    return spare;
}

namespace {

// Beyond this the nodes of a huge reply are given back rather than kept.
constexpr size_t keptNodes = 1 << 16;

} // namespace

JsonTape::~JsonTape()
{
    // The larger vector is kept, up to 65536 nodes. After the swap the smaller one is in this tape
    // and is freed with it.
    std::vector<Node> &spare = spareNodes();
    if (_nodes.capacity() > spare.capacity() && _nodes.capacity() <= keptNodes)
        spare.swap(_nodes);
}

std::optional<JsonTape> JsonTape::parse(const QByteArray &bytes)
{
    // The nodes point into the bytes with 32-bit places.
    if (bytes.size() >= std::numeric_limits<qint32>::max())
        return std::nullopt;
    JsonTape tape;
    // QByteArray shares its data by reference count, so this normally copies nothing, and the
    // shared bytes stay as parsed if the caller changes its own array later.
    tape._bytes = bytes;
    // Takes the spare and leaves an empty vector behind, so a second tape parsed while this one
    // lives starts with memory of its own.
    tape._nodes.swap(spareNodes());
    // Drops the old nodes but keeps their memory, which is the point of the spare.
    tape._nodes.clear();
    // A guess of one node for 16 bytes: 1600 bytes reserve 104 nodes. Denser documents make the
    // vector grow.
    tape._nodes.reserve(size_t(bytes.size() / 16 + 4));
    JsonTapeParser parser(tape._bytes, tape._nodes);
    // On refusal the tape's destructor still runs and can hand the nodes back to the spare.
    if (!parser.document())
        return std::nullopt;
    return tape;
}

// The first push of a parse is the outermost container, hence place 0. The value keeps the address
// of this tape, so take it after the tape has reached its final place.
JsonTapeValue JsonTape::root() const
{
    return JsonTapeValue(this, 0);
}

// Expects the place of a number node. "-0" gives 0.0, while "-0.0" is not marked integral and
// keeps its sign.
double JsonTape::number(qint32 index) const
{
    // Read again from its text, which the parser checked: numbers are rare in the replies
    // read this way, and a node without room for one stays small.
    const Node &node = _nodes[size_t(index)];
    const char *at = _bytes.constData() + node.begin;
    double number = 0;
    std::from_chars(at, at + node.length, number);
    // An integer zero has no sign, as a parsed integer has none.
    return node.integral && number == 0 ? 0.0 : number;
}

// Plain ASCII and unescaped UTF-8 are converted in one go; a text with escapes is put together
// piece by piece.
QString JsonTape::text(qint32 index) const
{
    const Node &node = _nodes[size_t(index)];
    const char *at = _bytes.constData() + node.begin;
    if (!node.escaped)
        return node.wide ? QString::fromUtf8(at, node.length) : QString::fromLatin1(at, node.length);
    const char *end = at + node.length;
    QString text;
    // Enough for the whole result: neither an escape nor a UTF-8 character gives more UTF-16 units
    // than it has bytes.
    text.reserve(node.length);
    const auto unit = [](const char *hex) {
        char16_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = hex[i];
            // The bit 0x20 turns a capital into its small letter, so "E" and "e" both give 14.
            code = char16_t(code * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10));
        }
        return code;
    };
    while (at != end) {
        const char *plain = at;
        // A backslash byte cannot occur inside a longer UTF-8 character, so the cut between plain
        // run and escape does not split one.
        while (at != end && *at != '\\')
            ++at;
        if (at != plain)
            text += QString::fromUtf8(plain, at - plain);
        if (at == end)
            break;
        // The parser let through only whole, known escapes.
        const char kind = at[1];
        at += 2;
        switch (kind) {
        case 'b':
            text += QChar(u'\b');
            break;
        case 'f':
            text += QChar(u'\f');
            break;
        case 'n':
            text += QChar(u'\n');
            break;
        case 'r':
            text += QChar(u'\r');
            break;
        case 't':
            text += QChar(u'\t');
            break;
        case 'u':
            // A surrogate pair comes in as two escapes in two rounds, and the two units side by
            // side are the right UTF-16 form.
            text += QChar(unit(at));
            at += 4;
            break;
        default: // '"', '\\', '/'
            text += QLatin1Char(kind);
            break;
        }
    }
    return text;
}

QJsonValue::Type JsonTapeValue::type() const
{
    // A value without a tape stands for a missing one, such as value() gives for an unknown key.
    if (_tape == nullptr)
        return QJsonValue::Undefined;
    switch (_tape->_nodes[size_t(_node)].kind) {
    case JsonTape::Kind::null:
        return QJsonValue::Null;
    case JsonTape::Kind::falseValue:
    case JsonTape::Kind::trueValue:
        return QJsonValue::Bool;
    case JsonTape::Kind::number:
        return QJsonValue::Double;
    case JsonTape::Kind::string:
        return QJsonValue::String;
    case JsonTape::Kind::array:
        return QJsonValue::Array;
    case JsonTape::Kind::object:
        break;
    }
    return QJsonValue::Object;
}

// A value of another type gives an object without a tape, which reads as empty instead of failing.
JsonTapeObject JsonTapeValue::toObject() const
{
    return isObject() ? JsonTapeObject(_tape, _node) : JsonTapeObject();
}

JsonTapeArray JsonTapeValue::toArray() const
{
    return isArray() ? JsonTapeArray(_tape, _node) : JsonTapeArray();
}

// Lists and objects come back here for their elements; the parser's depth limit also bounds this
// recursion.
QJsonValue JsonTapeValue::toJsonValue() const
{
    switch (type()) {
    case QJsonValue::Undefined:
        return QJsonValue(QJsonValue::Undefined);
    case QJsonValue::Null:
        return QJsonValue(QJsonValue::Null);
    case QJsonValue::Bool:
        return toBool();
    case QJsonValue::Double:
        return toDouble();
    case QJsonValue::String:
        return toString();
    case QJsonValue::Array:
        return toArray().toJsonArray();
    case QJsonValue::Object:
        break;
    }
    return toObject().toJsonObject();
}

// Members sorted by key, without repeats: {"b":1,"a":2,"a":3} gives a = 3, b = 1.
QList<std::pair<QString, JsonTapeValue>> JsonTapeObject::members() const
{
    QList<std::pair<QString, JsonTapeValue>> members;
    if (_tape == nullptr)
        return members;
    struct Member
    {
        // Comparing QStrings would go by UTF-16 units and put U+1F600, which starts with D83D,
        // before U+FF21.
        QByteArray order; // the key in UTF-8, whose byte order is the order of the code points
        QString key;
        qint32 value;
    };
    std::vector<Member> all;
    const auto &nodes = _tape->_nodes;
    for (qint32 at = _node + 1, end = nodes[size_t(_node)].end; at < end;) {
        QString key = _tape->text(at);
        const qint32 value = at + 1;
        // Steps past the value with its whole content, so that nested keys are not taken for
        // members of this object.
        at = _tape->after(value);
        // Braces evaluate from left to right, so the UTF-8 copy is made before the key is moved
        // away.
        all.push_back({key.toUtf8(), std::move(key), value});
    }
    // The sort must be stable: equal keys stay in written order, and the loop below takes the last
    // of them.
    std::stable_sort(all.begin(), all.end(), [](const Member &a, const Member &b) { return a.order < b.order; });
    members.reserve(qsizetype(all.size()));
    for (size_t i = 0; i < all.size(); ++i) {
        // Of equal keys the last written wins, as in a parsed object.
        if (i + 1 < all.size() && all[i + 1].order == all[i].order)
            continue;
        members.append({std::move(all[i].key), JsonTapeValue(_tape, all[i].value)});
    }
    return members;
}

// A repeated key keeps its first place but takes its last value: {"b":1,"a":2,"b":3} gives b = 3,
// a = 2.
QList<std::pair<QString, JsonTapeValue>> JsonTapeObject::membersAsWritten() const
{
    QList<std::pair<QString, JsonTapeValue>> members;
    if (_tape == nullptr)
        return members;
    QHash<QString, qsizetype> placeOf;
    for (qint32 at = _node + 1, end = _tape->_nodes[size_t(_node)].end; at < end;) {
        QString key = _tape->text(at);
        const JsonTapeValue value(_tape, at + 1);
        at = _tape->after(at + 1);
        if (const auto place = placeOf.constFind(key); place != placeOf.constEnd()) {
            members[*place].second = value;
            continue;
        }
        // The size before the append is the place the new member gets. The key is copied here
        // before the next line moves it.
        placeOf.insert(key, members.size());
        members.append({std::move(key), value});
    }
    return members;
}

// Searches member by member, so the cost grows with the size of the object. The loop does not stop
// at a match, because the last of equal keys counts.
JsonTapeValue JsonTapeObject::value(const QString &key) const
{
    if (_tape == nullptr)
        return {};
    const QByteArray utf8 = key.toUtf8();
    JsonTapeValue found;
    for (qint32 at = _node + 1, end = _tape->_nodes[size_t(_node)].end; at < end; at = _tape->after(at + 1)) {
        const bool same = _tape->_nodes[size_t(at)].escaped ? _tape->text(at) == key : _tape->bytesOf(at) == QByteArrayView(utf8);
        if (same)
            found = JsonTapeValue(_tape, at + 1);
    }
    return found;
}

// Goes through members(), so repeated keys are already settled before the inserts.
QJsonObject JsonTapeObject::toJsonObject() const
{
    QJsonObject object;
    for (const auto &[key, value] : members())
        object.insert(key, value.toJsonValue());
    return object;
}

// Counts by walking the list on each call, so keep the result rather than calling this in a loop
// condition.
qsizetype JsonTapeArray::size() const
{
    qsizetype count = 0;
    for (auto it = begin(), last = end(); !(it == last); ++it)
        ++count;
    return count;
}

// Copies the whole list with its nested content into Qt's containers; the result no longer depends
// on the tape.
QJsonArray JsonTapeArray::toJsonArray() const
{
    QJsonArray array;
    for (const JsonTapeValue &element : *this)
        array.append(element.toJsonValue());
    return array;
}
