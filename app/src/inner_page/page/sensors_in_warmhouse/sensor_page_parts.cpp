/*
 * Supplies the layout helpers of the sensor pages. A page starts its column with appBarColumn,
 * gets a scrolling column from scrollingBody and insets single widgets with padded.
 */
#include "inner_page/page/sensors_in_warmhouse/sensor_page_parts.h"

#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/bare_column.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/page_scroll_area.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace SensorPageParts {

StyledLabel *plainLabel(const QString &text, const TextStyle &style, QWidget *parent, bool wrap)
{
    // Names come from the backend: never read them as markup.
    auto *label = new StyledLabel(text, style, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

QVBoxLayout *appBarColumn(QWidget *page)
{
    QVBoxLayout *outer = KitLayout::bareColumn(page);
    outer->addWidget(new CustomAppBar({}, {}, KitColors::page, std::nullopt, page));
    return outer;
}

QScrollArea *scrollingBody(QWidget *page, QVBoxLayout **column)
{
    // pageScrollArea fills the column pointer, so the margins can be set only after this call. The
    // caller must pass a valid address.
    QScrollArea *scroll = pageScrollArea(page, column);
    (*column)->setContentsMargins(0, 8, 0, 24);
    (*column)->setSpacing(0);
    return scroll;
}

QHBoxLayout *padded(QWidget *widget)
{
    // The row has no parent yet; the caller has to add it to a layout, which then owns it.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(sidePadding, 0, sidePadding, 0);
    row->addWidget(widget);
    return row;
}

} // namespace SensorPageParts
