/*
 * Turns the stored texts of an air circulation model into editable drafts and back.
 * AirCirculationForm::syncFromModel fills the drafts from the model, edits change them, and
 * emission builds a new model through toModel. Unfinished input stays in the drafts: a duration
 * falls back to the last usable one, and a slot without two valid ends is left out of the model. A
 * single slot from 00:00 to 00:00 is the stored form of around the clock, so slotDraftsFromModel
 * and toModel must agree on it.
 */
#include "inner_page/climate/application/air_circulation_drafts.h"

#include "common/models/daytime_interval.h"
#include "common/utils/hour_selection.h"
#include "platform/translations/translations.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

// Two digits are needed on each side of the colon: 06:00 matches, 6:00 and 24:00 do not.
const QRegularExpression &clockPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^([01]\\d|2[0-3]):([0-5]\\d)$"));
    return pattern;
}

// The width is a minimum: 7 gives 07, while 100 stays 100, which durations of a hundred hours or
// more rely on.
QString pad2(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The number as a whole, non-negative int; none when it does not fit.
std::optional<int> digitsValue(const QString &digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok && value >= 0 ? std::optional<int>(value) : std::nullopt;
}

// "HH:MM:00", the hours padded to at least two digits.
QString durationRaw(qint64 totalMinutes)
{
    return pad2(totalMinutes / 60) + u':' + pad2(totalMinutes % 60) + QStringLiteral(":00");
}

// A duration as read from the model; one beyond the limit is still what the model carries
// until the grower types a duration the model can hold.
AirDurationDraft duration(qint64 number, AirDurationUnit unit)
{
    AirDurationDraft draft;
    draft.unit = unit;
    // The unit must be set before this call, because setValue needs it to tell whether the number
    // is within the limit.
    draft.setValue(QString::number(number));
    // setValue stores no text for a number over the limit, so it is stored here. 10000 hours make
    // 600000 minutes, one more than maxMinutes, and are kept as 10000:00:00. A zero is left
    // without a stored text.
    if (number > 0 && draft.lastDurationRaw.isEmpty())
        draft.lastDurationRaw = durationRaw(unit == AirDurationUnit::hours ? number * 60 : number);
    return draft;
}

} // namespace

std::optional<IsoDuration> IsoDuration::parse(const QString &text)
{
    if (text.isEmpty() || !text.startsWith(u'P'))
        return std::nullopt;
    IsoDuration result;
    bool inTime = false;
    bool any = false;
    QString number;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit()) {
            number.append(c);
            continue;
        }
        // The T is taken once and only between parts. A second T, or one straight after digits as
        // in P1T2H, runs on into the checks below and fails.
        if (c == u'T' && number.isEmpty() && !inTime) {
            inTime = true;
            continue;
        }
        if (number.isEmpty())
            return std::nullopt;
        // A number too large for int fails the whole text instead of being cut.
        const std::optional<int> value = digitsValue(number);
        if (!value)
            return std::nullopt;
        number.clear();
        any = true;
        switch (c.unicode()) {
        case u'Y':
            if (inTime)
                return std::nullopt;
            result.years = *value;
            break;
        // M stands for months before the T and for minutes after it, so P2M and PT2M fill
        // different fields.
        case u'M':
            (inTime ? result.minutes : result.months) = *value;
            break;
        case u'W':
            if (inTime)
                return std::nullopt;
            result.weeks = *value;
            break;
        case u'D':
            if (inTime)
                return std::nullopt;
            result.days = *value;
            break;
        case u'H':
            if (!inTime)
                return std::nullopt;
            result.hours = *value;
            break;
        case u'S':
            if (!inTime)
                return std::nullopt;
            result.seconds = *value;
            break;
        default:
            return std::nullopt;
        }
    }
    // Rejects digits left without a letter, as in PT5, and texts without a single part, as in P or
    // PT.
    if (!number.isEmpty() || !any)
        return std::nullopt;
    return result;
}

