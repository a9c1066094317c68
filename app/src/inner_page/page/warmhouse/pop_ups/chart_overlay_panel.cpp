/*
 * Holds one chart page in a vertical layout and paints the backing behind it. The constructor ends
 * in rebuild(), which asks the installed page hooks for a chart page and falls back to a
 * placeholder made here when no hook is set. The placeholder reads the selected section from the
 * registered page controller once, while it is built, so its title changes only with another
 * rebuild().
 */
#include "inner_page/page/warmhouse/pop_ups/chart_overlay_panel.h"

#include "common/models/indicator.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// What the panel shows while the chart pages are not built: the indicator's title and the
// section, so an opened chart is still recognisable.
QWidget *placeholderChartPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(40, 24, 40, 24);
    QString title = translate(QStringLiteral("chart_for_this_indicator"));
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (registry.isRegistered<InnerGrowingAreaPageController>()) {
        const auto *inner = registry.find<InnerGrowingAreaPageController>();
        if (const auto section = inner->selectedSection.value())
            title += QStringLiteral(" · ") + section->displayName();
    }
    column->addWidget(new StyledLabel(title, KitText::style(KitColors::black, 20, 400), page));
    auto *note = new StyledLabel(translate(QStringLiteral("in_work")), KitText::style(KitColors::secondaryText, 14, 300), page);
    column->addWidget(note);
    column->addStretch(1);
    return page;
}

} // namespace

ChartOverlayPanel::ChartOverlayPanel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
    auto *column = new QVBoxLayout(this);
    // The 3 px top margin keeps the page off the line that paintEvent draws there.
    column->setContentsMargins(0, 3, 0, 0);
    rebuild();
}

void ChartOverlayPanel::rebuild()
{
    // Null on the first call. Later, deleteLater keeps the old page alive until the event loop
    // runs, so a rebuild started from one of its own handlers does not destroy it mid-call.
    if (_page)
        _page->deleteLater();
    const auto &build = InnerPageHooks::installed().buildSpecificChartPage;
    // A set hook has to return a widget, because the result is used unchecked; setParent then
    // makes the panel its owner.
    _page = build ? build() : placeholderChartPage();
    _page->setParent(this);
    layout()->addWidget(_page);
}

void ChartOverlayPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitColors::page);
    painter.fillRect(QRect(0, 0, width(), 3), KitColors::border);
}
