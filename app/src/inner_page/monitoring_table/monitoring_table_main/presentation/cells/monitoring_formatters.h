#pragma once

#include "common/utils/text_input_formatter.h"

#include <QString>

#include <optional>

// The text rules of the monitoring cells and dialogs. Pure: no state, no screen.
//
// Stored forms: a number with at most one decimal (the user's decimal comma kept), a time
// as HHMM, a time range as HHMM-HHMM; on screen and while typing the colon forms HH:MM and
// HH:MM-HH:MM.

// Refuses every keystroke after which the text no longer looks like a number with at most
// two decimals (and, when negatives are allowed, one leading "-").
class MonitoringNumericInputFormatter final : public TextInputFormatter {
public:
    explicit MonitoringNumericInputFormatter(bool allowNegative = false) : _allowNegative(allowNegative) {}

    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;
    // The check made when a cell is left: empty, or a whole number with up to two decimals.
    bool isSubmitReady(const QString &text) const;

private:
    bool _allowNegative;
};

enum class MonitoringTimeInputKind { time, timeRange };

// Turns typed digits into HH:MM (or HH:MM-HH:MM) as the user types, keeping the caret
// where the user expects it. Blanks and points are dropped; an edit that would drop a letter,
// a sign or a foreign digit is refused (see filterDropsPartOfANumber).
class MonitoringTimeInputFormatter final : public TextInputFormatter {
public:
    explicit MonitoringTimeInputFormatter(MonitoringTimeInputKind kind) : _kind(kind) {}

    static const MonitoringTimeInputFormatter &time();
    static const MonitoringTimeInputFormatter &timeRange();

    MonitoringTimeInputKind kind() const { return _kind; }

    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;
    bool isSubmitReady(const QString &text) const;
    // The stored form, or the trimmed text itself when it does not read as a time.
    QString normalizeSubmittedValue(const QString &text) const;

    // "08:30", "8:3", "830", "8.30", "12.00", "sunrise+01:00" … → "0830" …; none otherwise.
    static std::optional<QString> normalizeSingleTime(const QString &text);
    // "8:00-20:00", "800-2000", "08002000", "0800 2000" → "0800-2000"; none otherwise.
    static std::optional<QString> normalizeTimeRange(const QString &text);

private:
    MonitoringTimeInputKind _kind;
};

// The "dd.MM.yyyy" mask of the monitoring date fields: at most eight digits, a "." before
// the third and the fifth. No calendar check.
class MonitoringDateTextInputFormatter final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;
};

// A cell's text as shown, and a submitted number as stored: one decimal at most, a zero
// fraction dropped, the user's decimal comma kept; text that is no number unchanged.
QString formatMonitoringValueText(const QString &text);
QString formatMonitoringNumber(double number);
// A stored time or range in its colon form ("0830" → "08:30"); text that does not read as
// one unchanged, absent or blank text empty.
QString formatMonitoringTimeText(const std::optional<QString> &text, MonitoringTimeInputKind kind);
