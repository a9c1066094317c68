/*
 * Builds a QFont from a style, rounding its size to whole pixels.
 */
#include "common/styles/text_style.h"

QFont TextStyle::font() const
{
    QFont font(fontFamily);
    font.setPixelSize(qRound(fontSize));
    font.setWeight(QFont::Weight(weight));
    if (wordSpacing)
        font.setWordSpacing(*wordSpacing);
    return font;
}
