#include "inner_page/page/sensors_in_warmhouse/sensors_pages.h"

#include "analytics/analytics_events.h"
#include "common/utils/routes/leave_unopened.h"
#include "common/models/device_kinds.h"
#include "common/models/indicator.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/pop_ups/support/sensor_issue_description.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/loaders/loading_boxes.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/sensor_issues/sensor_issue_data.h"
#include "common/widgets/sensor_issues/sensor_issue_label.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/span_paragraph.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/connection_with_data_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/indicators/indicator_cards.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {

constexpr int sidePadding = 20;

StyledLabel *plainLabel(const QString &text, const TextStyle &style, QWidget *parent, bool wrap = true)
{
    // Names come from the backend: never read them as markup.
    auto *label = new StyledLabel(text, style, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}


QWidget *scrollingBody(QWidget *page, QVBoxLayout **column)
{
    QScrollArea *scroll = pageScrollArea(page, column);
    (*column)->setContentsMargins(0, 8, 0, 24);
    (*column)->setSpacing(0);
    return scroll;
}

QHBoxLayout *padded(QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(sidePadding, 0, sidePadding, 0);
    row->addWidget(widget);
    return row;
}

// One free sensor element: the element above its device; the whole row ticks it.
QWidget *availableSensorRow(AddSensorPageController &controller, const AvailableControlUnitSensor &sensor,
                            QWidget *parent)
{
    const QPointer<AddSensorPageController> owner(&controller);
    auto *row = new TapArea(
        [owner, sensor] {
            if (owner)
                owner->toggleSensor(sensor);
        },
        parent);
    row->setObjectName(QStringLiteral("availableSensor_") + AddSensorPageController::sensorKey(sensor));
    row->setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 14, 0, 14);
    line->setSpacing(14);
    auto *box = new CustomCheckBox({.value = controller.isSensorSelected(sensor)}, row);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(box, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(sensor.deviceElementName, KitText::style(KitColors::secondaryText, 12, 300), row));
    texts->addWidget(plainLabel(sensor.deviceName, KitText::style(KitColors::black, 16, 300), row));
    line->addLayout(texts, 1);
    return row;
}

} // namespace

// --- AddSensorPage ------------------------------------------------------------------------

AddSensorPage::AddSensorPage(AddSensorPageController &controller, QWidget *parent)
    : ControllerView(controller, parent)
{
    setObjectName(QStringLiteral("AddSensorPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new CustomAppBar({}, {}, KitColors::page, std::nullopt, this));
    QVBoxLayout *column = nullptr;
    QWidget *scroll = scrollingBody(this, &column);
    QWidget *content = column->parentWidget();
    auto *header = new HeaderWithDescriptionText(translate(QStringLiteral("attach_sensor")), QString(), content);
    _description = header->descriptionLabel();
    _description->setTextFormat(Qt::PlainText);
    column->addWidget(header);
    column->addSpacing(16);
    _list = new QVBoxLayout;
    _list->setContentsMargins(sidePadding, 0, sidePadding, 0);
    _list->setSpacing(0);
    column->addLayout(_list);
    column->addStretch(1);
    outer->addWidget(scroll, 1);
    _bottom = new QWidget(this);
    auto *bottom = new QVBoxLayout(_bottom);
    bottom->setContentsMargins(0, 0, 0, 16);
    bottom->setSpacing(16);
    bottom->addWidget(new CustomDivider(0, 1, KitColors::inactive, _bottom));
    const QPointer<AddSensorPageController> owner(&controller);
    _attach = new BlackButton({.onPressed =
                                   [owner] {
                                       if (owner)
                                           launch(owner->attachSelectedSensors(),
                                                  QStringLiteral("AddSensorPageController.attachSelectedSensors"));
                                   },
                               .label = translate(QStringLiteral("attach_sensors"))},
                              _bottom);
    _attach->setObjectName(QStringLiteral("attachSensors"));
    _attach->setColor(KitColors::purple);
    _attach->setMinimumHeight(48);
    bottom->addLayout(padded(_attach));
    outer->addWidget(_bottom);
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.availableSensors.value();
        (void)_controller.selectedSensorKeys.value();
        (void)_controller.isLoading.value();
        (void)_controller.isSubmitting.value();
        (void)_controller.displayName.value();
        _rebuild.schedule();
    });
    // After the first frame: the arguments name the indicator, else the last one stays.
    QTimer::singleShot(0, this, [owner] {
        if (!owner)
            return;
        AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::addSensorPageOpen);
        Navigator *navigator = Navigator::instance();
        const QVariant argument = navigator ? navigator->arguments().value(QStringLiteral("displayName")) : QVariant();
        const QString code = argument.isValid() && !argument.isNull() ? argument.toString() : owner->displayName.value();
        launch(owner->initialize(code), QStringLiteral("AddSensorPageController.initialize"));
    });
}

