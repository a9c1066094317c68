/*
 * Builds the text blocks of the equipment steps, a heading and two kinds of radio-row text, as
 * plain columns of word-wrapping labels.
 */
#include "wizard/pages/additional_settings_texts.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"

#include <QVBoxLayout>

namespace {

// Long translations break into further lines instead of forcing the page wider.
StyledLabel *wrapped(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new StyledLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

HeaderTextAdditionalSettings::HeaderTextAdditionalSettings(const QString &title, const QString &description,
                                                           std::optional<double> sidePadding,
                                                           std::optional<TextStyle> titleStyle,
                                                           std::optional<TextStyle> descriptionStyle, QWidget *parent)
    : QWidget(parent)
{
    // A padding given by the caller wins over the window's width, and its fraction is cut off:
    // 32.7 becomes 32. The width is read once, at construction, so a later resize does not change
    // the margins.
    const int side = int(sidePadding.value_or(CustomSizeSelection::isMoreThen550() ? 40 : 20));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(side, 0, side, 0);
    layout->setSpacing(12);
    layout->addWidget(wrapped(title, titleStyle.value_or(TextStyleSelector::getHeaderStyle()), this));
    layout->addWidget(wrapped(description, descriptionStyle.value_or(TextStyleSelector::getDescriptionStyle()), this));
}

RatioTextAdditionalSettings::RatioTextAdditionalSettings(const QString &title, const QString &description,
                                                         QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    // There is no left margin because WizardRadioRow already puts 12 between the radio and its
    // text.
    layout->setContentsMargins(0, 10, 40, 0);
    layout->setSpacing(10);
    layout->addWidget(wrapped(title, KitText::style(KitColors::black, 18, 300), this));
    layout->addWidget(wrapped(description, KitText::style(KitColors::black, 14, 300), this));
}

RatioOneLineTextAdditionalSettings::RatioOneLineTextAdditionalSettings(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    // Same margins as in the two-line text, so that rows of both kinds line up under one another.
    layout->setContentsMargins(0, 10, 40, 0);
    layout->addWidget(wrapped(text, KitText::style(KitColors::black, 18, 300), this));
}