// Picks the unit along with the number. A clock text on a full hour above zero gives hours and
// other clock texts give minutes: 02:00:00 becomes 2 hours, 02:30:00 becomes 150 minutes. A number
// too large for int, such as 99999999999h, ends at the 10-minute default like unknown text.
AirDurationDraft AirDurationDraft::fromRaw(const QString &raw)
{
    const QString t = raw.trimmed().toLower();
    if (t.startsWith(u'p')) {
        // parse knows capital letters only, while t is in lower case for the patterns below. A
        // text starting with P that parse rejects matches none of those patterns and ends at the
        // default.
        if (const std::optional<IsoDuration> iso = IsoDuration::parse(raw.trimmed().toUpper())) {
            if (iso->minutes == 0 && iso->seconds == 0 && iso->weeks == 0 && iso->days == 0 && iso->hours >= 1)
                return duration(iso->hours, AirDurationUnit::hours);
            // The qint64 casts keep large week, day or hour counts from overflowing int. Any
            // seconds count as one more minute: PT5M30S gives 6 minutes, and P1DT2H gives 1440 +
            // 120 = 1560.
            const qint64 total = qint64(iso->weeks) * 10080 + qint64(iso->days) * 1440 + qint64(iso->hours) * 60
                                 + iso->minutes + (iso->seconds > 0 ? 1 : 0);
            return duration(total, AirDurationUnit::minute);
        }
    }
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,4}):([0-5]\\d)(?::([0-5]\\d))?$"));
    static const QRegularExpression hours(QStringLiteral("^(\\d+)\\s*h$"));
    static const QRegularExpression minutes(QStringLiteral("^(\\d+)\\s*m$"));
    static const QRegularExpression integer(QStringLiteral("^\\d+$"));
    if (const QRegularExpressionMatch match = clock.match(t); match.hasMatch()) {
        const int h = match.captured(1).toInt();
        const int m = match.captured(2).toInt();
        const int s = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
        // The h > 0 test leaves 00:00 to the minutes below, where it becomes 0 minutes.
        if (m == 0 && s == 0 && h > 0)
            return duration(h, AirDurationUnit::hours);
        return duration(qint64(h) * 60 + m + (s > 0 ? 1 : 0), AirDurationUnit::minute);
    }
    if (const QRegularExpressionMatch inHours = hours.match(t); inHours.hasMatch()) {
        if (const auto value = digitsValue(inHours.captured(1)))
            return duration(*value, AirDurationUnit::hours);
    } else if (const QRegularExpressionMatch inMinutes = minutes.match(t); inMinutes.hasMatch()) {
        if (const auto value = digitsValue(inMinutes.captured(1)))
            return duration(*value, AirDurationUnit::minute);
    } else if (integer.match(t).hasMatch()) {
        if (const auto value = digitsValue(t))
            return duration(*value, AirDurationUnit::minute);
    }
    return duration(10, AirDurationUnit::minute);
}

// Updates the remembered text only while the number is a usable duration. Typing 15 with the
// minute unit remembers 00:15:00; clearing the field then leaves it in place, and toRaw still
// returns it.
void AirDurationDraft::setValue(const QString &text)
{
    value = text;
    if (isDuration())
        lastDurationRaw = toRaw();
}

// Blank text and text that is no number count as 0, which isDuration refuses.
qint64 AirDurationDraft::minutes() const
{
    const QString digits = value.trimmed();
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == u'0')
        ++first;
    // Leading zeros are skipped first, so 0000015 still means 15. With at most six digits left,
    // the number fits an int and the hours come to no more than 999999 × 60 minutes.
    if (digits.size() - first > 6)
        return maxMinutes + 1;
    const qint64 number = digitsValue(digits.mid(first)).value_or(0);
    return unit == AirDurationUnit::hours ? number * 60 : number;
}

bool AirDurationDraft::isDuration() const
{
    const qint64 total = minutes();
    return total > 0 && total <= maxMinutes;
}

bool AirDurationDraft::exceedsLimit() const
{
    return minutes() > maxMinutes;
}

QString AirDurationDraft::toRaw() const
{
    if (isDuration())
        return durationRaw(minutes());
    return lastDurationRaw.isEmpty() ? durationRaw(0) : lastDurationRaw;
}