void AddSensorPage::rebuild()
{
    _description->setText(translate(QStringLiteral("select_sensors_for_indicator_in_section"),
                                    {{QStringLiteral("indicatorName"), _controller.indicatorTitleWithUnit()},
                                     {QStringLiteral("sectionName"), _controller.sectionDisplayName()}}));
    KitLayout::clear(_list);
    QWidget *content = _description->parentWidget();
    const bool loading = _controller.isLoading.value();
    _bottom->setVisible(!loading);
    _attach->setActive(!_controller.selectedSensorKeys.value().isEmpty());
    _attach->setLoading(_controller.isSubmitting.value());
    if (loading) {
        _list->addWidget(new ThreeDotsLoadingContainer(content));
        return;
    }
    const QList<AvailableControlUnitSensor> sensors = _controller.availableSensors.value();
    if (sensors.isEmpty()) {
        auto *empty = plainLabel(translate(QStringLiteral("no_sensor_for_this_culture")),
                                 KitText::style(KitColors::secondaryText, 16, 300), content);
        empty->setObjectName(QStringLiteral("noFreeSensors"));
        empty->setAlignment(Qt::AlignCenter);
        _list->addSpacing(40);
        _list->addWidget(empty);
        return;
    }
    for (int i = 0; i < sensors.size(); ++i) {
        if (i > 0)
            _list->addWidget(new CustomDivider(0, 1, KitColors::inactive, content));
        _list->addWidget(availableSensorRow(_controller, sensors[i], content));
    }
}

// --- sensor rows ---------------------------------------------------------------------------

NoDataErrorBox::NoDataErrorBox(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("noDataErrorBox"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("NoDataErrorBox { background: rgba(221, 52, 52, 25); border-radius: 14px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(plainLabel(translate(QStringLiteral("no_data_header")), KitText::style(KitColors::errorRed, 14, 400),
                              this, false));
    setFixedHeight(28);
}

bool SensorContainer::isMeasurementError(const std::optional<QString> &measurementStatus)
{
    const QString status = measurementStatus.value_or(QString()).trimmed().toLower();
    return !status.isEmpty() && status != QStringLiteral("normal") && status != QStringLiteral("ok");
}

SensorContainer::SensorContainer(const Sensors &sensor, bool showDivider, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sensorContainer_") + QString::number(sensor.id));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *tap = new TapArea(std::move(onTap), this);
    tap->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(tap);
    row->setContentsMargins(0, 16, 0, 16);
    row->setSpacing(8);
    const std::optional<SensorIssueData> issue = sensorIssueFromStatus(sensor.status ? sensor.status : sensor.measurementStatus);
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    auto *name = plainLabel(sensor.title, KitText::style(KitColors::black, 16, 300), tap);
    name->setMaximumWidth(210);
    left->addWidget(name);
    if (issue) {
        left->addWidget(new SensorIssueLabel(*issue, tap));
        auto *description = new SensorIssueDescription(*issue, 190, {}, tap);
        left->addWidget(description);
    }
    row->addLayout(left);
    row->addStretch(1);
    const Qt::Alignment align = issue ? Qt::AlignVCenter : Qt::AlignTop;
    _noData = showsErrorBox(sensor);
    if (_noData) {
        row->addWidget(new NoDataErrorBox(tap), 0, align);
    } else {
        _valueText = SensorValueFormatter::formatNum(sensor.indicatorCode, *sensor.value);
        const QColor color = isMeasurementError(sensor.measurementStatus) ? KitColors::destructiveRed : KitColors::black;
        auto *value = plainLabel(_valueText, KitText::style(color, 18, 300), tap, false);
        value->setObjectName(QStringLiteral("sensorValue"));
        row->addWidget(value, 0, align);
    }
    outer->addWidget(tap);
    if (showDivider)
        outer->addWidget(new CustomDivider(0, 1, KitColors::inactive, this));
}

