/*
 * Defines the fixed text styles and picks between them by window size. The choosing functions ask
 * CustomSizeSelection at the moment of the call and return a fresh TextStyle, so a result does not
 * follow a later resize. Where no window is known the yes-or-no size tests answer true, which
 * selects the first style of each such choice.
 */
#include "common/styles/text_style_selector.h"

#include "common/utils/custom_size_selection.h"

using Size = CustomSizeSelection;

namespace {

const QColor black(0xFF000000u);

TextStyle style(double size, int weight, std::optional<double> lineHeight, QColor color = black)
{
    return TextStyle::of(color, size, weight, lineHeight);
}

} // namespace

TextStyle TextStyleSelector::headerLarge()
{
    // TextStyle::of() leaves the word spacing unset, so it is added afterwards; the negative value
    // draws words closer together.
    TextStyle header = style(30, 400, 1.1);
    header.wordSpacing = -1.54;
    return header;
}

TextStyle TextStyleSelector::heading24() { return style(24, 400, 1.2); }
TextStyle TextStyleSelector::heading20() { return style(20, 400, 1.2); }
TextStyle TextStyleSelector::heading18() { return style(18, 400, 1.2); }
TextStyle TextStyleSelector::cardTitle16() { return style(16, 400, std::nullopt); }
TextStyle TextStyleSelector::description16() { return style(16, 300, 1.2); }
TextStyle TextStyleSelector::description16Compact() { return style(16, 300, std::nullopt); }
TextStyle TextStyleSelector::description14() { return style(14, 300, std::nullopt); }
TextStyle TextStyleSelector::descriptionNotSelected() { return style(16, 300, 1.2, QColor(0xFF828282u)); }

TextStyle TextStyleSelector::getHeaderStyle(const QWidget *context)
{
    // The test also wants a window higher than 500: 800 by 600 gives headerLarge(), 800 by 480
    // gives heading24().
    return Size::isMoreOrEqualsThen768(context) ? headerLarge() : heading24();
}

TextStyle TextStyleSelector::getSecondaryHeaderStyle(const QWidget &context)
{
    return Size::isMoreOrEqualsThen768(&context) ? heading24() : heading18();
}

TextStyle TextStyleSelector::getHeaderInnerPageStyle(const QWidget *context)
{
    // Width only: the large-height test plays no part here.
    const double width = Size::getWidth(context);
    // The smaller heading serves the middle range only: 550 gives heading24(), 551 and 1080 give
    // heading18(), and 1081 gives heading24() again. Without a window getWidth() answers 360, so
    // heading24() is used.
    return width > 550 && width <= 1080 ? heading18() : heading24();
}

TextStyle TextStyleSelector::getHCommonStyle2() { return Size::isLessThen340() ? heading18() : heading24(); }
TextStyle TextStyleSelector::indicatorTitleStyle() { return Size::isMoreThen550() ? heading24() : heading20(); }
TextStyle TextStyleSelector::indicatorDescriptionStyle()
{
    return Size::isMoreThen550() ? description16() : description14();
}
TextStyle TextStyleSelector::selectTechmapStepPageCardHeaderStyle()
{
    return Size::isMoreThen550() ? heading20() : cardTitle16();
}
TextStyle TextStyleSelector::getDescriptionStyle()
{
    // Both have the same size and weight; the compact one drops the 1.2 line height for the font's
    // natural one.
    return Size::isLessThen340() ? description16Compact() : description16();
}
TextStyle TextStyleSelector::getDescriptionNotSelectedStyle() { return descriptionNotSelected(); }
