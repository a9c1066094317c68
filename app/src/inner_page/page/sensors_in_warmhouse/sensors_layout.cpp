/*
 * Lays out the page that shows the sensors of one indicator, with a card leading to the chart, an
 * add button and a bottom bar. The growing area's controller and the inner page's may each be
 * null, and the parts that depend on them are then not built. The constructor creates the loaded
 * view and its skeletons side by side, and rebuild() chooses which to show. An Effect reads the
 * loading flags, the sensor list and the highlight and schedules that rebuild. Tap handlers hold
 * QPointers and check that a controller is still there before calling it.
 */
#include "inner_page/page/sensors_in_warmhouse/sensors_layout.h"

#include "analytics/analytics_events.h"
#include "common/models/device_kinds.h"
#include "common/models/indicator.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/pop_ups/support/sensor_issue_description.h"
#include "common/pop_ups/support/support_titles.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/leave_unopened.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/item_row.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/loaders/loading_boxes.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/sensor_issues/sensor_issue_data.h"
#include "common/widgets/sensor_issues/sensor_issue_label.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/span_paragraph.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/input_field.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/connection_sensor_with_data_page.h"
#include "inner_page/page/sensors_in_warmhouse/connection_with_data_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_container.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_page_parts.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_pieces.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide_page.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/indicators/indicator_cards.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace {

// A picture drawn at the width it is given and the height its ratio asks.
class RatioPicture : public QWidget {
public:
    RatioPicture(const QString &path, qreal ratio, QWidget *parent)
        : QWidget(parent)
        , _image(path)
        , _ratio(ratio)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // Without this answer the layout would not ask heightForWidth() and would go by the height of
    // the size hint at any width.
    bool hasHeightForWidth() const override { return true; }
    // With the ratio 4.671875 that chartsCard() passes, a width of 448 gives 95.9, rounded to 96,
    // and a width of 299 gives 64.
    int heightForWidth(int width) const override { return qRound(width / _ratio); }
    // As wide as the card allows (480 less its margins); narrower windows shrink it.
    QSize sizeHint() const override { return QSize(448, heightForWidth(448)); }
    // Zero lets the layout squeeze the picture below its hint of 448, so that it does not hold the
    // page wider than a narrow window.
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    // Stretches the image over the whole widget, so its proportions hold as long as the layout
    // grants the height that heightForWidth() asked for.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), _image);
    }

private:
    QImage _image;
    qreal _ratio;
};

// The dark card that opens the indicator's chart: the title with an arrow, the picture below.
QWidget *chartsCard(std::function<void()> onTap, QWidget *parent)
{
    auto *card = new TapArea(std::move(onTap), parent);
    card->setObjectName(QStringLiteral("sensorsChartsCard"));
    // On a wide window the picture would grow to a wall; the card keeps a phone's width.
    card->setMaximumWidth(480);
    card->setCursor(Qt::PointingHandCursor);
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so. The TapArea selector below keeps the dark fill off the labels inside.
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("TapArea { background: #1E1E1E; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(SensorPageParts::plainLabel(translate(QStringLiteral("charts")), KitText::style(KitColors::white, 18, 400), card, false));
    titleRow->addStretch(1);
    auto *arrow = new QLabel(card);
    arrow->setPixmap(KitIcon{KitIcons::arrowRight, KitColors::white}.pixmap(QSize(18, 18)));
    titleRow->addWidget(arrow);
    column->addLayout(titleRow);
    auto *picture = new RatioPicture(QStringLiteral(":/assets/images/warmhouse/ChartDark.png"), 4.671875, card);
    picture->setObjectName(QStringLiteral("sensorsChartPicture"));
    column->addWidget(picture);
    return card;
}

// One item of the bottom bar: its picture above its label, purple when selected.
QWidget *bottomItem(const QString &icon, const QString &labelKey, bool selected, std::function<void()> onTap,
                    QWidget *parent)
{
    auto *tap = new TapArea(std::move(onTap), parent);
    tap->setCursor(Qt::PointingHandCursor);
    // One colour serves both the icon and the label, so the two cannot disagree about what is
    // selected.
    const QColor colour = selected ? KitColors::purple : KitColors::black;
    auto *column = new QVBoxLayout(tap);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(4);
    auto *picture = new QLabel(tap);
    picture->setPixmap(KitIcon{icon, colour}.pixmap(QSize(24, 24), tap->devicePixelRatioF()));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto *text = SensorPageParts::plainLabel(translate(labelKey), KitText::style(colour, 10, 300), tap, false);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    return tap;
}

} // namespace