// --- SensorsLayout -------------------------------------------------------------------------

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
    const QPointer<SensorPageController> owner(&controller);
    auto *guide = new BorderedSquareIconButton(
        KitIcon{QStringLiteral(":/assets/icons/info-circle.svg"), KitColors::black},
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
            if (area && area->isErrorSnackBarVisible.value())
                navigator->overlay().closeAllSnackBars();
            navigator->back();
        },
        {guide, settings}, KitColors::page, std::nullopt, this));
    QVBoxLayout *column = nullptr;
    QWidget *scroll = scrollingBody(this, &column);
    QWidget *content = column->parentWidget();
    _title = plainLabel(QString(), KitText::style(KitColors::black, 24, 400), content);
    _title->setObjectName(QStringLiteral("sensorsTitle"));
    column->addLayout(padded(_title));
    column->addSpacing(16);
    if (inner) {
        column->addLayout(padded(new SectionDropdownField(*inner, 36, content)));
        column->addSpacing(16);
        auto *charts = new TapArea(
            [area, owner] {
                if (area && owner)
                    area->navigation().getToGroupSensorChartPage(owner->markDisplay.value());
            },
            content);
        charts->setObjectName(QStringLiteral("sensorsChartsCard"));
        charts->setCursor(Qt::PointingHandCursor);
        charts->setAttribute(Qt::WA_StyledBackground);
        charts->setStyleSheet(QStringLiteral("TapArea { background: #1E1E1E; border-radius: 12px; }"));
        auto *chartRow = new QHBoxLayout(charts);
        chartRow->setContentsMargins(16, 16, 16, 16);
        chartRow->addWidget(plainLabel(translate(QStringLiteral("charts")), KitText::style(KitColors::white, 18, 400),
                                       charts, false));
        chartRow->addStretch(1);
        auto *arrow = new QLabel(charts);
        arrow->setPixmap(KitIcon{KitIcons::arrowRight, KitColors::white}.pixmap(QSize(18, 18)));
        chartRow->addWidget(arrow);
        column->addLayout(padded(charts));
        column->addSpacing(8);
    }
    _list = new QVBoxLayout;
    _list->setContentsMargins(sidePadding, 0, sidePadding, 0);
    _list->setSpacing(0);
    column->addLayout(_list);
    column->addSpacing(24);
    if (inner) {
        auto *add = new QHBoxLayout;
        add->setContentsMargins(sidePadding, 0, sidePadding, 0);
        add->addWidget(new SensorsAddElementButton(*inner, controller.markDisplay.value(),
                                                   QStringLiteral("inner_sensor_page"),
                                                   translate(QStringLiteral("add_sensor")), 220, content));
        add->addStretch(1);
        column->addLayout(add);
    }
    column->addStretch(1);
    outer->addWidget(scroll, 1);
    if (innerPage) {
        // The inner page's tabs as a bottom bar: choosing one goes back to it.
        auto *bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("sensorsBottomBar"));
        auto *items = new QHBoxLayout(bar);
        items->setContentsMargins(8, 8, 8, 8);
        const QStringList labels{QStringLiteral("indicators"), QStringLiteral("bottom_techmap"),
                                 QStringLiteral("task_tracker"), QStringLiteral("results_header")};
        const int selected = SensorPageController::bottomItemForTab(innerPage->tabIndex.value());
        const QPointer<InnerPageController> tabs(innerPage);
        for (int item = 0; item < labels.size(); ++item) {
            auto *tap = new TapArea(
                [tabs, item] {
                    if (tabs)
                        tabs->onTabClick(SensorPageController::tabForBottomItem(item));
                    if (Navigator *navigator = Navigator::instance())
                        navigator->back();
                },
                bar);
            tap->setCursor(Qt::PointingHandCursor);
            auto *label = new QVBoxLayout(tap);
            label->setContentsMargins(0, 6, 0, 6);
            auto *text = plainLabel(translate(labels[item]),
                                    KitText::style(item == selected ? KitColors::purple : KitColors::secondaryText, 12, 400),
                                    tap, false);
            text->setAlignment(Qt::AlignCenter);
            label->addWidget(text);
            items->addWidget(tap, 1);
        }
        outer->addWidget(new CustomDivider(0, 1, KitColors::inactive, this));
        outer->addWidget(bar);
    }
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.sensors->list.value();
        (void)_controller.sensors->revision.value();
        (void)_controller.isSensorLoading.value();
        (void)_controller.markDisplay.value();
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
    KitLayout::clear(_list);
    QWidget *content = _title->parentWidget();
    if ((_inner && _inner->isIndicatorsLoading.value()) || _controller.isSensorLoading.value()) {
        _list->addWidget(new ThreeDotsLoadingContainer(content));
        return;
    }
    const QList<Sensors> sensors = _controller.sensors->list.value();
    if (sensors.isEmpty()) {
        auto *empty = plainLabel(translate(QStringLiteral("no_sensors_for_indicator")),
                                 KitText::style(KitColors::secondaryText, 14, 300), content);
        empty->setObjectName(QStringLiteral("noSensors"));
        _list->addSpacing(12);
        _list->addWidget(empty);
        return;
    }
    const QPointer<InnerGrowingAreaPageController> area_(_inner);
    for (const Sensors &sensor : sensors)
        _list->addWidget(new SensorContainer(
            sensor, true,
            [area_, sensor] {
                if (area_)
                    area_->navigation().getToOneSensorChartPage(sensor);
            },
            content));
}

// --- SensorSettingsPage --------------------------------------------------------------------

