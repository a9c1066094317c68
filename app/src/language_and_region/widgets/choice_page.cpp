/*
 * Lays out an opaque page with a title above a choice list, in a column of limited width inside a
 * scroll area. The constructor builds the widgets once, with the title still empty; the effect
 * created last gives it text and style. The list is made by the caller and joins this page's
 * widget tree through the layout.
 */
#include "language_and_region/widgets/choice_page.h"

#include "common/styles/text_style_selector.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/wrappers/transparent_scroll_area.h"
#include "language_and_region/widgets/choice_list.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

ChoicePage::ChoicePage(const QString &titleKey, bool withBackArrow, ChoiceList *list, QWidget *parent)
    : QWidget(parent)
    , _title(new StyledLabel(QString(), TextStyleSelector::getHeaderStyle(nullptr)))
    , _list(list)
{
    // The column keeps a readable width on wide windows and stands in the middle.
    auto *content = new QWidget;
    auto *page = new QVBoxLayout(content);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    if (withBackArrow)
        page->addWidget(new CustomAppBar); // back arrow only: closes this page
    auto *centring = new QHBoxLayout;
    // The top margin is 4 below the app bar, which already stands between the title and the edge,
    // and 20 without it.
    centring->setContentsMargins(20, withBackArrow ? 4 : 20, 20, 20);
    page->addLayout(centring);
    auto *columnBox = new QWidget;
    // With 1000 pixels of content width, 960 remain between the margins; the column takes 600 of
    // them and 180 stay free on either side.
    columnBox->setMaximumWidth(600);
    centring->addWidget(columnBox);
    auto *column = new QVBoxLayout(columnBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _title->setWordWrap(true);
    _title->setObjectName(QStringLiteral("choicePageTitle"));
    column->addWidget(_title);
    column->addSpacing(20);
    column->addWidget(_list);
    // The stretch takes the spare height, so title and list stay together at the top.
    column->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(transparentScrollArea(content));

    // The key is captured by value, since the constructor's reference may be gone when the effect
    // runs again.
    _titleEffect = std::make_unique<Effect>(this, [this, titleKey] {
        _title->setText(translate(titleKey));
        _title->setTextStyle(TextStyleSelector::getHeaderStyle(this));
    });
}

// Defined here because the header only declares Effect, and unique_ptr needs the whole type to
// delete it.
ChoicePage::~ChoicePage() = default;

void ChoicePage::paintEvent(QPaintEvent *)
{
    // Pages are opaque: nothing of the page below shows through.
    QPainter(this).fillRect(rect(), KitColors::page);
}
