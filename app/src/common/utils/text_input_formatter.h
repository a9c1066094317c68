#pragma once

#include <QString>

// A text field's value: the text, its selection (base and extent offsets in UTF-16 code
// units; a caret is a collapsed selection) and its composing range (-1 when there is none).
struct TextEditingValue {
    QString text;
    int selectionBase = 0;
    int selectionExtent = 0;
    int composingStart = -1;
    int composingEnd = -1;

    // A caret at `caret`, or at the end of the text when left out.
    static TextEditingValue withCaret(const QString &text, int caret = -1);
    int caret() const { return selectionExtent; }

    friend bool operator==(const TextEditingValue &, const TextEditingValue &) = default;
};

// A rule that corrects typing as it happens: given the field's value before and after an
// edit, it returns the value the field shows. Returning `oldValue` refuses the edit.
class TextInputFormatter {
public:
    virtual ~TextInputFormatter() = default;
    virtual TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                              const TextEditingValue &newValue) const = 0;
};

// The first "," becomes "."; later commas stay; the selection does not move.
class CommaTextInputFormatter final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;
};

// Whether what a number field's filter would drop from an edit holds a letter (an exponent,
// "NaN", a unit), a sign or a digit the field does not read (an Arabic-Indic or full-width one).
// Dropping it would leave another number ("1e309" as 1 or 1309, "-12.5" as 12.5 or nothing,
// "1٣" as 1), so a field that holds only what its filter keeps refuses such an edit instead; a
// field the screen filled with something else still filters, so it can be emptied.
bool dropsPartOfANumber(QStringView dropped);

// Whether a filter that keeps only the characters `keeps` takes would, on the edit from
// `oldText` to `newText`, drop part of a number (dropsPartOfANumber) from a field that holds
// only such characters: the filters refuse that edit. A field the screen filled with
// something else still filters, so it can be emptied.
bool filterDropsPartOfANumber(const QString &oldText, const QString &newText, bool (*keeps)(QChar));

// Keeps the leading part of the text made of digits, at most one point and digits; decimal
// fields run it after CommaTextInputFormatter, so "1,5" becomes "1.5". An edit of a field
// that holds such a number is refused instead when the part it would cut holds a letter or a
// sign, so a pasted "1e309" never becomes "1".
class DecimalTextInputFormatter final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;
};

// Keeps the characters `allowed` accepts and drops the others, the caret moving with the
// text; an edit that would drop a letter or a sign from a field holding only allowed
// characters is refused (see dropsPartOfANumber).
class CharacterFilterFormatter final : public TextInputFormatter {
public:
    using Allowed = bool (*)(QChar);
    explicit CharacterFilterFormatter(Allowed allowed)
        : _allowed(allowed)
    {
    }
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;

private:
    Allowed _allowed;
};

// Removes every blank; both ends of the selection move left by the number of blanks
// removed, never before the start of the text.
class NoSpacesInputFormatter final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;
};

// Digits with at most one "+", which must stand first; anything else is refused.
class PhoneNumberInputFormatter final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;
};

// The first character in upper case, the rest as typed.
class FirstLetterUpperCaseFormatter final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;
};

// Builds "HH:MM" as the digits come: a third digit brings the colon, hours above 23 and
// minutes above 59 are refused, a deleted colon stays deleted until the next digit. Blanks,
// points and other marks are dropped; an edit that would drop a letter, a sign or a foreign
// digit is refused.
class TimeInputFormatter final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue,
                                      const TextEditingValue &newValue) const override;

private:
    static QString _sanitize(const QString &text);
    static int _colonCount(const QString &text);
    static TextEditingValue _structured(const TextEditingValue &oldValue, const TextEditingValue &newValue,
                                        const QString &cleaned);
};
