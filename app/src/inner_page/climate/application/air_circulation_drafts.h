#pragma once

#include "common/models/automation_zone_model.h"

#include <QList>
#include <QString>

#include <optional>

// What the air-circulation card edits, held as the grower's texts rather than as the model,
// so that half-typed values survive until they parse. No widgets here: the card mirrors its
// fields into these drafts and asks them what to send.

// The kind of a slot boundary; the order is the order of the boundary rows' selector.
enum class AirTimeMode { sunrise, sunset, fixed, aroundTheClock };
// The unit a duration is shown in.
enum class AirDurationUnit { minute, hours };

// The parts of an ISO-8601 duration ("P1DT2H", "PT90M"). Qt reads none.
struct IsoDuration {
    int years = 0;
    int months = 0;
    int weeks = 0;
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    // None for an empty text, one not starting with "P", or one holding a character other
    // than a letter, a digit or "_"; whole numbers only.
    static std::optional<IsoDuration> parse(const QString &text);
};

// A pulse or pause duration: the number as typed (digits) and its unit.
struct AirDurationDraft {
    QString value;
    AirDurationUnit unit = AirDurationUnit::minute;
    // The text of the last duration the draft held. A blank or 0 is a number still being
    // typed, and a zero duration is never sent: until the field holds a duration again, this
    // is what the model carries.
    QString lastDurationRaw;

    // The longest duration a stored text can be read back as: the reader takes at most four
    // digits of hours (written padded to at least two), so 9999 hours 59 minutes.
    static constexpr qint64 maxMinutes = 9999 * 60 + 59;

    // ISO-8601, then H:MM[:SS], "Nh", "Nm", a bare integer; anything else is 10 minutes.
    static AirDurationDraft fromRaw(const QString &raw);
    // The number as the grower typed it.
    void setValue(const QString &text);
    // The number is more than zero and within maxMinutes.
    bool isDuration() const;
    // The number stands for more than maxMinutes: it stays on screen, marked, and is not sent.
    bool exceedsLimit() const;
    // "HH:MM:00" from the number in minutes (hours × 60); while the number is no duration,
    // the last duration held ("00:00:00" for a draft that never held one).
    QString toRaw() const;

private:
    // The number in minutes; a number of more than six digits counts as one just over the
    // limit, so that ten thousand digits are no less too long than 10000 hours.
    qint64 minutes() const;
};

// One end of a time slot: a clock time, an offset from sunrise or sunset, or around the clock.
struct AirSlotBoundaryDraft {
    AirTimeMode mode = AirTimeMode::fixed;
    int offsetMinutes = 0;
    // The clock time of the fixed mode; kept while another mode is chosen, so switching back
    // shows it again.
    QString timeText;
    bool isModeMenuOpen = false;
    bool isOffsetMenuOpen = false;

    static AirSlotBoundaryDraft fromRaw(const QString &raw);
    static AirSlotBoundaryDraft emptyFixed();
    static AirSlotBoundaryDraft aroundTheClock();
    QString toRaw() const;

    // The text to send, or none for a fixed boundary whose time is not a valid HH:MM.
    std::optional<QString> validRaw() const;
    // A fixed boundary whose trimmed time is not a valid HH:MM (an empty one included).
    bool isFixedIncomplete() const;
    // Anything but a fixed boundary with a blank time.
    bool hasValue() const;

    friend bool operator==(const AirSlotBoundaryDraft &, const AirSlotBoundaryDraft &) = default;
};

struct AirSlotDraft {
    AirSlotBoundaryDraft start;
    AirSlotBoundaryDraft end;

    static AirSlotDraft fromRaw(const QString &start, const QString &end);
    static AirSlotDraft emptyFixed();
    static AirSlotDraft aroundTheClock();

    bool isAroundTheClock() const;
    std::optional<AutomationZoneAirCirculationSlot> validSlot() const;
    // The "set both values" hint: no time field focused, some boundary has a value and a
    // fixed one is not a valid time.
    bool showsIncompleteHint(bool timeFieldFocused) const;

    friend bool operator==(const AirSlotDraft &, const AirSlotDraft &) = default;
};

// The whole form of one zone's air circulation and its edit rules.
class AirCirculationForm {
public:
    // What a time-mode choice needs from the card.
    enum class ModeChange {
        applied,
        // Leaving the slots for around-the-clock: the card decides whether to ask first.
        switchToAroundTheClock,
    };

    bool enabled = false;
    AutomationZoneAirCirculationAlgorithm algorithm = AutomationZoneAirCirculationAlgorithm::constant;
    AirDurationDraft work;
    AirDurationDraft pause;
    QList<AirSlotDraft> slotDrafts;

    // Constant, 10 and 10 minutes, one slot 06:00–21:00, off: what a card without a model shows.
    static AutomationZoneAirCirculationModel defaultModel();
    static QList<AirSlotDraft> slotDraftsFromModel(const AutomationZoneAirCirculationModel &model);

    void syncFromModel(const std::optional<AutomationZoneAirCirculationModel> &model);
    AutomationZoneAirCirculationModel toModel() const;
    // The model to hand on after an edit, or none when it would carry no slot (unless empty
    // slots are allowed, as after a removal).
    std::optional<AutomationZoneAirCirculationModel> emission(bool allowEmptySlots = false) const;

    bool isAroundTheClock() const;
    bool hasIncompleteSlots() const;
    bool hasConfiguredTimeSlots() const;

    void addSlot();
    // Only with more than one slot; false when nothing was removed.
    bool removeSlot(int index);
    ModeChange setSlotTimeMode(int index, bool isStart, AirTimeMode mode);
    // The slots become the one around-the-clock slot.
    void switchToAroundTheClock();

    // Translation keys and texts of the card's choices.
    static QString timeModeTitleKey(AirTimeMode mode);
    static QString algorithmTitleKey(AutomationZoneAirCirculationAlgorithm algorithm);
    static QString unitTitleKey(AirDurationUnit unit);
    // "momentary" for 0, else "+1 hour", "-2 hours", "+1:30".
    static QString offsetLabel(int minutes);
    // −720 to 720 in steps of 60.
    static QList<int> offsetOptions();
    static bool isClockTime(const QString &text);
};
