/*
 * Reads and changes a day/night draft that the caller owns; the functions keep no state of their
 * own. Screen slots are translated to the stored start and end members through `reversed`, and the
 * getters and setters all go through that one translation. `reversed` says how the slots are
 * shown, while `reverseChoice` holds an explicit answer to the swap box that overrides the one
 * derived from the slots. After an edit, `isEnable` decides whether the draft may be sent and
 * `buildIntervalForApi` then makes the value to send.
 */
#include "tech_maps/application/day_night/day_night_form.h"

#include "platform/translations/translations.h"
#include "tech_maps/application/stage_texts.h"

#include <QRegularExpression>

#include <cstdlib>
#include <utility>

namespace {

using Slot = DayNightForm::Slot;

// The stored slot a screen slot shows.
bool storedStart(const DaytimeIntervalDraft &draft, Slot slot)
{
    // True means the stored start member. Not reversed, the start slot gives true; reversed, it
    // gives false and the end slot gives true.
    return (slot == Slot::start) != draft.reversed;
}

// The way back from `storedStart`: `stored` is true for the stored start, which shows in the end
// slot while the draft is reversed.
Slot screenSlotOf(const DaytimeIntervalDraft &draft, bool stored)
{
    return stored != draft.reversed ? Slot::start : Slot::end;
}

} // namespace

bool DayNightForm::isValidFixedTime(const QString &text)
{
    // Both parts need two digits: "07:30" passes, "7:30" and "24:00" do not.
    static const QRegularExpression pattern(QStringLiteral("^([01]\\d|2[0-3]):([0-5]\\d)$"));
    return pattern.match(text).hasMatch();
}

bool DayNightForm::isEnable(const DaytimeIntervalDraft &draft)
{
    if (!draft.type)
        return false;
    if (*draft.type == DaytimeIntervalType::sunriseSunset)
        return true;
    // Only fixed slots are checked, so an unfinished time left in a slot now anchored to the sun
    // does not block saving.
    if (draft.startAnchor == DaytimeAnchorKind::fixedTime && !isValidFixedTime(draft.startTime))
        return false;
    if (draft.endAnchor == DaytimeAnchorKind::fixedTime && !isValidFixedTime(draft.endTime))
        return false;
    return true;
}

DaytimeInterval DayNightForm::buildIntervalForApi(const DaytimeIntervalDraft &draft)
{
    DaytimeInterval interval = draft.toInterval();
    // The stored members never change places for display, so the exchange happens here. Stored
    // 08:00 to 20:00 and reversed is sent as 20:00 to 08:00.
    if (draft.type && *draft.type != DaytimeIntervalType::sunriseSunset && draft.reversed)
        std::swap(interval.rawStart, interval.rawEnd);
    return interval;
}

bool DayNightForm::derivedReverse(const DaytimeIntervalDraft &draft)
{
    // One sun anchor on the opposite side is enough, whatever the other slot holds.
    if (draft.endAnchor == DaytimeAnchorKind::sunriseOffset || draft.startAnchor == DaytimeAnchorKind::sunsetOffset)
        return true;
    if (draft.startAnchor != DaytimeAnchorKind::fixedTime || draft.endAnchor != DaytimeAnchorKind::fixedTime)
        return false;
    const std::optional<int> start = DaytimeIntervalDraft::hhmmToMin(draft.startTime);
    const std::optional<int> end = DaytimeIntervalDraft::hhmmToMin(draft.endTime);
    // Only a strictly earlier end counts: 22:00 to 06:00 compares 360 with 1320 and gives true,
    // while equal times give false.
    return isValidFixedTime(draft.startTime) && isValidFixedTime(draft.endTime) && start && end && *end < *start;
}

bool DayNightForm::isReverseChecked(const DaytimeIntervalDraft &draft)
{
    // An explicit false also wins over the derived answer.
    return draft.reverseChoice.value_or(derivedReverse(draft));
}

void DayNightForm::toggleReverse(DaytimeIntervalDraft &draft)
{
    if (isReverseChecked(draft)) {
        // The box can be checked by derivation alone, with `reversed` still false. Then the slots
        // themselves are exchanged: 22:00 to 06:00 becomes 06:00 to 22:00. If `reversed` was set,
        // clearing it already turns the view round.
        if (!draft.reversed && derivedReverse(draft))
            swapStartEnd(draft);
        draft.reversed = false;
        draft.reverseChoice = false;
    } else {
        draft.reversed = true;
        draft.reverseChoice = true;
    }
}