SensorSettingsPage::SensorSettingsPage(SensorSettingsPageController &controller, QWidget *parent)
    : ControllerView(controller, parent)
{
    setObjectName(QStringLiteral("SensorSettingsPage"));
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::sensorSettingsPage);
        return;
    }
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new CustomAppBar({}, {}, KitColors::page, std::nullopt, this));
    QVBoxLayout *column = nullptr;
    QWidget *scroll = scrollingBody(this, &column);
    QWidget *content = column->parentWidget();
    _title = plainLabel(QString(), KitText::style(KitColors::black, 24, 400), content);
    _title->setObjectName(QStringLiteral("sensorSettingsTitle"));
    column->addLayout(padded(_title));
    column->addSpacing(16);
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (registry.isRegistered<InnerGrowingAreaPageController>()) {
        column->addLayout(padded(new SectionDropdownField(*registry.find<InnerGrowingAreaPageController>(), 36, content)));
        column->addSpacing(16);
    }
    column->addWidget(new CustomDivider(0, 1, KitColors::inactive, content));
    _list = new QVBoxLayout;
    _list->setContentsMargins(sidePadding, 0, sidePadding, 0);
    _list->setSpacing(0);
    column->addLayout(_list);
    column->addStretch(1);
    outer->addWidget(scroll, 1);
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.sensors->list.value();
        (void)_controller.sensors->revision.value();
        (void)_controller.markDisplay.value();
        _rebuild.schedule();
    });
    const QPointer<SensorSettingsPageController> owner(&controller);
    QTimer::singleShot(0, this, [owner] {
        if (!owner)
            return;
        AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::sensorSettingsPageEvent);
        owner->checkAndShowGuide();
    });
}

void SensorSettingsPage::rebuild()
{
    _title->setText(translate(QStringLiteral("settings")) + QStringLiteral(". ") + _controller.growingAreaName() + u' '
                    + IndicatorHelper::getTitle(_controller.markDisplay.value()));
    KitLayout::clear(_list);
    QWidget *content = _title->parentWidget();
    const QList<Sensors> sensors = _controller.sensors->list.value();
    const bool wide = window() && window()->width() > 550;
    const QPointer<SensorSettingsPageController> owner(&_controller);
    for (int i = 0; i < sensors.size(); ++i) {
        const Sensors sensor = sensors[i];
        auto *item = new QWidget(content);
        item->setObjectName(QStringLiteral("sensorSettingsElement_") + QString::number(sensor.id));
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 16, 0, 16);
        row->setSpacing(8);
        row->addWidget(plainLabel(sensor.title, KitText::style(KitColors::black, 16, 300), item, false));
        const auto issue = sensorIssueFromStatus(sensor.status ? sensor.status : sensor.measurementStatus);
        if (wide && issue) {
            TextStyle bold = issue->style;
            bold.weight = 700;
            row->addWidget(plainLabel(issue->label, bold, item, false));
        }
        row->addStretch(1);
        auto *reconnect = new BorderedSquareIconButton(
            KitIcon{KitIcons::arrowRepeat, KitColors::black},
            [owner, sensor] {
                if (owner)
                    owner->reconnectControlDialog(sensor);
            },
            item);
        reconnect->setObjectName(QStringLiteral("reconnectSensor"));
        row->addWidget(reconnect);
        auto *remove = new RedCircleButton(
            [owner, sensor] {
                if (owner)
                    owner->deleteSensorDialog(sensor);
            },
            KitIcons::trash, item);
        remove->setObjectName(QStringLiteral("deleteSensor"));
        row->addWidget(remove);
        _list->addWidget(item);
        if (i + 1 < sensors.size())
            _list->addWidget(new CustomDivider(0, 1, KitColors::inactive, content));
    }
}

// --- problems guide ------------------------------------------------------------------------

class ChevronIcon : public QWidget {
public:
    explicit ChevronIcon(QWidget *parent)
        : QWidget(parent)
        , _turn(new QVariantAnimation(this))
    {
        setFixedSize(20, 20);
        _turn->setDuration(300);
        connect(_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            _angle = value.toDouble();
            update();
        });
    }
    void turnTo(double angle, bool animated)
    {
        _turn->stop();
        if (!animated) {
            _angle = angle;
            update();
            return;
        }
        _turn->setStartValue(_angle);
        _turn->setEndValue(angle);
        _turn->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(_angle);
        painter.translate(-width() / 2.0, -height() / 2.0);
        KitIcon{KitIcons::chevronRight, KitColors::black}.paint(painter, QRectF(2, 2, 16, 16));
    }

private:
    QVariantAnimation *_turn;
    double _angle = 0;
};

