#pragma once

#include "common/models/daytime_interval.h"

#include <QList>
#include <QString>

// The rules of the day/night form over its draft. The screen shows a start slot and an end
// slot; while the draft is reversed (the grower swapped day and night) the start slot shows
// the stored end members and the end slot the stored start ones.
class DayNightForm {
public:
    enum class Slot { start, end };

    // "HH:MM", hours 00–23, minutes 00–59.
    static bool isValidFixedTime(const QString &text);
    // A type is chosen, and every fixed slot holds a valid time.
    static bool isEnable(const DaytimeIntervalDraft &draft);
    // What is sent: both raw values null for sunrise to sunset, else the two slots in the
    // order the screen shows them (swapped while reversed); the chosen type is kept.
    static DaytimeInterval buildIntervalForApi(const DaytimeIntervalDraft &draft);

    // The swap box as derived from the stored slots: the day runs from sunset, or to
    // sunrise, or from a later to an earlier fixed time.
    static bool derivedReverse(const DaytimeIntervalDraft &draft);
    static bool isReverseChecked(const DaytimeIntervalDraft &draft);
    static void toggleReverse(DaytimeIntervalDraft &draft);
    static void swapStartEnd(DaytimeIntervalDraft &draft);

    // Screen slot → stored members.
    static DaytimeAnchorKind kind(const DaytimeIntervalDraft &draft, Slot slot);
    static int offsetMin(const DaytimeIntervalDraft &draft, Slot slot);
    static QString fixedTime(const DaytimeIntervalDraft &draft, Slot slot);
    static void setKind(DaytimeIntervalDraft &draft, Slot slot, DaytimeAnchorKind kind);
    static void setOffsetMin(DaytimeIntervalDraft &draft, Slot slot, int minutes);
    static void setFixedTime(DaytimeIntervalDraft &draft, Slot slot, const QString &text);

    // Whether a slot is anchored to that sun event (sunriseOffset or sunsetOffset).
    static bool usesSun(const DaytimeIntervalDraft &draft, DaytimeAnchorKind sunKind);
    // The sunrise or sunset box: unchecking turns the slot holding that sun event back into
    // a fixed time; checking anchors a slot to it — the stored start for sunrise and the
    // stored end for sunset, unless that slot holds the other sun event. Returns the screen
    // slot that changed.
    static std::optional<Slot> toggleUseSun(DaytimeIntervalDraft &draft, DaytimeAnchorKind sunKind, bool checked);

    // The offsets the pickers offer: whole hours from 12 before to 12 after.
    static QList<int> offsetChoices();
    // "Sunrise", "Sunrise +3 hours": whole hours toward zero, the word alone below one hour.
    static QString sunAnchorText(DaytimeAnchorKind kind, int offsetMin);
};
