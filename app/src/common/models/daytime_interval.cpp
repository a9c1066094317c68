/*
 * Reads, checks and writes day intervals and converts them to and from the draft that the form
 * edits. Both JSON sources pass through one template, so the same checks apply to each. A draft
 * splits each raw text into an anchor, a clock time and a signed offset in minutes, and rawOf
 * joins the parts again. Raw times are validated only while JSON is read; toInterval and toJson
 * write what they hold.
 */
#include "common/models/daytime_interval.h"

#include "common/models/json_fields.h"
#include "common/models/json_read.h"
#include "common/models/record_readers.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

// Every section may carry one: its fields are taken in one walk.
enum DaytimeField { daytimeRawStart, daytimeRawEnd, daytimeType };

// The order must match DaytimeField, whose values are used as positions in this list.
const JsonKeys &daytimeKeys()
{
    static const JsonKeys keys{QLatin1StringView("raw_start"), QLatin1StringView("raw_end"), QLatin1StringView("type")};
    return keys;
}

// Captures hours and minutes for hhmmToMin, with the same range that isClock accepts.
const QRegularExpression &clockPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^([01]\\d|2[0-3]):([0-5]\\d)$"));
    return pattern;
}

// ASCII digits only; QChar::isDigit would also take digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// HH:MM, 00:00 to 23:59.
bool isClock(QStringView text)
{
    // The length is tested first, so the indexing after it stays in range.
    if (text.size() != 5 || !isDigit(text[0]) || !isDigit(text[1]) || text[2] != u':' || !isDigit(text[4])
        || text[3] < u'0' || text[3] > u'5')
        return false;
    // Both hour characters are known to be digits here, which leaves the upper limit: 19:59 passes
    // on its first digit, 23:59 on its second, and 24:00 fails.
    return text[0] <= u'1' || (text[0] == u'2' && text[1] <= u'3');
}

// Looser than the validator on the minutes: the form may hold 75 minutes while editing.
const QRegularExpression &looseOffsetPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(sunrise|sunset)([+-])(\\d{2}):(\\d{2})$"));
    return pattern;
}

// One end of an interval in split form. The time counts only for a fixed anchor, the offset only
// for a sunrise or sunset one.
struct Anchor
{
    DaytimeAnchorKind kind = DaytimeAnchorKind::fixedTime;
    QString time;
    int offset = 0;
};

// "sunset-01:30" gives the sunset anchor with -90. A bare "sunset" has no offset to parse and gets
// 0. For both anchors the time is the default, so the draft still holds a clock time if the anchor
// becomes fixed. Other texts are kept unchanged as a fixed time.
Anchor anchorOf(const QString &raw, const QString &defaultTime)
{
    if (raw.startsWith(QLatin1String("sunrise")))
        return {DaytimeAnchorKind::sunriseOffset, defaultTime, DaytimeIntervalDraft::parseOffsetMin(raw).value_or(0)};
    if (raw.startsWith(QLatin1String("sunset")))
        return {DaytimeAnchorKind::sunsetOffset, defaultTime, DaytimeIntervalDraft::parseOffsetMin(raw).value_or(0)};
    return {DaytimeAnchorKind::fixedTime, raw, 0};
}

// The reverse of anchorOf, though not always to the letter: a bare "sunrise" comes back as
// "sunrise+00:00", the same moment.
QString rawOf(DaytimeAnchorKind kind, const QString &time, int offset)
{
    switch (kind) {
    case DaytimeAnchorKind::sunriseOffset:
        return DaytimeIntervalDraft::formatOffset(QStringLiteral("sunrise"), offset);
    case DaytimeAnchorKind::sunsetOffset:
        return DaytimeIntervalDraft::formatOffset(QStringLiteral("sunset"), offset);
    case DaytimeAnchorKind::fixedTime:
        break;
    }
    return time;
}

} // namespace

namespace {

template<typename Object>
DaytimeInterval readDaytimeInterval(const Object &json)
{
    const auto fields = fieldsOf(json, daytimeKeys());
    DaytimeInterval interval;
    interval.rawStart = fields.optionalString(daytimeRawStart);
    interval.rawEnd = fields.optionalString(daytimeRawEnd);
    // Checked before the type is read, so a record with a bad raw time and no type reports the raw
    // time.
    DaytimeRawTimeValidator::validateOrThrow(interval.rawStart, fields.key(daytimeRawStart));
    DaytimeRawTimeValidator::validateOrThrow(interval.rawEnd, fields.key(daytimeRawEnd));
    const QString type = fields.requiredString(daytimeType);
    interval.type = enumFromWire<DaytimeIntervalType>(type).value_or(DaytimeIntervalType::flexible);
    return interval;
}

} // namespace

DaytimeInterval DaytimeInterval::fromJson(const QJsonObject &json)
{
    return readDaytimeInterval(json);
}

DaytimeInterval RecordReaders::daytimeInterval(const QJsonObject &json)
{
    return readDaytimeInterval(json);
}

