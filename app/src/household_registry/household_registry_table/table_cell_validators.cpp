/*
 * Both validators rewrite the edited text and caret in place and accept the result, so the editor
 * shows the cleaned text. Only the character filter can refuse an edit, by returning `Invalid`,
 * which leaves the old text standing.
 */
#include "household_registry/household_registry_table/table_cell_validators.h"

#include "household_registry/household_registry_table/registry_values.h"

#include <QLineEdit>

QValidator::State DateMaskValidator::validate(QString &input, int &position) const
{
    const RegistryValues::MaskedText masked = RegistryValues::maskDateInput(input, position);
    input = masked.text;
    position = masked.caret;
    return Acceptable;
}

CharacterFilterValidator::CharacterFilterValidator(CharacterFilterFormatter::Allowed allowed, QLineEdit *editor)
    : QValidator(editor)
    , _filter(allowed)
    , _shown(editor->text())
{
    // QLineEdit validates before it emits `textChanged`, so during `validate` this still holds the
    // text from before the edit.
    connect(editor, &QLineEdit::textChanged, this, [this](const QString &text) { _shown = text; });
}

QValidator::State CharacterFilterValidator::validate(QString &input, int &position) const
{
    const TextEditingValue before = TextEditingValue::withCaret(_shown);
    const TextEditingValue after = TextEditingValue::withCaret(input, position);
    const TextEditingValue kept = _filter.formatEditUpdate(before, after);
    // Getting the old text back for a different input means the edit is refused; unchanged input
    // is still accepted.
    if (kept == before && input != _shown)
        return Invalid;
    input = kept.text;
    position = kept.caret();
    return Acceptable;
}

bool CharacterFilterValidator::isNumberCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u'-';
}

bool CharacterFilterValidator::isDigitOrPoint(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}
