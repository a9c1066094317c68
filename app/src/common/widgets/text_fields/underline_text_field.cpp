/*
 * Sets up a line edit from its options once, in the constructor, then paints the underline over
 * the base drawing. The line's colour is read from the focus at each paint, so both focus handlers
 * ask for a repaint.
 */
#include "common/widgets/text_fields/underline_text_field.h"

#include "common/widgets/text_fields/field_editors.h"

#include <QPainter>

UnderlineTextField::UnderlineTextField(UnderlineTextFieldOptions options, QWidget *parent)
    : QLineEdit(parent)
    , _showUnderline(options.showUnderline)
{
    setObjectName(QStringLiteral("UnderlineTextField"));
    const TextStyle style = options.textStyle.value_or(fieldTextStyle());
    styleFieldEditor(this, style);
    // A line edit draws its hint in its own font: of the hint's style only the colour counts.
    if (options.hintStyle) {
        // Starts from the palette left by the styling above, so only the hint colour changes.
        QPalette colours = palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            colours.setColor(group, QPalette::PlaceholderText, options.hintStyle->color);
        setPalette(colours);
    }
    setPlaceholderText(options.hintText);
    setTextMargins(options.contentPadding);
    bindToController(this, options.controller);
    if (options.onSubmitted)
        connect(this, &QLineEdit::returnPressed, this,
                [this, submitted = std::move(options.onSubmitted)] { submitted(text()); });
}

void UnderlineTextField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!_showUnderline)
        return;
    QPainter painter(this);
    // The line takes the last pixel row: y = 39 at a height of 40.
    painter.fillRect(QRect(0, height() - 1, width(), 1), underlineColor());
}

void UnderlineTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Repaints the whole field, since the underline spans its full width.
    update();
}

void UnderlineTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    update();
}