ExpandableSection::ExpandableSection(const QString &title, QWidget *content, bool expanded, bool showDivider,
                                     std::function<void()> onToggle, QWidget *parent)
    : QWidget(parent)
    , _content(content)
    , _height(new QVariantAnimation(this))
    , _expanded(expanded)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new TapArea(std::move(onToggle), this);
    header->setObjectName(QStringLiteral("expandableHeader"));
    header->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 16, 0, 16);
    row->addWidget(plainLabel(title, KitText::style(KitColors::black, 16, 400), header), 1);
    _chevron = new ChevronIcon(header);
    row->addWidget(_chevron, 0, Qt::AlignTop);
    column->addWidget(header);
    _body = new QWidget(this);
    auto *bodyColumn = new QVBoxLayout(_body);
    bodyColumn->setContentsMargins(0, 0, 0, 16);
    content->setParent(_body);
    bodyColumn->addWidget(content, 0, Qt::AlignTop);
    column->addWidget(_body);
    _height->setDuration(100);
    _height->setEasingCurve(QEasingCurve::InOutQuad);
    connect(_height, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { _body->setMaximumHeight(value.toInt()); });
    connect(_height, &QVariantAnimation::finished, this, [this] {
        if (_expanded)
            _body->setMaximumHeight(QWIDGETSIZE_MAX);
        else
            _body->hide();
    });
    _body->setVisible(expanded);
    _chevron->turnTo(expanded ? 90 : 0, false);
    if (showDivider) {
        _divider = new CustomDivider(0, 1, KitColors::inactive, this);
        column->addWidget(_divider);
    }
}

void ExpandableSection::setExpanded(bool expanded)
{
    if (expanded == _expanded)
        return;
    _expanded = expanded;
    _chevron->turnTo(expanded ? 90 : 0, true);
    const int full = _body->sizeHint().height();
    _body->show();
    _height->stop();
    _height->setStartValue(expanded ? 0 : _body->height());
    _height->setEndValue(expanded ? full : 0);
    _height->start();
}

namespace {

QWidget *answerText(const QString &key, QWidget *parent = nullptr)
{
    return plainLabel(translate(key), KitText::style(KitColors::black, 14, 300), parent);
}

QWidget *answer(const QList<QWidget *> &parts)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (QWidget *part : parts)
        column->addWidget(part);
    return box;
}

QWidget *headingWithIcon(const QString &key, const QString &icon)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *picture = new QLabel(row);
    picture->setPixmap(KitIcon{icon, KitColors::black}.pixmap(QSize(18, 18)));
    line->addWidget(picture);
    line->addWidget(plainLabel(translate(key), KitText::style(KitColors::black, 16, 400), row), 1);
    return row;
}

// A numbered point; the last point of some answers holds the support link between two texts.
QWidget *numberedPoint(int number, QWidget *text)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(plainLabel(QString::number(number) + u'.', KitText::style(KitColors::black, 14, 300), row, false), 0,
                    Qt::AlignTop);
    text->setParent(row);
    line->addWidget(text, 1);
    return row;
}

QWidget *pointsWithKeys(const QStringList &keys)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (int i = 0; i < keys.size(); ++i)
        column->addWidget(numberedPoint(i + 1, answerText(keys[i])));
    return box;
}

// The support link inside a sentence: the purple link opens the support chat chooser.
QWidget *textWithSupportLink(const QString &beforeKey, const QString &afterKey)
{
    const TextStyle text = KitText::style(KitColors::black, 14, 300);
    const auto openSupport = [] {
        launch(WhatsAppLink::openWhatsApp(), QStringLiteral("SensorProblemsGuide.openSupport"));
    };
    auto *label = new SpanParagraph({{.text = translate(beforeKey), .style = text},
                                     {.text = translate(QStringLiteral("write_to_support_2")),
                                      .style = KitText::style(KitColors::purple, 14, 300),
                                      .onTap = openSupport},
                                     {.text = translate(afterKey), .style = text}});
    label->setObjectName(QStringLiteral("supportLink"));
    return label;
}

