/*
 * Hosts the indicators tab in a narrow and a wide form and swaps its content as the user moves
 * between sub-pages. Both forms listen to the controller's subPageUpdated signal, reduce the
 * navigation state to a page kind and replace their single child only when that kind changes. The
 * narrow form reads the current sub-page value, the wide one the top of the sub-page stack. Inside
 * the pages, effects follow the connection mode and the loading state. The layouts keep the
 * controller by reference, so it must outlive them.
 */
#include "inner_page/page/warmhouse/indicators/warmhouse_layout.h"

#include "analytics/analytics_events.h"
#include "common/connectivity/network_status_getter.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/control_units/control_unit_views.h"
#include "inner_page/page/warmhouse/indicators/indicator_cards.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "inner_page/page/warmhouse/navigation/title_bar.h"
#include "inner_page/page/warmhouse/section_sensors/section_sensors_pages.h"
#include "platform/translations/translations.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The charts of all sensors belong to the charts' own area; until its page is here the tab
// says what it stands for and leads back.
QWidget *allSensorsChartsPage(InnerGrowingAreaPageController &controller)
{
    const QPointer<InnerGrowingAreaPageController> back(&controller);
    // An installed builder takes precedence over the page below. It is handed only the callback
    // that leads back, so its page needs no knowledge of the controller.
    if (InnerPageHooks::installed().buildAllSensorsChartsPage) {
        return InnerPageHooks::installed().buildAllSensorsChartsPage([back] {
            if (back)
                back->navigation().backNavigation();
        });
    }
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    column->addWidget(new CustomAppBar([owner] {
        if (owner)
            owner->navigation().backNavigation();
    }));
    auto *title = new StyledLabel(translate(QStringLiteral("all_chart_title")), KitText::style(KitColors::black, 24, 400), page);
    title->setContentsMargins(20, 20, 20, 0);
    column->addWidget(title);
    column->addStretch(1);
    return page;
}

// A column whose single content is replaced whole.
QVBoxLayout *singleColumn(QWidget *owner)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// Swaps the column's widget and updates the caller's pointer through the reference. The old page
// is deleted later, not at once, because the swap can start from a button on that very page, whose
// handler is then still running. The column gives the new page its parent, so callers may create
// it without one.
void replaceContent(QVBoxLayout *column, QPointer<QWidget> &current, QWidget *next)
{
    if (current) {
        column->removeWidget(current);
        current->deleteLater();
    }
    current = next;
    column->addWidget(next, 1);
}

// The offline banner of the narrow indicator page, rebuilt with the connection mode.
class OfflineBanner : public QWidget {
public:
    explicit OfflineBanner(QWidget *parent)
        : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 0, 20, 12);
        // Reading the connection mode ties the effect to it. The hint is created the first time
        // the mode is offline and afterwards only shown or hidden, so a session that stays online
        // never builds it.
        _effect = std::make_unique<Effect>(this, [this, column] {
            const bool offline = NetworkStatusGetter::connectionMode().value() == AppConnectionMode::offline;
            if (offline && !_info) {
                _info = new OfflineInfoContainer(translate(QStringLiteral("offline_mode_tasks_notes_and_indicators_hint")), this);
                column->addWidget(_info);
            }
            if (_info)
                _info->setVisible(offline);
            // The banner hides as a whole, not just its hint, so that its 12-pixel lower margin
            // leaves no gap in the page while online.
            setVisible(offline);
        });
    }

private:
    QPointer<QWidget> _info;
    std::unique_ptr<Effect> _effect;
};

} // namespace

WarmhouseLayout::WarmhouseLayout(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _column(singleColumn(this))
{
    setObjectName(QStringLiteral("WarmhouseLayout"));
    // Sent once for each layout built; moving between sub-pages does not send it again.
    AnalyticsInnerWarmhouseRepository::send(AnalyticsInnerWarmhouseRepository::innerPageOpen);
    connect(&controller, &InnerGrowingAreaPageController::subPageUpdated, this, [this] { showSubPage(); });
    // The signal only reports later changes, so the first page is built by a direct call.
    showSubPage();
}

void WarmhouseLayout::showSubPage()
{
    const QString page = _controller.navigation().subPage.value();
    QString kind = page;
    // Any value other than the three sub-pages with a page of their own counts as the indicator
    // page. Moving between two such values therefore gives the same kind and leaves the page in
    // place.
    if (page != InnerPageChartNavigation::controlUnitsSubPage
        && page != InnerPageChartNavigation::indicatorSensorsSubPage
        && page != InnerPageChartNavigation::allSensorsSubPage)
        kind = InnerPageChartNavigation::innerPageSubPage;
    // Returning here keeps the page with its scroll position and widgets. The check on _current
    // lets the first call through, when nothing has been built yet.
    if (_current && kind == _shown)
        return;
    _shown = kind;
    QWidget *next = nullptr;
    if (kind == InnerPageChartNavigation::controlUnitsSubPage)
        next = new ControlUnitsPage(_controller);
    else if (kind == InnerPageChartNavigation::indicatorSensorsSubPage)
        next = new SectionSensorsPage(_controller);
    else if (kind == InnerPageChartNavigation::allSensorsSubPage)
        next = allSensorsChartsPage(_controller);
    else
        next = indicatorPage();
    replaceContent(_column, _current, next);
}

// Builds the narrow page from top to bottom inside one scroll area, so the app bar and the
// selectors scroll away with the rows. A fresh page is made each time the user returns from a
// sub-page.
QWidget *WarmhouseLayout::indicatorPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("indicatorPage"));
    auto *outer = singleColumn(page);
    QVBoxLayout *column = nullptr;
    // The scroll area hands back the column of its content through the second argument; the widget
    // that owns this column becomes the parent of the pieces added below.
    QScrollArea *scroll = pageScrollArea(page, &column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget *content = column->parentWidget();
    // The bar's back arrow leaves the inner page; its action opens the growing-area settings,
    // the only way there on a narrow window for a user who sees just this tab and the next.
    column->addWidget(new CustomAppBarWithTitle(new OfflineTitle, true, {},
                                                {new GrowingAreaSettingsButton(_controller, true, 34)}, std::nullopt,
                                                content));
    column->addSpacing(12);
    column->addWidget(new GrowingAreaSelection(_controller, content));
    column->addSpacing(12);
    column->addWidget(new SectionChips(_controller, content));
    column->addSpacing(18);
    column->addWidget(new OfflineBanner(content));
    auto *list = new QVBoxLayout;
    // The padding is asked for with the layout itself, since the new page has no parent yet. Only
    // the list gets it; the other pieces are added to the column without it.
    const double padding = ScreenPadding::getInnerPageScreenPadding(this);
    list->setContentsMargins(int(padding), 0, int(padding), 0);
    list->addWidget(new IndicatorsList(_controller, content));
    column->addLayout(list);
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    column->addStretch(1);
    outer->addWidget(scroll, 1);
    return page;
}