// Reading never fails: a sunrise or sunset text without a readable offset gets 0, and any other
// text that is not HH:MM becomes the fixed time 06:00. The clock time set next to a sunrise or
// sunset mode is what the end holds if it is later switched to fixed.
AirSlotBoundaryDraft AirSlotBoundaryDraft::fromRaw(const QString &raw)
{
    const QString t = raw.trimmed().toLower();
    AirSlotBoundaryDraft draft;
    if (t.startsWith(QLatin1String("sunrise")) || t.startsWith(QLatin1String("sunset"))) {
        const bool sunrise = t.startsWith(QLatin1String("sunrise"));
        draft.mode = sunrise ? AirTimeMode::sunrise : AirTimeMode::sunset;
        draft.offsetMinutes = DaytimeIntervalDraft::parseOffsetMin(t).value_or(0);
        draft.timeText = sunrise ? QStringLiteral("06:00") : QStringLiteral("21:00");
        return draft;
    }
    draft.mode = AirTimeMode::fixed;
    draft.timeText = AirCirculationForm::isClockTime(t) ? t : QStringLiteral("06:00");
    return draft;
}

AirSlotBoundaryDraft AirSlotBoundaryDraft::emptyFixed()
{
    return {};
}

AirSlotBoundaryDraft AirSlotBoundaryDraft::aroundTheClock()
{
    AirSlotBoundaryDraft draft;
    draft.mode = AirTimeMode::aroundTheClock;
    draft.timeText = QStringLiteral("00:00");
    return draft;
}

// A fixed time comes back as typed, neither trimmed nor checked; validRaw does both.
QString AirSlotBoundaryDraft::toRaw() const
{
    switch (mode) {
    case AirTimeMode::sunrise:
        return DaytimeIntervalDraft::formatOffset(QStringLiteral("sunrise"), offsetMinutes);
    case AirTimeMode::sunset:
        return DaytimeIntervalDraft::formatOffset(QStringLiteral("sunset"), offsetMinutes);
    case AirTimeMode::fixed:
        return timeText;
    case AirTimeMode::aroundTheClock:
        break;
    }
    return QStringLiteral("00:00");
}

// Only the fixed mode holds typed text. The other modes build theirs in toRaw, so they need no
// check.
std::optional<QString> AirSlotBoundaryDraft::validRaw() const
{
    if (mode != AirTimeMode::fixed)
        return toRaw();
    const QString trimmed = timeText.trimmed();
    return AirCirculationForm::isClockTime(trimmed) ? std::optional<QString>(trimmed) : std::nullopt;
}

bool AirSlotBoundaryDraft::isFixedIncomplete() const
{
    return mode == AirTimeMode::fixed && !AirCirculationForm::isClockTime(timeText.trimmed());
}

bool AirSlotBoundaryDraft::hasValue() const
{
    return mode != AirTimeMode::fixed || !timeText.trimmed().isEmpty();
}

AirSlotDraft AirSlotDraft::fromRaw(const QString &start, const QString &end)
{
    return {AirSlotBoundaryDraft::fromRaw(start), AirSlotBoundaryDraft::fromRaw(end)};
}

AirSlotDraft AirSlotDraft::emptyFixed()
{
    return {AirSlotBoundaryDraft::emptyFixed(), AirSlotBoundaryDraft::emptyFixed()};
}

AirSlotDraft AirSlotDraft::aroundTheClock()
{
    return {AirSlotBoundaryDraft::aroundTheClock(), AirSlotBoundaryDraft::aroundTheClock()};
}

bool AirSlotDraft::isAroundTheClock() const
{
    return start.mode == AirTimeMode::aroundTheClock && end.mode == AirTimeMode::aroundTheClock;
}

// Each end is checked on its own and the two are not compared, so 21:00 to 06:00 is accepted.
std::optional<AutomationZoneAirCirculationSlot> AirSlotDraft::validSlot() const
{
    const std::optional<QString> from = start.validRaw();
    const std::optional<QString> to = end.validRaw();
    if (!from || !to)
        return std::nullopt;
    return AutomationZoneAirCirculationSlot{*from, *to};
}