DaytimeInterval RecordReaders::daytimeInterval(const JsonTapeObject &json)
{
    return readDaytimeInterval(json);
}

QJsonObject DaytimeInterval::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("type"), enumWire(type));
    // Both raw keys are inserted even when the time is absent.
    json.insert(QStringLiteral("raw_start"), jsonOrNull(rawStart));
    json.insert(QStringLiteral("raw_end"), jsonOrNull(rawEnd));
    return json;
}

bool DaytimeRawTimeValidator::isValid(const std::optional<QString> &raw)
{
    if (!raw)
        return true;
    // Every interval of every section read passes here, so the forms are checked by hand
    // rather than by three pattern matches. Like the patterns' "$", one final line break
    // is allowed.
    QStringView text(*raw);
    // Only one line break is dropped: "06:00" followed by two is refused.
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (isClock(text))
        return true;
    // The two words differ at their fourth letter, so the order of the tests does not matter.
    qsizetype wordLength = 0;
    if (text.startsWith(u"sunrise"))
        wordLength = 7;
    else if (text.startsWith(u"sunset"))
        wordLength = 6;
    else
        return false;
    // For "sunset-01:30" this leaves "-01:30", the six characters tested below.
    const QStringView offset = text.mid(wordLength);
    // sunrise|sunset, alone or with ±HH:MM (any hours, minutes 00–59).
    return offset.isEmpty()
        || (offset.size() == 6 && (offset[0] == u'+' || offset[0] == u'-') && isDigit(offset[1])
            && isDigit(offset[2]) && offset[3] == u':' && offset[4] >= u'0' && offset[4] <= u'5' && isDigit(offset[5]));
}

void DaytimeRawTimeValidator::validateOrThrow(const std::optional<QString> &raw, const QString &fieldName)
{
    // An absent text is valid, so raw holds a value whenever this throws.
    if (!isValid(raw))
        throw JsonReadError(QStringLiteral("Invalid ") + fieldName + QStringLiteral(": ") + *raw);
}

DaytimeIntervalDraft DaytimeIntervalDraft::fromInterval(const DaytimeInterval &interval)
{
    DaytimeIntervalDraft draft(interval.type);
    // Raw times are ignored for this type; the draft keeps its default times.
    if (interval.type == DaytimeIntervalType::sunriseSunset)
        return draft;
    // The fallbacks equal the draft's own defaults, so an interval without raw times opens as
    // 06:00 to 21:00.
    const Anchor start = anchorOf(interval.rawStart.value_or(QStringLiteral("06:00")), draft.startTime);
    const Anchor end = anchorOf(interval.rawEnd.value_or(QStringLiteral("21:00")), draft.endTime);
    draft.startAnchor = start.kind;
    draft.startTime = start.time;
    draft.startOffsetMin = start.offset;
    draft.endAnchor = end.kind;
    draft.endTime = end.time;
    draft.endOffsetMin = end.offset;
    // The editor texts mirror the times and so must be copied after those are set.
    draft.startTimeEditorText = draft.startTime;
    draft.endTimeEditorText = draft.endTime;
    draft.reversed = false;
    draft.reverseChoice.reset();
    return draft;
}

DaytimeInterval DaytimeIntervalDraft::toInterval() const
{
    // With no type chosen yet, the result is a flexible interval without times.
    if (!type)
        return {DaytimeIntervalType::flexible, std::nullopt, std::nullopt};
    if (*type == DaytimeIntervalType::sunriseSunset)
        return {DaytimeIntervalType::sunriseSunset, std::nullopt, std::nullopt};
    return {*type, rawOf(startAnchor, startTime, startOffsetMin), rawOf(endAnchor, endTime, endOffsetMin)};
}

// Gives signed minutes, or nothing when the text has no offset, which keeps a bare word distinct
// from an offset of zero. "sunrise-01:30" gives -90.
std::optional<int> DaytimeIntervalDraft::parseOffsetMin(const QString &text)
{
    const QRegularExpressionMatch match = looseOffsetPattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int minutes = match.captured(3).toInt() * 60 + match.captured(4).toInt();
    return match.captured(2) == QLatin1String("-") ? -minutes : minutes;
}

QString DaytimeIntervalDraft::formatOffset(const QString &anchorWord, int minutes)
{
    // The sign is written apart and the digits come from the absolute value, because -90 / 60 and
    // -90 % 60 are both negative in C++. For -90 and "sunset" the result is "sunset-01:30"; zero
    // is written with a plus.
    const int absolute = std::abs(minutes);
    return anchorWord + (minutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        + QStringLiteral("%1").arg(absolute / 60, 2, 10, QLatin1Char('0')) + QLatin1Char(':')
        + QStringLiteral("%1").arg(absolute % 60, 2, 10, QLatin1Char('0'));
}

// Minutes since midnight: "21:30" gives 1290. Sunrise and sunset texts are not clock times and
// give nothing.
std::optional<int> DaytimeIntervalDraft::hhmmToMin(const QString &text)
{
    const QRegularExpressionMatch match = clockPattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt() * 60 + match.captured(2).toInt();
}
