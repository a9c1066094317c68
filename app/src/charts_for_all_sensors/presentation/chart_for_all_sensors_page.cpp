/*
 * Builds a page in two levels: a frame with the header and a scroll area, and inside it a body
 * that holds either a loader or the list of charts. The controller's loading values drive the
 * body, through an effect that schedules rebuildBody; a new width drives the whole frame, through
 * resizeEvent and build. The two share `_body` and `_bodyKind`: build makes an empty body and
 * resets the kind, then rebuildBody fills it and records what it holds, so that repeated
 * notifications leave a body of the right kind alone.
 */
#include "charts_for_all_sensors/presentation/chart_for_all_sensors_page.h"

#include "charts/data/range_model.h"
#include "charts/widgets/current_index_information.h"
#include "charts_for_all_sensors/application/all_sensors_charts_hooks.h"
#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "charts_for_all_sensors/presentation/all_data_chart_element.h"
#include "charts_for_all_sensors/presentation/chart_list.h"
#include "charts_for_all_sensors/presentation/page_loader.h"
#include "common/animations/opacity_fade.h"
#include "common/models/indicator.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/flow_layout.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

// The controller is held by reference and must outlive the page. The first build runs before the
// effect is created, so `_body` exists by the time a scheduled rebuild needs it.
ChartForAllSensorsPage::ChartForAllSensorsPage(ChartForAllSensorsPageController &controller, bool isInline,
                                               std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _isInline(isInline)
    , _onBack(std::move(onBack))
    , _outer(new QVBoxLayout(this))
    , _rebuild(this, [this] { rebuildBody(); })
    , _relayout(this, [this] { build(); })
{
    setObjectName(QStringLiteral("ChartForAllSensorsPage"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    _outer->setContentsMargins(0, 0, 0, 0);
    _outer->setSpacing(0);
    build();
    // The values are read here just to subscribe to them, one statement each. The condition in
    // rebuildBody short-circuits, so tracking that instead could miss a value: while the area
    // reloads, for example, it does not look at isLoading.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.isGrowingAreaReloading.value();
        (void)_controller.isLoading.value();
        (void)_controller.hasPreloadedVisibleMarks();
        _rebuild.schedule();
    });
}

// A callback given to the constructor replaces navigation altogether; the navigator is asked when
// there is none.
void ChartForAllSensorsPage::goBack()
{
    if (_onBack) {
        _onBack();
        return;
    }
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

// Replaces the frame with everything in it. The width and the wide flag are recorded first, since
// resizeEvent compares against them to decide whether another build is due.
void ChartForAllSensorsPage::build()
{
    _isWide = CustomSizeSelection::isMoreThen550(this);
    _builtWidth = width();
    // Deferred deletion keeps the old frame alive until control returns to the event loop, so a
    // build started from one of its own children does not destroy the caller.
    if (_frame)
        _frame->deleteLater();
    KitLayout::clear(_outer);
    // -1 matches neither kind of body, so the rebuildBody call at the end fills the new, empty one
    // even if the same kind was shown before.
    _bodyKind = -1;
    auto *frame = new QWidget(this);
    _frame = frame;
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const AllSensorsChartsHooks &hooks = AllSensorsChartsHooks::installed();
    const int margin = int(ScreenPadding::getInnerPageScreenPadding(this));
    QPointer<ChartForAllSensorsPage> self(this);
    const auto back = [self] {
        if (self)
            self->goBack();
    };
    if (_isWide) {
        auto *header = new QHBoxLayout;
        header->setContentsMargins(margin, margin, margin, 0);
        header->setSpacing(16);
        header->addWidget(new AppBackButton(back, std::nullopt, frame));
        auto *title = new StyledLabel(translate(QStringLiteral("all_chart_title")),
                                      TextStyleSelector::getHeaderInnerPageStyle(this), frame);
        title->setObjectName(QStringLiteral("pageTitle"));
        header->addWidget(title);
        header->addStretch(1);
        // Both hooks are optional, and an empty one leaves its widget out of the header.
        if (hooks.buildGrowingAreaPicker)
            header->addWidget(hooks.buildGrowingAreaPicker(150, frame));
        if (hooks.buildSectionSelector)
            header->addWidget(hooks.buildSectionSelector(frame));
        column->addLayout(header);
    } else {
        auto *title = new StyledLabel(translate(QStringLiteral("all_chart_title")), KitText::style(KitColors::black, 18, 400),
                                      frame);
        title->setObjectName(QStringLiteral("pageTitle"));
        column->addWidget(new CustomAppBarWithTitle(title, true, back, {}, std::nullopt, frame));
    }
    auto *scroll = new QScrollArea(frame);
    scroll->setObjectName(QStringLiteral("allChartsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    // On narrow windows the section selector scrolls away with the charts, while the wide layout
    // keeps it in the fixed header.
    if (!_isWide && hooks.buildSectionSelector) {
        auto *selector = new QHBoxLayout;
        selector->setContentsMargins(margin, 12, margin, 0);
        selector->addWidget(hooks.buildSectionSelector(content));
        contentColumn->addLayout(selector);
    }
    _body = new QVBoxLayout;
    _body->setContentsMargins(0, 0, 0, 0);
    contentColumn->addLayout(_body);
    // The stretch takes up the spare height, so a body shorter than the viewport stays at the top.
    contentColumn->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    _outer->addWidget(frame);
    rebuildBody();
}

void ChartForAllSensorsPage::rebuildBody()
{
    if (!_body)
        return;
    // A reload of the growing area hides the list whatever else is known. Ordinary loading hides
    // it unless the visible marks are preloaded: with isLoading true and preloaded marks the list
    // stays, without them the loader appears.
    const bool showList = !_controller.isGrowingAreaReloading.value()
        && (!_controller.isLoading.value() || _controller.hasPreloadedVisibleMarks());
    // The kind is 0 for the loader and 1 for the list. Returning here keeps the existing ChartList
    // with its charts; changes in its marks are its own effect's work.
    if (_bodyKind == int(showList))
        return;
    _bodyKind = int(showList);
    KitLayout::clear(_body);
    if (!showList) {
        // `this` is a temporary parent: adding the widget to `_body` moves it under the scroll
        // content, so it goes away together with the frame. The same holds for the list below.
        _body->addWidget(new PageLoader(this));
        return;
    }
    const int margin = int(ScreenPadding::getInnerPageScreenPadding(this));
    const int available = std::max(width(), 320) - (_isWide ? 0 : 0);
    // At a width of 400 with a margin of 16 the chart is 400 - 32 - 4 = 364 wide and, on the
    // narrow layout, int(364 / 1.27) = 286 high. The floor of 320 on the width keeps the size
    // usable before the page has been laid out. The list takes this size once, which is why a new
    // width needs a new build.
    const int chartWidth = available - 2 * margin - 4;
    const int chartHeight = _isWide ? 250 : int(chartWidth / 1.27);
    _body->addWidget(new ChartList(_controller, QSize(chartWidth, chartHeight), _isWide, this));
}

ChartList *ChartForAllSensorsPage::list() const
{
    // The search goes down through the frame and the scroll area, and gives null while the loader
    // stands in the list's place.
    return findChild<ChartList *>();
}

PageLoader *ChartForAllSensorsPage::loader() const
{
    return findChild<PageLoader *>();
}

// The build is scheduled instead of run here, because it replaces the very children that are being
// resized. A change of height alone rebuilds nothing as long as the wide check gives the same
// answer.
void ChartForAllSensorsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout and the chart sizes follow the width; a new width builds them again.
    if (event->size().width() != _builtWidth || CustomSizeSelection::isMoreThen550(this) != _isWide)
        _relayout.schedule();
}