SensorsLayout::SensorsLayout(SensorPageController &controller, InnerGrowingAreaPageController *inner,
                             InnerPageController *innerPage, QWidget *parent)
    : ControllerView(controller, parent)
    , _inner(inner)
    , _innerPage(innerPage)
{
    setObjectName(QStringLiteral("SensorsLayout"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The handlers capture a QPointer and not the reference, because a tap may come after the
    // controller has been destroyed.
    const QPointer<SensorPageController> owner(&controller);
    auto *guide = new GuideIconWithInstruction(
        [owner] {
            if (owner)
                owner->toProblemsGuidePage();
        },
        this);
    guide->setObjectName(QStringLiteral("sensorsGuideButton"));
    auto *settings = new BorderedSquareIconButton(
        KitIcon{QStringLiteral(":/assets/icons/gear.svg"), KitColors::black},
        [owner] {
            if (owner)
                owner->toSettingsPage();
        },
        this);
    settings->setObjectName(QStringLiteral("sensorsSettingsButton"));
    const QPointer<InnerGrowingAreaPageController> area(inner);
    outer->addWidget(new CustomAppBar(
        [area] {
            Navigator *navigator = Navigator::instance();
            if (!navigator)
                return;
            // The snack bars belong to the navigator's overlay and not to this page's widgets, so
            // they are closed before going back, and just when the area reports that its error bar
            // is up.
            if (area && area->isErrorSnackBarVisible.value())
                navigator->overlay().closeAllSnackBars();
            navigator->back();
        },
        {guide, settings}, KitColors::page, std::nullopt, this));
    QVBoxLayout *column = nullptr;
    QWidget *scroll = SensorPageParts::scrollingBody(this, &column);
    QWidget *content = column->parentWidget();
    _title = SensorPageParts::plainLabel(QString(), KitText::style(KitColors::black, 24, 400), content);
    _title->setObjectName(QStringLiteral("sensorsTitle"));
    column->addLayout(SensorPageParts::padded(_title));
    column->addSpacing(16);
    // The dropdown, the card and its skeleton, and the add button further down exist just when
    // there is a growing area. rebuild() relies on this: it tests _chartsCard alone before using
    // the card, the button and both their skeletons.
    if (inner) {
        column->addLayout(SensorPageParts::padded(new SectionDropdownField(*inner, 36, content)));
        column->addSpacing(16);
        _chartsCard = chartsCard(
            [area, owner] {
                // markDisplay is read at the moment of the tap, so the chart opens for the
                // indicator shown then and not the one at construction.
                if (area && owner)
                    area->navigation().getToGroupSensorChartPage(owner->markDisplay.value());
            },
            content);
        QHBoxLayout *chartsRow = SensorPageParts::padded(_chartsCard);
        // The stretch takes what is left beyond the card's 480, so on a wide window the card stays
        // at the left and is not centred.
        chartsRow->addStretch(1);
        column->addLayout(chartsRow);
        _chartsSkeleton = new SkeletonChartButtonElementElement(content);
        _chartsSkeleton->setMaximumWidth(480);
        QHBoxLayout *skeletonRow = SensorPageParts::padded(_chartsSkeleton);
        skeletonRow->addStretch(1);
        column->addLayout(skeletonRow);
        column->addSpacing(8);
    }
    auto *list = new QVBoxLayout;
    list->setContentsMargins(SensorPageParts::sidePadding, 0, SensorPageParts::sidePadding, 0);
    list->setSpacing(0);
    // Placed in the list layout before any row and kept there, shown or hidden. The 1 given to
    // KeyedRows below accounts for it at index 0, so the sensor rows come after it.
    _skeleton = new SkeletonSensorsBody(content);
    list->addWidget(_skeleton);
    column->addLayout(list);
    const QPointer<InnerGrowingAreaPageController> rowArea(inner);
    // Sensors are matched by id between one rebuild and the next, so ids must not repeat in the
    // list.
    _rows = std::make_unique<KeyedRows<SensorRowItem, int>>(
        list, ItemRow<SensorRowItem>::hooks(
                  [](const SensorRowItem &item) { return item.sensor.id; },
                  [rowArea](const SensorRowItem &item, QWidget *row) -> QWidget * {
                      // The tap handler keeps its own copy, as it lives on with the row after this
                      // call has returned.
                      const Sensors sensor = item.sensor;
                      return new SensorContainer(
                          sensor, {.showDivider = true, .highlighted = item.highlighted, .inner = rowArea.data()},
                          [rowArea, sensor] {
                              if (rowArea)
                                  rowArea->navigation().getToOneSensorChartPage(sensor);
                          },
                          row);
                  },
                  std::nullopt),
        1);
    column->addSpacing(24);
    if (inner) {
        auto *add = new QHBoxLayout;
        add->setContentsMargins(SensorPageParts::sidePadding, 0, SensorPageParts::sidePadding, 0);
        // The button is made for 326 and the page gives it at most 181.
        _addButton = new SensorsAddElementButton(*inner, controller.markDisplay.value(), QStringLiteral("inner_sensor_page"),
                                                 translate(QStringLiteral("add_sensor")), 326, content);
        _addButton->setMaximumWidth(181);
        add->addWidget(_addButton);
        // Stands in the same row as the button and has its 181 width; rebuild() shows one of the
        // two at a time.
        _addSkeleton = new SkeletonLine(36, content);
        _addSkeleton->setObjectName(QStringLiteral("addSensorSkeleton"));
        _addSkeleton->setFixedWidth(181);
        add->addWidget(_addSkeleton);
        add->addStretch(1);
        column->addLayout(add);
    }
    // Gathers the spare height below the content, so a short list stays at the top.
    column->addStretch(1);
    outer->addWidget(scroll, 1);
    if (innerPage) {
        // The inner page's tabs as a bottom bar: choosing one goes back to it.
        auto *bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("sensorsBottomBar"));
        auto *items = new QHBoxLayout(bar);
        items->setContentsMargins(8, 8, 8, 8);
        const std::pair<const char *, const char *> entries[] = {{"indicators_icon_base.svg", "indicators"},
                                                                 {"techmaps_icon_base.svg", "bottom_techmap"},
                                                                 {"tracker_icon_base.svg", "task_tracker"},
                                                                 {"analytics_icon.svg", "results_header"}};
        // Read once, when the bar is built: rebuild() does not touch the bar, and a tap on an item
        // leaves the page.
        const int selected = SensorPageController::bottomItemForTab(innerPage->tabIndex.value());
        const QPointer<InnerPageController> tabs(innerPage);
        // The bound must match the number of entries above. item is captured by value, so each
        // handler keeps its own index, which tabForBottomItem() turns into the inner page's tab.
        for (int item = 0; item < 4; ++item) {
            items->addWidget(bottomItem(QStringLiteral(":/assets/images/bottom_navigation/") + QLatin1String(entries[item].first),
                                        QLatin1String(entries[item].second), item == selected,
                                        [tabs, item] {
                                            // The tab is switched before going back, so the inner
                                            // page comes into view with the chosen one already
                                            // set. Going back happens even if its controller is
                                            // gone.
                                            if (tabs)
                                                tabs->onTabClick(SensorPageController::tabForBottomItem(item));
                                            if (Navigator *navigator = Navigator::instance())
                                                navigator->back();
                                        },
                                        bar),
                             1);
        }
        outer->addWidget(new CustomDivider(0, 1, KitColors::inactive, this));
        outer->addWidget(bar);
    }
    // The reads subscribe the effect to these properties; the values themselves are not used here.
    // A property that rebuild() comes to depend on has to be read here too, or its changes alone
    // will not schedule a run.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.sensors->list.value();
        (void)_controller.sensors->revision.value();
        (void)_controller.isSensorLoading.value();
        (void)_controller.markDisplay.value();
        (void)_controller.isSensorHighlighted.value();
        (void)_controller.highlightedSensorId.value();
        // The area model is read because the title carries the area's name.
        if (_inner) {
            (void)_inner->isIndicatorsLoading.value();
            (void)_inner->currentGrowingAreaModel.value();
        }
        _rebuild.schedule();
    });
}

