/*
 * Builds the layout pieces and text styles that the connection pages put together. A page calls
 * frame first, fills the returned content column, and may then append a bottom bar to the outer
 * column, where it stays outside the scroll area. The functions keep no state: the widgets they
 * create belong to the Qt parent passed in or to the layout that takes them.
 */
#include "add_box/presentation/add_box_page_parts.h"

#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/animated_dots.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/containers/text_cards.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/span_paragraph.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace AddBoxParts {

QString icon(const QString &name)
{
    return QStringLiteral(":/assets/images/add_box/") + name + QStringLiteral(".svg");
}

// Expects a page without a layout, since it installs its own. The outer column is returned so that
// later additions land below the scroll area and don't scroll with the content.
Frame frame(QWidget *page, bool appBar, std::function<void()> onBack)
{
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    page->setPalette(palette);
    page->setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (appBar)
        outer->addWidget(new CustomAppBar(std::move(onBack), {}, KitColors::page, std::nullopt, page));
    auto *scroll = new QScrollArea(page);
    // Lets the holder follow the viewport's width. Without it the holder would keep its own size,
    // and the content could be neither stretched nor centred.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() below makes the scroll area its owner.
    auto *holder = new QWidget;
    holder->setPalette(palette);
    holder->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(20, 8, 20, 24);
    auto *content = new QWidget(holder);
    // In a viewport 1000 wide the side margins leave 960; the content takes 640 and the remaining
    // 320 is split into 160 on either side.
    content->setMaximumWidth(640);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    row->addWidget(content);
    scroll->setWidget(holder);
    // The stretch factor gives the spare height to the scroll area, so the app bar and a bottom
    // bar keep their natural heights.
    outer->addWidget(scroll, 1);
    return {outer, column, content};
}

StyledLabel *paragraph(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new StyledLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

// Takes translation keys and a bare icon name, not finished texts or a path. The zero margins make
// the tap area exactly as large as the card it wraps.
QWidget *tapCard(const QString &titleKey, const QString &descriptionKey, const QString &iconName,
                 const QString &objectName, std::function<void()> onTap, QWidget *parent)
{
    auto *card = new TapArea(std::move(onTap), parent);
    card->setObjectName(objectName);
    card->setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ConnectionTextCard(translate(titleKey), translate(descriptionKey), icon(iconName), card));
    return card;
}

QWidget *waitingBox(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("waitingBox"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *box = new QWidget(row);
    box->setFixedSize(136, 136);
    box->setObjectName(QStringLiteral("waitingBoxFrame"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The id selector must match the object name above; it also keeps the style off the dots
    // inside. Qt reads the colour as #AARRGGBB, so E5 is the alpha: 229 of 255, about 90 % opaque.
    box->setStyleSheet(QStringLiteral("#waitingBoxFrame { background: #E5F4F4FD; border-radius: 16px; }"));
    auto *inside = new QHBoxLayout(box);
    inside->addWidget(new AnimatedDots(KitColors::purple, box), 0, Qt::AlignCenter);
    line->addStretch(1);
    line->addWidget(box);
    line->addStretch(1);
    return row;
}

// Call it after frame, because the divider and the bar are appended to the end of the outer
// column. The button has the same 20 side margins and 640 limit as the content, so their edges
// line up; adding the layout makes the page its parent.
void bottomBar(QVBoxLayout *outer, QWidget *button, QWidget *page)
{
    outer->addWidget(new CustomDivider(0, 1, KitColors::border, page));
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(20, 16, 20, 16);
    button->setMinimumHeight(48);
    button->setMaximumWidth(640);
    bar->addWidget(button);
    outer->addLayout(bar);
}

TextStyle greyText()
{
    return KitText::style(KitColors::secondaryText, 14, 300);
}

TextStyle linkText()
{
    return KitText::style(KitColors::purple, 14, 400);
}

void sendAfterBuild(QWidget *page, AnalyticsAddBoxRepository::Event event)
{
    // A zero timer fires once control is back in the event loop, after the page's constructor has
    // finished. With the page as context, the event is dropped if the page is destroyed before
    // that.
    QTimer::singleShot(0, page, [event] { AnalyticsAddBoxRepository::send(event); });
}

QWidget *inertLink(const QString &key, const QString &objectName, QWidget *parent)
{
    auto *link = new SpanParagraph({{.text = translate(key), .style = linkText(), .underline = true, .onTap = [] {}}},
                                   parent);
    link->setObjectName(objectName);
    return link;
}

void addIndented(QVBoxLayout *column, QWidget *widget)
{
    // The margin sits on a row of its own, because a margin on the column would also shift the
    // card above the widget.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(32, 0, 0, 0);
    row->addWidget(widget);
    column->addLayout(row);
}

} // namespace AddBoxParts