WarmhouseLayoutWeb::WarmhouseLayoutWeb(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _column(singleColumn(this))
{
    setObjectName(QStringLiteral("WarmhouseLayoutWeb"));
    AnalyticsAddBoxRepository::send(AnalyticsAddBoxRepository::innerPageOpen);
    connect(&controller, &InnerGrowingAreaPageController::subPageUpdated, this, [this] { showSubPage(); });
    // As in the narrow form, the first page needs a direct call, because the signal only tells of
    // later changes.
    showSubPage();
}

void WarmhouseLayoutWeb::showSubPage()
{
    const QList<QVariantMap> stack = _controller.navigation().subPageStack.value();
    // An empty stack gives an empty route, which falls through to the cards page below.
    const QString route = stack.isEmpty() ? QString() : stack.last().value(QStringLiteral("route")).toString();
    // Only the charts of all sensors replace the cards here. Any other route on top of the stack
    // maps to the inner page, so pushing one leaves the cards and their scroll position untouched.
    const QString kind = route == InnerPageChartNavigation::allSensorsSubPage
        ? route
        : InnerPageChartNavigation::innerPageSubPage;
    if (_current && kind == _shown)
        return;
    _shown = kind;
    if (kind == InnerPageChartNavigation::allSensorsSubPage) {
        replaceContent(_column, _current, allSensorsChartsPage(_controller));
        return;
    }
    QVBoxLayout *column = nullptr;
    auto *holder = new QWidget;
    auto *outer = singleColumn(holder);
    QScrollArea *scroll = pageScrollArea(holder, &column);
    // The body is parented to the scroll content, and its constructor takes the screen padding
    // from that parent, so it must not be created without one.
    column->addWidget(new WarmhouseInnerLayoutBodyWeb(_controller, column->parentWidget()));
    column->addStretch(1);
    outer->addWidget(scroll, 1);
    replaceContent(_column, _current, holder);
}

WarmhouseInnerLayoutBodyWeb::WarmhouseInnerLayoutBodyWeb(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _rebuild(this, [this] { rebuild(); })
{
    auto *column = new QVBoxLayout(this);
    const int padding = int(ScreenPadding::getInnerPageScreenPadding(parent));
    // The cards keep clear of the scroll bar at their right.
    column->setContentsMargins(padding, padding, padding + 8, padding);
    column->setSpacing(0);
    _header = new QVBoxLayout;
    // A spacer that holds the header's place until the bar can be built; rebuild sets its height.
    _headerSpace = new QWidget(this);
    _header->addWidget(_headerSpace);
    column->addLayout(_header);
    column->addSpacing(24);
    column->addWidget(new IndicatorsListWeb(controller, this));
    // Room to scroll the last cards above the chart panel while it is open.
    _space = new QWidget(this);
    column->addWidget(_space);
    // The discarded reads are there to tie the effect to these three values. A further value that
    // rebuild comes to depend on has to be read here too, or its change will not schedule a
    // rebuild.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.isIndicatorsLoading.value();
        (void)_controller.currentGrowingAreaModel.value();
        (void)_controller.navigation().isChartOverlayVisible.value();
        _rebuild.schedule();
    });
}

void WarmhouseInnerLayoutBodyWeb::rebuild()
{
    _space->setFixedHeight(_controller.navigation().isChartOverlayVisible.value() ? 500 : 0);
    // The placeholder is for the first load only: when values reload while a growing area is
    // already known, the header bar stays.
    const bool placeholder = _controller.isIndicatorsLoading.value() && !_controller.currentGrowingAreaOrNull();
    if (placeholder) {
        // Deleting the bar also takes it out of the header layout. The pointer is cleared so that
        // a later pass builds a new one.
        delete _headerBar;
        _headerBar = nullptr;
        _headerSpace->setFixedHeight(36);
        return;
    }
    // The spacer collapses before the bar takes its place; otherwise its 36 pixels would remain
    // above the bar.
    _headerSpace->setFixedHeight(0);
    // An existing bar is kept across rebuilds, so opening the chart panel changes only the space
    // at the bottom. The width is read once, when the bar is made.
    if (!_headerBar) {
        _headerBar = new GrowingAreaAdditionalAppBar(_controller, CustomSizeSelection::getWidth(this), this);
        _header->addWidget(_headerBar);
    }
}
