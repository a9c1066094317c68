/*
 * Builds guide cards out of an icon, a title and a second line, with all the work done in the
 * constructors. The two text card variants end in one shared constructor that lays out a grid and
 * differ in the second line and the space kept on the right. The settings card has its own column
 * layout, but takes its labels and text styles from the same helpers.
 */
#include "common/widgets/guide_sheets/bottom_sheet_text_cards.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace {

// The label is returned without a parent; the layout it is added to gives it one. The expanding
// width lets it take the space offered before it wraps.
StyledLabel *wrapping(const QString &text, const TextStyle &style)
{
    auto *label = new StyledLabel(text, style);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

TextStyle titleStyle()
{
    return KitText::style(KitColors::black, 16, 400);
}

TextStyle textStyle()
{
    return KitText::style(KitColors::black, 14, 300);
}

} // namespace

BottomSheetTextCard::BottomSheetTextCard(const QString &title, const QString &text, const QString &iconAsset,
                                         QWidget *parent)
    : BottomSheetTextCard(title, wrapping(text, textStyle()), iconAsset, 20, parent)
{
}

// `second` becomes a child of the card once the grid takes it, so the card then owns it.
BottomSheetTextCard::BottomSheetTextCard(const QString &title, QWidget *second, const QString &iconAsset,
                                         int rightSpace, QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, rightSpace, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    // The icon is centred in this column, so titles of stacked cards line up while their icons are
    // at most 60 px wide. The cell under the icon stays empty, which puts the second line below
    // the title.
    grid->setColumnMinimumWidth(0, 60);
    grid->setColumnStretch(1, 1);

    auto *icon = new QSvgWidget(iconAsset);
    icon->setFixedSize(icon->sizeHint().isValid() ? icon->sizeHint() : QSize(24, 24));
    grid->addWidget(icon, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    grid->addWidget(wrapping(title, titleStyle()), 0, 1, Qt::AlignTop);
    grid->addWidget(second, 1, 1, Qt::AlignTop);
}

BottomSheetTextCardWithTextSpan::BottomSheetTextCardWithTextSpan(const QString &title, QWidget *richText,
                                                                 const QString &iconAsset, QWidget *parent)
    : BottomSheetTextCard(title, richText, iconAsset, 40, parent)
{
}

BottomSheetSettingsGuideCard::BottomSheetSettingsGuideCard(const QString &title, const QString &text, QWidget *icon,
                                                           QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(6);

    auto *first = new QHBoxLayout;
    // Together with the column's 20 px this keeps the title 60 px from the card's right edge.
    first->setContentsMargins(0, 0, 40, 0);
    first->setSpacing(8);
    if (icon) {
        // This is a cap, so a smaller icon is not forced up to 24 px. Without an icon the title
        // starts at the left margin.
        icon->setMaximumSize(24, 24);
        first->addWidget(icon, 0, Qt::AlignTop);
    }
    first->addWidget(wrapping(title, titleStyle()), 1);
    column->addLayout(first);

    auto *second = wrapping(text, textStyle());
    second->setContentsMargins(0, 0, 40, 0);
    column->addWidget(second);
}