QWidget *answerFor(int index, const QStringList &animations)
{
    constexpr QSize gifSize(237, 492);
    switch (index) {
    case 0:
        return answer({answerText(QStringLiteral("how_to_understand_stopped_description")),
                       pointsWithKeys({QStringLiteral("how_to_understand_stopped_list_element_1"),
                                       QStringLiteral("how_to_understand_stopped_list_element_2"),
                                       QStringLiteral("how_to_understand_stopped_list_element_3")}),
                       answerText(QStringLiteral("how_to_understand_stopped_description_2"))});
    case 1:
        return answer({headingWithIcon(QStringLiteral("reconnect_system_submit"), KitIcons::arrowRepeat),
                       answerText(QStringLiteral("how_to_reconnect_sensor_description")),
                       new GifImageWithCustomLoader(QUrl(animations.value(0)), gifSize),
                       headingWithIcon(QStringLiteral("delete"), KitIcons::trash),
                       answerText(QStringLiteral("how_to_reconnect_sensor_description_2")),
                       new GifImageWithCustomLoader(QUrl(animations.value(1)), gifSize)});
    case 2:
        return answer({answerText(QStringLiteral("no_data_status_description")),
                       pointsWithKeys({QStringLiteral("no_data_status_list_element_1"),
                                       QStringLiteral("no_data_status_list_element_2"),
                                       QStringLiteral("no_data_status_list_element_3")})});
    case 3:
        return answer({answerText(QStringLiteral("sensor_frozen_value_description_1")),
                       answerText(QStringLiteral("sensor_frozen_value_description_2"))});
    case 4: {
        auto *points = pointsWithKeys({QStringLiteral("sensor_negative_list_element_1"),
                                       QStringLiteral("sensor_negative_list_element_2")});
        points->layout()->addWidget(numberedPoint(3, textWithSupportLink(QStringLiteral("sensor_negative_list_element_3_part_1"),
                                                                         QStringLiteral("sensor_negative_list_element_3_part_2"))));
        return answer({answerText(QStringLiteral("sensor_negative_description")), points});
    }
    default: {
        auto *points = pointsWithKeys({QStringLiteral("sensor_move_to_other_greenhouse_list_element_1"),
                                       QStringLiteral("sensor_move_to_other_greenhouse_list_element_2"),
                                       QStringLiteral("sensor_move_to_other_greenhouse_list_element_3")});
        points->layout()->addWidget(
            numberedPoint(4, textWithSupportLink(QStringLiteral("sensor_move_to_other_greenhouse_list_element_4_part_1"),
                                                 QStringLiteral("sensor_move_to_other_greenhouse_list_element_4_part_2"))));
        return answer({answerText(QStringLiteral("sensor_move_to_other_greenhouse_description")), points,
                       answerText(QStringLiteral("sensor_move_to_other_greenhouse_sub_description"))});
    }
    }
}

} // namespace