// A slot with two blank fixed ends gives no hint, so one just made by addSlot stays quiet until
// either end has a value.
bool AirSlotDraft::showsIncompleteHint(bool timeFieldFocused) const
{
    if (timeFieldFocused || (!start.hasValue() && !end.hasValue()))
        return false;
    return start.isFixedIncomplete() || end.isFixedIncomplete();
}

AutomationZoneAirCirculationModel AirCirculationForm::defaultModel()
{
    AutomationZoneAirCirculationModel model;
    model.algorithm = AutomationZoneAirCirculationAlgorithm::constant;
    model.pulseDuration = QStringLiteral("00:10:00");
    model.pauseDuration = QStringLiteral("00:10:00");
    model.timeSlots = {AutomationZoneAirCirculationSlot{QStringLiteral("06:00"), QStringLiteral("21:00")}};
    model.enabled = false;
    return model;
}

// A model without slots is shown with the default 06:00 to 21:00. The 00:00 pair means around the
// clock only as the sole slot; beside other slots it is read as two fixed times.
QList<AirSlotDraft> AirCirculationForm::slotDraftsFromModel(const AutomationZoneAirCirculationModel &model)
{
    QList<AutomationZoneAirCirculationSlot> slotList = model.timeSlots;
    if (slotList.isEmpty())
        slotList = {AutomationZoneAirCirculationSlot{QStringLiteral("06:00"), QStringLiteral("21:00")}};
    if (slotList.size() == 1 && slotList.first().startTime == u"00:00" && slotList.first().endTime == u"00:00")
        return {AirSlotDraft::aroundTheClock()};
    QList<AirSlotDraft> drafts;
    for (const AutomationZoneAirCirculationSlot &slot : slotList)
        drafts.append(AirSlotDraft::fromRaw(slot.startTime, slot.endTime));
    return drafts;
}

// Replaces every field and rebuilds the slots, so half-typed texts, remembered durations and open
// menu flags are lost.
void AirCirculationForm::syncFromModel(const std::optional<AutomationZoneAirCirculationModel> &model)
{
    const AutomationZoneAirCirculationModel source = model.value_or(defaultModel());
    enabled = source.enabled;
    algorithm = source.algorithm;
    pause = AirDurationDraft::fromRaw(source.pauseDuration);
    work = AirDurationDraft::fromRaw(source.pulseDuration);
    slotDrafts = slotDraftsFromModel(source);
}

// Incomplete slots are skipped without notice, so the model can hold fewer slots than the form, or
// none at all. With slots 06:00 to 09:00 and 12:00 to blank, only the first is written.
AutomationZoneAirCirculationModel AirCirculationForm::toModel() const
{
    AutomationZoneAirCirculationModel model;
    model.algorithm = algorithm;
    model.pulseDuration = work.toRaw();
    model.pauseDuration = pause.toRaw();
    model.enabled = enabled;
    if (isAroundTheClock()) {
        model.timeSlots = {AutomationZoneAirCirculationSlot{QStringLiteral("00:00"), QStringLiteral("00:00")}};
        return model;
    }
    for (const AirSlotDraft &draft : slotDrafts) {
        if (const auto slot = draft.validSlot())
            model.timeSlots.append(*slot);
    }
    return model;
}

// An edit that leaves no complete slot gives none, so the caller has nothing to hand on while the
// grower is still typing the only slot.
std::optional<AutomationZoneAirCirculationModel> AirCirculationForm::emission(bool allowEmptySlots) const
{
    AutomationZoneAirCirculationModel model = toModel();
    if (model.timeSlots.isEmpty() && !allowEmptySlots)
        return std::nullopt;
    return model;
}

bool AirCirculationForm::isAroundTheClock() const
{
    return slotDrafts.size() == 1 && slotDrafts.first().isAroundTheClock();
}

bool AirCirculationForm::hasIncompleteSlots() const
{
    for (const AirSlotDraft &draft : slotDrafts) {
        if (draft.start.isFixedIncomplete() || draft.end.isFixedIncomplete())
            return true;
    }
    return false;
}

// The around-the-clock slot has to be excluded explicitly, because validSlot accepts it too, with
// 00:00 at both ends.
bool AirCirculationForm::hasConfiguredTimeSlots() const
{
    for (const AirSlotDraft &draft : slotDrafts) {
        if (!draft.isAroundTheClock() && draft.validSlot())
            return true;
    }
    return false;
}

