/*
 * Shows text in a shared style by translating that style into the label's font and palette.
 */
#include "common/widgets/text/styled_label.h"

StyledLabel::StyledLabel(const QString &text, const TextStyle &style, QWidget *parent)
    : QLabel(text, parent)
{
    // Text that looks like HTML is shown literally.
    setTextFormat(Qt::PlainText);
    setTextStyle(style);
}

void StyledLabel::setTextStyle(const TextStyle &style)
{
    _style = style;
    setFont(style.font());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, style.color);
    palette.setColor(QPalette::Text, style.color);
    setPalette(palette);
}
