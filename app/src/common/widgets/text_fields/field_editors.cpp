/*
 * Holds the set-up the text fields share: editor styling, input-method hints, the binding to a
 * controller and a formatter that limits length. connectFieldEditor fixes the order in which a
 * one-line editor is wired: formatters, then controller, then the caller's callback. The
 * controller binding works in both directions and relies on a comparison of texts to come to rest.
 */
#include "common/widgets/text_fields/field_editors.h"

#include "common/utils/line_edit_formatting.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"

#include <QLineEdit>
#include <QPalette>

void applyKeyboardType(QWidget *editor, KeyboardType type)
{
    // The hints set at the end replace any given earlier, so `text` resets the editor to none.
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (type) {
    case KeyboardType::text:
        break;
    case KeyboardType::number:
        hints = Qt::ImhDigitsOnly;
        break;
    case KeyboardType::numberWithDecimal:
        hints = Qt::ImhFormattedNumbersOnly;
        break;
    case KeyboardType::phone:
        hints = Qt::ImhDialableCharactersOnly;
        break;
    case KeyboardType::emailAddress:
        hints = Qt::ImhEmailCharactersOnly;
        break;
    case KeyboardType::datetime:
        hints = Qt::ImhPreferNumbers | Qt::ImhDate | Qt::ImhTime;
        break;
    }
    editor->setInputMethodHints(hints);
}

void styleFieldEditor(QWidget *editor, const TextStyle &style)
{
    editor->setFont(style.font());
    QPalette palette = editor->palette();
    // The Disabled group is set too, because InputField disables its editor when read-only and the
    // text would otherwise take the platform's disabled colour.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, style.color);
        palette.setColor(group, QPalette::PlaceholderText, KitColors::secondaryText);
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
    }
    editor->setPalette(palette);
    editor->setAutoFillBackground(false);
    // The cast gives null for a GrowingTextEdit, which turns off its own frame and document
    // margin.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setFrame(false);
        line->setTextMargins(0, 0, 0, 0);
    }
    editor->setAttribute(Qt::WA_MacShowFocusRect, false);
}

TextStyle fieldTextStyle()
{
    return KitText::style(KitColors::black, 14, 300);
}

void bindToController(QLineEdit *field, TextEditingController *controller)
{
    if (!controller)
        return;
    // Loaded before the connections exist, so this first text is not written back to the
    // controller.
    field->setText(controller->text());
    // The field's own text, not the signal's: an edit filter may have replaced the text
    // while the signal of the raw edit was still on its way.
    QObject::connect(field, &QLineEdit::textChanged, controller, [field, controller] { controller->setText(field->text()); });
    QObject::connect(controller, &TextEditingController::textChanged, field, [field](const QString &text) {
        // The comparison ends the round trip: an edit goes to the controller, whose signal comes
        // back with the text the field already has. Setting it again would also move the cursor to
        // the end.
        if (field->text() != text)
            field->setText(text);
    });
}

void connectFieldEditor(QLineEdit *editor, TextEditingController *controller,
                        const QList<std::shared_ptr<const TextInputFormatter>> &formatters,
                        std::function<void(const QString &)> onChanged)
{
    if (!formatters.isEmpty())
        LineEditFormatting::attach(editor, formatters);
    bindToController(editor, controller);
    // Connected after the formatters, so the callback sees the formatted text.
    if (onChanged)
        QObject::connect(editor, &QLineEdit::textEdited, editor,
                         [editor, onChanged = std::move(onChanged)] { onChanged(editor->text()); });
}

StyledLabel *fieldTitle(const QString &text)
{
    auto *title = new StyledLabel(text, fieldTextStyle());
    title->setWordWrap(true);
    return title;
}

TextEditingValue LengthLimitingTextInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                                    const TextEditingValue &newValue) const
{
    // A negative limit means no limit. Lengths count UTF-16 units, so an emoji may take two.
    if (_maxLength < 0 || newValue.text.size() <= _maxLength)
        return newValue;
    // Text pasted over the limit keeps what fits, as typing stops at it.
    if (oldValue.text.size() >= _maxLength)
        return oldValue;
    // With a limit of 5, "abc" becoming "abcdefg" is cut to "abcde", and a cursor at 7 moves back
    // to 5.
    TextEditingValue cut = newValue;
    // Not between the two halves of a character (an emoji): half of one is no character.
    const int kept = _maxLength > 0 && newValue.text.at(_maxLength - 1).isHighSurrogate() ? _maxLength - 1 : _maxLength;
    cut.text.truncate(kept);
    cut.selectionBase = std::min(cut.selectionBase, kept);
    cut.selectionExtent = std::min(cut.selectionExtent, kept);
    // The composing range could reach past the cut, so it is dropped.
    cut.composingStart = cut.composingEnd = -1;
    return cut;
}