void AirCirculationForm::addSlot()
{
    slotDrafts.append(AirSlotDraft::emptyFixed());
}

// The last slot cannot be removed, so a removal never empties the list.
bool AirCirculationForm::removeSlot(int index)
{
    if (slotDrafts.size() <= 1 || index < 0 || index >= slotDrafts.size())
        return false;
    slotDrafts.removeAt(index);
    return true;
}

// Leaving around the clock replaces the whole slot, whichever end was touched: fixed gives two
// blank times, while sunrise and sunset both give sunrise to sunset without offsets. Entering it
// changes nothing here; the caller gets switchToAroundTheClock back and must call the method of
// that name to go through with it, since the other slots are dropped then.
AirCirculationForm::ModeChange AirCirculationForm::setSlotTimeMode(int index, bool isStart, AirTimeMode mode)
{
    if (isAroundTheClock()) {
        if (mode == AirTimeMode::aroundTheClock)
            slotDrafts = {AirSlotDraft::aroundTheClock()};
        else if (mode == AirTimeMode::fixed)
            slotDrafts = {AirSlotDraft::emptyFixed()};
        else
            slotDrafts = {AirSlotDraft::fromRaw(QStringLiteral("sunrise+00:00"), QStringLiteral("sunset+00:00"))};
        return ModeChange::applied;
    }
    if (mode == AirTimeMode::aroundTheClock)
        return ModeChange::switchToAroundTheClock;
    if (index >= 0 && index < slotDrafts.size()) {
        // Only the mode changes. The end keeps its clock time and offset, so a fixed end with
        // blank time stays incomplete after switching away and back.
        AirSlotDraft &slot = slotDrafts[index];
        (isStart ? slot.start : slot.end).mode = mode;
    }
    return ModeChange::applied;
}

void AirCirculationForm::switchToAroundTheClock()
{
    slotDrafts = {AirSlotDraft::aroundTheClock()};
}

QString AirCirculationForm::timeModeTitleKey(AirTimeMode mode)
{
    switch (mode) {
    case AirTimeMode::sunrise:
        return QStringLiteral("sunrise");
    case AirTimeMode::sunset:
        return QStringLiteral("sunset");
    case AirTimeMode::fixed:
        return QStringLiteral("time");
    case AirTimeMode::aroundTheClock:
        break;
    }
    return QStringLiteral("around_the_clock");
}

QString AirCirculationForm::algorithmTitleKey(AutomationZoneAirCirculationAlgorithm algorithm)
{
    return algorithm == AutomationZoneAirCirculationAlgorithm::pulse ? QStringLiteral("pulse") : QStringLiteral("constant");
}

QString AirCirculationForm::unitTitleKey(AirDurationUnit unit)
{
    return unit == AirDurationUnit::hours ? QStringLiteral("hours_2") : QStringLiteral("minute");
}

// The sign is taken from the original value and the digits from the absolute one, so -30 gives
// -0:30 rather than losing its minus in the zero hours. Full hours get a word form instead of
// minutes: 120 gives +2 and the form for 2.
QString AirCirculationForm::offsetLabel(int minutes)
{
    if (minutes == 0)
        return translate(QStringLiteral("momentary"));
    const int absolute = std::abs(minutes);
    const int hours = absolute / 60;
    const QString sign = minutes < 0 ? QStringLiteral("-") : QStringLiteral("+");
    if (absolute % 60 == 0)
        return sign + QString::number(hours) + u' ' + HourSelection::getHourForm(hours);
    return sign + QString::number(hours) + u':' + pad2(absolute % 60);
}

// Both ends are included, which makes 25 choices with 0 in the middle.
QList<int> AirCirculationForm::offsetOptions()
{
    QList<int> options;
    for (int minutes = -720; minutes <= 720; minutes += 60)
        options.append(minutes);
    return options;
}

// The text is not trimmed here, so callers with typed text trim it first; a space at either end
// would fail the match.
bool AirCirculationForm::isClockTime(const QString &text)
{
    return clockPattern().match(text).hasMatch();
}