void SensorsLayout::rebuild()
{
    const QString area = _inner ? _inner->currentGrowingAreaNameOrEmpty() : QString();
    _title->setText(area + QStringLiteral(".\n") + IndicatorHelper::getTitle(_controller.markDisplay.value()));
    // No area controller counts as not loading, so the page then depends on isSensorLoading alone.
    const bool indicatorsLoading = _inner && _inner->isIndicatorsLoading.value();
    if (_chartsCard) {
        _chartsCard->setVisible(!indicatorsLoading);
        _chartsSkeleton->setVisible(indicatorsLoading);
        _addButton->setVisible(!indicatorsLoading);
        _addSkeleton->setVisible(indicatorsLoading);
    }
    // The two flags reach differently far. While the indicators load, the card, the add button and
    // the rows all give way to skeletons; with isSensorLoading alone true, the card and the button
    // stay and just the rows are replaced.
    const bool loading = indicatorsLoading || _controller.isSensorLoading.value();
    _skeleton->setVisible(loading);
    // While loading, the list stays empty, and applying it clears the old rows so that the
    // skeleton stands alone. Otherwise each sensor goes in with its highlight and its device's
    // offline state, which is taken as true when there is no area to ask.
    QList<SensorRowItem> items;
    if (!loading)
        for (const Sensors &sensor : _controller.sensors->list.value())
            items.append({sensor, _controller.isHighlighted(sensor),
                          !_inner || _inner->indicators().isAllSensorInDeviceOffline(sensor)});
    _rows->apply(items);
}

SensorsLayout::~SensorsLayout() = default;
