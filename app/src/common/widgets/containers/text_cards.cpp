/*
 * Builds two cards from one grid, which differ in icon slot, tint, title weight, margins and
 * background. Each constructor calls buildCard first, which installs the layout on the card, and
 * then sets the margins on that layout.
 */
#include "common/widgets/containers/text_cards.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"

#include <QGridLayout>
#include <QLabel>

namespace {

StyledLabel *wrappedCardText(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new StyledLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

// The common shape of both cards: icon slot and title on the first line, the text under
// the title.
void buildCard(QWidget *card, const QString &title, const QString &text, const QString &iconAsset, int slot,
               const QColor &tint, int titleWeight)
{
    auto *grid = new QGridLayout(card);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(4);
    auto *icon = new QLabel(card);
    // The 24 px icon sits at the left of the slot and the rest is the gap to the title: a slot of
    // 32 leaves 8, one of 48 leaves 24.
    icon->setFixedWidth(slot);
    icon->setPixmap(KitIcon{iconAsset, tint}.pixmap(QSize(24, 24)));
    grid->addWidget(icon, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(wrappedCardText(title, KitText::style(KitColors::black, 16, titleWeight), card), 0, 1);
    grid->addWidget(wrappedCardText(text, KitText::style(KitColors::secondaryText, 14, 300), card), 1, 1);
    // All spare width goes to the text column, so the labels wrap as late as they can.
    grid->setColumnStretch(1, 1);
}

} // namespace

TextCard::TextCard(const QString &title, const QString &text, const QString &iconAsset, QWidget *parent)
    : QWidget(parent)
{
    buildCard(this, title, text, iconAsset, 24 + 8, KitColors::black, 400);
    // layout() is null until buildCard has run.
    layout()->setContentsMargins(0, 0, 0, 0);
}

ConnectionTextCard::ConnectionTextCard(const QString &title, const QString &text, const QString &iconAsset, QWidget *parent)
    : QWidget(parent)
{
    // A plain QWidget subclass needs this attribute to paint a style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    // The selector names the class, so the labels inside do not take on the background.
    setStyleSheet(QStringLiteral("ConnectionTextCard { background: #F1F1F1; border-radius: 12px; }"));
    buildCard(this, title, text, iconAsset, 48, KitColors::purple, 300);
    layout()->setContentsMargins(8, 16, 16, 16);
}