SensorProblemsGuidePage::SensorProblemsGuidePage(SensorProblemsGuidePageController &controller, QWidget *parent)
    : QWidget(parent)
    , _applyExpanded(
          this,
          [this, guide = &controller] {
              for (int i = 0; i < _sections.size(); ++i)
                  _sections[i]->setExpanded(guide->isExpanded(i));
          },
          &controller)
{
    setObjectName(QStringLiteral("SensorProblemsGuidePage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new CustomAppBar({}, {}, KitColors::page, std::nullopt, this));
    QVBoxLayout *column = nullptr;
    QWidget *scroll = scrollingBody(this, &column);
    QWidget *content = column->parentWidget();
    column->addLayout(padded(plainLabel(translate(QStringLiteral("sensor_issues_title")),
                                        KitText::style(KitColors::black, 24, 400), content)));
    column->addSpacing(8);
    column->addLayout(padded(plainLabel(translate(QStringLiteral("sensor_error_description")),
                                        KitText::style(KitColors::secondaryText, 14, 300), content)));
    column->addSpacing(16);
    auto *hint = plainLabel(translate(QStringLiteral("several_ways_to_fix_sensor_problem")),
                            KitText::style(KitColors::black, 14, 300), content);
    hint->setAttribute(Qt::WA_StyledBackground);
    hint->setStyleSheet(QStringLiteral("QLabel { background: #F1F1F1; border-radius: 12px; padding: 12px; }"));
    column->addLayout(padded(hint));
    column->addSpacing(8);
    const QPointer<SensorProblemsGuidePageController> owner(&controller);
    const auto &items = SensorProblemsGuidePageController::items();
    for (int i = 0; i < items.size(); ++i) {
        auto *section = new ExpandableSection(
            translate(items[i].titleKey), answerFor(i, controller.guideAnimationUrls()), controller.isExpanded(i),
            items[i].hasDividerBelow,
            [owner, i] {
                if (owner)
                    owner->toggleExpanded(i);
            },
            content);
        section->setObjectName(QStringLiteral("guideItem_") + QString::number(i));
        _sections.append(section);
        column->addLayout(padded(section));
    }
    column->addStretch(1);
    outer->addWidget(scroll, 1);
    // The effect only watches which answers are open; the sections start their animations
    // on the next turn, outside it, so it never watches the animations' own state as well.
    _effect = std::make_unique<Effect>(this, [this, owner] {
        if (!owner)
            return;
        (void)owner->expandedItems.value();
        _applyExpanded.schedule();
    });
    QTimer::singleShot(0, this, [] { AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::sensorGuidePageOpen); });
}

// --- ConnectionSensorWithDataPage ----------------------------------------------------------

namespace {

// A bordered box with the current value and the selection icon; a tap opens the wheel.
QWidget *selectionField(const QString &value, bool placeholder, std::function<void()> onTap, QWidget *parent)
{
    auto *field = new TapArea(std::move(onTap), parent);
    field->setCursor(Qt::PointingHandCursor);
    field->setAttribute(Qt::WA_StyledBackground);
    field->setStyleSheet(QStringLiteral("TapArea { border: 1px solid #DCDCDC; border-radius: 8px; }"));
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(12, 10, 12, 10);
    auto *text = plainLabel(value, KitText::style(placeholder ? KitColors::secondaryText : KitColors::black, 14, 300),
                            field, false);
    row->addWidget(text, 1);
    auto *icon = new QLabel(field);
    icon->setPixmap(KitIcon{KitIcons::chevronDown, KitColors::black}.pixmap(QSize(16, 16)));
    row->addWidget(icon);
    return field;
}

void openWheel(const QStringList &rows, int first, std::function<void(int)> onRow, std::function<void()> onSelect)
{
    auto *picker = new WheelPicker(rows, std::max(0, first), std::move(onRow));
    showCustomCupertinoPickerDialog(picker, std::move(onSelect));
}

} // namespace

ConnectionSensorWithDataPage::ConnectionSensorWithDataPage(ConnectionWithDataPageController &controller, QWidget *parent)
    : ControllerView(controller, parent)
{
    setObjectName(QStringLiteral("ConnectionSensorWithDataPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new CustomAppBar({}, {}, KitColors::page, std::nullopt, this));
    QVBoxLayout *column = nullptr;
    QWidget *scroll = scrollingBody(this, &column);
    QWidget *content = column->parentWidget();
    column->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("connect_sensor_header")),
                                                    translate(QStringLiteral("check_info_and_add_sensor")), content));
    column->addSpacing(16);
    _fields = new QVBoxLayout;
    _fields->setContentsMargins(sidePadding, 0, sidePadding, 0);
    _fields->setSpacing(8);
    column->addLayout(_fields);
    column->addStretch(1);
    outer->addWidget(scroll, 1);
    outer->addWidget(new CustomDivider(0, 1, KitColors::inactive, this));
    // Connecting a found sensor is not defined yet: the button shows its state and sends nothing.
    _connect = new BlackButton({.onPressed = [] {}, .label = translate(QStringLiteral("connect"))}, this);
    _connect->setObjectName(QStringLiteral("connectSensor"));
    _connect->setMinimumHeight(48);
    auto *bottom = padded(_connect);
    bottom->setContentsMargins(sidePadding, 16, sidePadding, 16);
    outer->addLayout(bottom);
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.lightType.value();
        (void)_controller.lampType.value();
        (void)_controller.sensorType.value();
        (void)_controller.isEnable.value();
        (void)_controller.isConnecting.value();
        (void)_controller.sensorDisplayName.value();
        _rebuild.schedule();
    });
    QTimer::singleShot(0, this, [] {
        AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::checkSensorDataPageOpen);
    });
}