void DayNightForm::swapStartEnd(DaytimeIntervalDraft &draft)
{
    std::swap(draft.startAnchor, draft.endAnchor);
    std::swap(draft.startTime, draft.endTime);
    std::swap(draft.startOffsetMin, draft.endOffsetMin);
    std::swap(draft.startTimeEditorText, draft.endTimeEditorText);
    // A fixed slot's editor text is brought back to its time after the exchange; a sun slot just
    // keeps the text swapped into it.
    if (draft.startAnchor == DaytimeAnchorKind::fixedTime)
        draft.startTimeEditorText = draft.startTime;
    if (draft.endAnchor == DaytimeAnchorKind::fixedTime)
        draft.endTimeEditorText = draft.endTime;
}

DaytimeAnchorKind DayNightForm::kind(const DaytimeIntervalDraft &draft, Slot slot)
{
    return storedStart(draft, slot) ? draft.startAnchor : draft.endAnchor;
}

int DayNightForm::offsetMin(const DaytimeIntervalDraft &draft, Slot slot)
{
    return storedStart(draft, slot) ? draft.startOffsetMin : draft.endOffsetMin;
}

QString DayNightForm::fixedTime(const DaytimeIntervalDraft &draft, Slot slot)
{
    return storedStart(draft, slot) ? draft.startTime : draft.endTime;
}

void DayNightForm::setKind(DaytimeIntervalDraft &draft, Slot slot, DaytimeAnchorKind kind)
{
    (storedStart(draft, slot) ? draft.startAnchor : draft.endAnchor) = kind;
}

void DayNightForm::setOffsetMin(DaytimeIntervalDraft &draft, Slot slot, int minutes)
{
    (storedStart(draft, slot) ? draft.startOffsetMin : draft.endOffsetMin) = minutes;
}

void DayNightForm::setFixedTime(DaytimeIntervalDraft &draft, Slot slot, const QString &text)
{
    // The text is stored unchecked, and `isEnable` refuses it later if it is incomplete.
    if (storedStart(draft, slot)) {
        draft.startTime = text;
        draft.startTimeEditorText = text;
    } else {
        draft.endTime = text;
        draft.endTimeEditorText = text;
    }
}

bool DayNightForm::usesSun(const DaytimeIntervalDraft &draft, DaytimeAnchorKind sunKind)
{
    return draft.startAnchor == sunKind || draft.endAnchor == sunKind;
}

std::optional<Slot> DayNightForm::toggleUseSun(DaytimeIntervalDraft &draft, DaytimeAnchorKind sunKind, bool checked)
{
    // An empty result means that nothing changed, and callers then skip the save.
    if (!draft.type || *draft.type == DaytimeIntervalType::sunriseSunset || sunKind == DaytimeAnchorKind::fixedTime)
        return std::nullopt;
    const DaytimeAnchorKind other = sunKind == DaytimeAnchorKind::sunriseOffset ? DaytimeAnchorKind::sunsetOffset
                                                                               : DaytimeAnchorKind::sunriseOffset;
    if (!checked) {
        // Both slots may hold the same sun event. Both then become fixed, and the end member's
        // slot is the one returned.
        std::optional<Slot> changed;
        if (draft.startAnchor == sunKind) {
            draft.startAnchor = DaytimeAnchorKind::fixedTime;
            changed = screenSlotOf(draft, true);
        }
        if (draft.endAnchor == sunKind) {
            draft.endAnchor = DaytimeAnchorKind::fixedTime;
            changed = screenSlotOf(draft, false);
        }
        return changed;
    }
    if (usesSun(draft, sunKind))
        return std::nullopt;
    bool start = sunKind == DaytimeAnchorKind::sunriseOffset;
    // The other sun event is not overwritten while the second slot can take this one. With sunset
    // stored at the start, checking sunrise anchors the end, and `derivedReverse` then gives true.
    if ((start ? draft.startAnchor : draft.endAnchor) == other)
        start = !start;
    (start ? draft.startAnchor : draft.endAnchor) = sunKind;
    return screenSlotOf(draft, start);
}

QList<int> DayNightForm::offsetChoices()
{
    QList<int> choices;
    // Both ends are included, which gives 25 choices.
    for (int minutes = -720; minutes <= 720; minutes += 60)
        choices.append(minutes);
    return choices;
}

QString DayNightForm::sunAnchorText(DaytimeAnchorKind kind, int offsetMin)
{
    const QString label = translate(kind == DaytimeAnchorKind::sunsetOffset ? QStringLiteral("sunset") : QStringLiteral("sunrise"));
    // For example, 45 and -45 both give 0 and show the word alone, while -90 gives -1.
    const int hours = offsetMin / 60; // toward zero
    if (hours == 0)
        return label;
    const QString signedHours = (hours > 0 ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(std::abs(hours));
    return label + u' ' + signedHours + u' ' + HourSelection::getHourForm(std::abs(hours));
}