void ConnectionSensorWithDataPage::rebuild()
{
    KitLayout::clear(_fields);
    QWidget *content = _connect->parentWidget();
    _connect->setActive(_controller.isEnable.value());
    _connect->setLoading(_controller.isConnecting.value());
    const auto label = [&](const QString &key) {
        _fields->addSpacing(8);
        _fields->addWidget(plainLabel(translate(key), KitText::style(KitColors::secondaryText, 12, 300), content));
    };
    const QPointer<ConnectionWithDataPageController> owner(&_controller);
    label(QStringLiteral("warmhouse"));
    QWidget *areaField = selectionField(
        _controller.currentWarmhouseTitle(), false,
        [owner] {
            if (!owner)
                return;
            openWheel(
                owner->growingAreaNames(), owner->growingAreaIndex.value(),
                [owner](int row) {
                    if (owner)
                        owner->growingAreaIndex = row;
                },
                [owner] {
                    if (owner)
                        owner->applyGrowingArea();
                });
        },
        content);
    areaField->setObjectName(QStringLiteral("growingAreaField"));
    _fields->addWidget(areaField);
    ControllerRegistry &registry = ControllerRegistry::instance();
    label(QStringLiteral("crop_and_kind_editing_dialog"));
    const InnerGrowingAreaPageController *inner =
        registry.isRegistered<InnerGrowingAreaPageController>() ? registry.find<InnerGrowingAreaPageController>() : nullptr;
    QStringList sections;
    if (inner)
        for (const SectionModel &section : inner->sections.value())
            sections.append(section.displayName());
    const int sectionIndex = inner ? inner->selectedSectionIndex.value() : 0;
    _fields->addWidget(selectionField(sections.value(sectionIndex), false,
                                      [sections, sectionIndex] { openWheel(sections, sectionIndex, [](int) {}, [] {}); },
                                      content));
    for (int entry : _controller.shownSensorEntries()) {
        label(QStringLiteral("name_of_sensor"));
        _fields->addWidget(selectionField(_controller.sensorNames.value(entry), false, [] {}, content));
        label(QStringLiteral("type_of_sensor"));
        const QStringList codes = _controller.sensorTypeOptions.value(entry);
        QStringList titles;
        for (const QString &code : codes)
            titles.append(IndicatorHelper::getTitle(code));
        _fields->addWidget(selectionField(titles.value(0), false,
                                          [owner, titles] {
                                              openWheel(
                                                  titles, 0,
                                                  [owner](int row) {
                                                      if (owner)
                                                          owner->pendingSensorType = row;
                                                  },
                                                  [owner] {
                                                      if (owner)
                                                          owner->applySensorType();
                                                  });
                                          },
                                          content));
    }
    if (_controller.sensorDisplayName.value() != QStringLiteral("illuminance"))
        return;
    label(QStringLiteral("type_of_light"));
    QStringList lights;
    for (const QString &code : ConnectionWithDataPageController::lightTypeCodes())
        lights.append(TypeOfLight::getTitle(code));
    const bool lightChosen = _controller.lightType.value() >= 0;
    _fields->addWidget(selectionField(lightChosen ? _controller.lightTitle() : translate(QStringLiteral("choose_type_of_light")),
                                      !lightChosen,
                                      [owner, lights] {
                                          if (!owner)
                                              return;
                                          openWheel(
                                              lights, owner->lightType.value(),
                                              [owner](int row) {
                                                  if (owner)
                                                      owner->pendingLightType = row;
                                              },
                                              [owner] {
                                                  if (owner)
                                                      owner->applyLightType();
                                              });
                                      },
                                      content));
    if (_controller.lightType.value() < 1)
        return;
    label(QStringLiteral("type_of_lamps"));
    QStringList lamps;
    for (const QString &code : TypeOfLamps::codes())
        lamps.append(ConnectionWithDataPageController::insertLineBreaks(TypeOfLamps::getTitle(code)));
    const bool lampChosen = _controller.lampType.value() >= 0;
    _fields->addWidget(selectionField(lampChosen ? _controller.lampTitle() : translate(QStringLiteral("choose_type_of_lamps")),
                                      !lampChosen,
                                      [owner, lamps] {
                                          if (!owner)
                                              return;
                                          openWheel(
                                              lamps, owner->lampType.value(),
                                              [owner](int row) {
                                                  if (owner)
                                                      owner->pendingLampType = row;
                                              },
                                              [owner] {
                                                  if (owner)
                                                      owner->applyLampType();
                                              });
                                      },
                                      content));
}

// --- routes --------------------------------------------------------------------------------

namespace SensorsRoutes {

using Mode = ControllerRegistration::Mode;

PageSpec addSensorPage()
{
    return pageOn<AddSensorPage, AddSensorPageController>("AddSensorPage");
}

PageSpec connectionPage()
{
    return pageOn<ConnectionSensorWithDataPage, ConnectionWithDataPageController>("ConnectionSensorWithDataPage");
}

PageSpec sensorsPage()
{
    return {QStringLiteral("SensorsLayout"), [](ControllerRegistry &registry) -> QWidget * {
                ControllerRegistry &app = ControllerRegistry::instance();
                auto *inner = app.isRegistered<InnerGrowingAreaPageController>() ? app.find<InnerGrowingAreaPageController>()
                                                                                  : nullptr;
                auto *tabs = app.isRegistered<InnerPageController>() ? app.find<InnerPageController>() : nullptr;
                return new SensorsLayout(*registry.find<SensorPageController>(), inner, tabs);
            }};
}

PageSpec sensorSettingsPage()
{
    return pageOn<SensorSettingsPage, SensorSettingsPageController>("SensorSettingsPage");
}

PageSpec sensorProblemsGuidePage()
{
    return pageOn<SensorProblemsGuidePage, SensorProblemsGuidePageController>("SensorProblemsGuidePage");
}

ControllerRegistration addSensorPageController()
{
    return ControllerRegistration::of<AddSensorPageController>(Mode::AtOnce);
}

ControllerRegistration connectionWithDataPageController()
{
    return ControllerRegistration::of<ConnectionWithDataPageController>(Mode::AtOnce);
}

ControllerRegistration sensorPageController()
{
    return ControllerRegistration::of<SensorPageController>(Mode::Lazy);
}

ControllerRegistration sensorSettingsPageController()
{
    return ControllerRegistration::of<SensorSettingsPageController>(Mode::Lazy);
}

ControllerRegistration sensorProblemsGuidePageController()
{
    return ControllerRegistration::of<SensorProblemsGuidePageController>(Mode::Lazy);
}

} // namespace SensorsRoutes
