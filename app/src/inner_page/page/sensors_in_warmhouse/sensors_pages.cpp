#include "inner_page/page/sensors_in_warmhouse/sensors_pages.h"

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
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/item_row.h"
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
#include <chrono>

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


QScrollArea *scrollingBody(QWidget *page, QVBoxLayout **column)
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
class AvailableSensorRow : public TapArea {
public:
    AvailableSensorRow(AddSensorPageController &controller, const AvailableControlUnitSensor &sensor, QWidget *parent)
        : TapArea(
              [owner = QPointer<AddSensorPageController>(&controller), sensor] {
                  if (owner)
                      owner->toggleSensor(sensor);
              },
              parent)
    {
        setObjectName(QStringLiteral("availableSensor_") + AddSensorPageController::sensorKey(sensor));
        setCursor(Qt::PointingHandCursor);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(0, 14, 0, 14);
        line->setSpacing(14);
        _box = new CustomCheckBox({.value = controller.isSensorSelected(sensor)}, this);
        _box->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(_box, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(sensor.deviceElementName, KitText::style(KitColors::secondaryText, 12, 300), this));
        texts->addWidget(plainLabel(sensor.deviceName, KitText::style(KitColors::black, 16, 300), this));
        line->addLayout(texts, 1);
    }

    void setSelected(bool selected)
    {
        if (_box->value() != selected)
            _box->setValue(selected);
    }

private:
    CustomCheckBox *_box;
};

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
    auto *list = new QVBoxLayout;
    list->setContentsMargins(sidePadding, 0, sidePadding, 0);
    list->setSpacing(0);
    _loading = new ThreeDotsLoadingContainer(content);
    list->addWidget(_loading);
    _empty = plainLabel(translate(QStringLiteral("no_sensor_for_this_culture")),
                        KitText::style(KitColors::secondaryText, 16, 300), content);
    _empty->setObjectName(QStringLiteral("noFreeSensors"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setContentsMargins(0, 40, 0, 0);
    list->addWidget(_empty);
    column->addLayout(list);
    column->addStretch(1);
    using Row = ItemRow<AvailableControlUnitSensor>;
    KeyedRows<AvailableControlUnitSensor>::Hooks hooks = Row::hooks(
        [](const AvailableControlUnitSensor &sensor) { return AddSensorPageController::sensorKey(sensor); },
        [this](const AvailableControlUnitSensor &sensor, QWidget *row) {
            return new AvailableSensorRow(_controller, sensor, row);
        });
    // A tick changes only the box of its row: the row, and its hover, stay.
    hooks.update = [this](QWidget *row, const AvailableControlUnitSensor &sensor) {
        auto *shown = static_cast<Row *>(row);
        shown->setItem(sensor);
        static_cast<AvailableSensorRow *>(shown->content())->setSelected(_controller.isSensorSelected(sensor));
    };
    _rows = std::make_unique<KeyedRows<AvailableControlUnitSensor>>(list, std::move(hooks), 2);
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
    const bool loading = _controller.isLoading.value();
    _bottom->setVisible(!loading);
    _attach->setActive(!_controller.selectedSensorKeys.value().isEmpty());
    _attach->setLoading(_controller.isSubmitting.value());
    const QList<AvailableControlUnitSensor> sensors = loading ? QList<AvailableControlUnitSensor>()
                                                              : _controller.availableSensors.value();
    _loading->setVisible(loading);
    _empty->setVisible(!loading && sensors.isEmpty());
    _rows->apply(sensors);
}

AddSensorPage::~AddSensorPage() = default;

// --- sensor pieces ---------------------------------------------------------------------

namespace {

constexpr std::chrono::milliseconds shimmerPeriod(1500);

class PlaceholderShape : public QWidget {
public:
    PlaceholderShape(int height, QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(KitColors::inactive);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

QWidget *skeletonColumn(QWidget *owner, int height, int bottomGap)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, bottomGap);
    column->setSpacing(0);
    auto *line = new SkeletonLine(height, owner);
    column->addWidget(line);
    return line;
}

} // namespace

// --- round buttons ---

RoundIconButton::RoundIconButton(Look look, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , _look(std::move(look))
    , _onTap(std::move(onTap))
{
    setFixedSize(_look.diameter, _look.diameter);
    if (_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(_look.border.alpha() ? QPen(_look.border, 1) : QPen(Qt::NoPen));
    painter.setBrush(_look.fill);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_look.cornerRadius >= 0)
        painter.drawRoundedRect(box, _look.cornerRadius, _look.cornerRadius);
    else
        painter.drawEllipse(box);
    const qreal inset = (width() - _look.iconSize) / 2.0;
    KitIcon{_look.icon, QColor()}.paint(painter, QRectF(inset, inset, _look.iconSize, _look.iconSize));
}

void RoundIconButton::mousePressEvent(QMouseEvent *event)
{
    _pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void RoundIconButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = _pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    _pressed = false;
    event->accept();
    if (tap && _onTap)
        _onTap();
}

UpdateSmallButton::UpdateSmallButton(std::function<void()> onTap, QWidget *parent)
    : RoundIconButton({.diameter = 34,
                       .fill = KitColors::lavender,
                       .icon = QStringLiteral(":/assets/images/add_sensors/update_icon_done.svg")},
                      std::move(onTap), parent)
{
}

DeleteSmallButton::DeleteSmallButton(std::function<void()> onTap, QWidget *parent)
    : RoundIconButton({.diameter = 34,
                       .fill = QColor(0xFFFAE9E9u),
                       .icon = QStringLiteral(":/assets/images/add_sensors/delete_red_icon.svg")},
                      std::move(onTap), parent)
{
}

UpdateSmallIcon::UpdateSmallIcon(QWidget *parent)
    : RoundIconButton({.diameter = 24,
                       .fill = KitColors::lavender,
                       .icon = QStringLiteral(":/assets/images/add_sensors/update_icon_done.svg"),
                       .iconSize = 18},
                      {}, parent)
{
}

DeleteSmallIcon::DeleteSmallIcon(QWidget *parent)
    : RoundIconButton({.diameter = 24,
                       .fill = QColor(0xFFFAE9E9u),
                       .icon = QStringLiteral(":/assets/images/add_sensors/delete_red_icon.svg"),
                       .iconSize = 18,
                       .cornerRadius = 8},
                      {}, parent)
{
}

SensorReconnectIcon::SensorReconnectIcon(QWidget *parent)
    : RoundIconButton({.diameter = 24,
                       .fill = KitColors::lavender,
                       .icon = QStringLiteral(":/assets/images/add_sensors/update_icon_done_no_border.svg"),
                       .iconSize = 10},
                      {}, parent)
{
}

SensorDeleteIcon::SensorDeleteIcon(QWidget *parent)
    : RoundIconButton({.diameter = 24,
                       .fill = QColor(0xFFFAE9E9u),
                       .icon = QStringLiteral(":/assets/images/add_sensors/delete_red_icon_no_border.svg"),
                       .iconSize = 13},
                      {}, parent)
{
}

GuideIconWithInstruction::GuideIconWithInstruction(std::function<void()> onPressed, QWidget *parent)
    : RoundIconButton({.diameter = CustomSizeSelection::isLessThen340() ? 30 : 34,
                       .border = KitColors::border,
                       .icon = QStringLiteral(":/assets/images/inner_app_bar/question_thin_icon.svg")},
                      std::move(onPressed), parent)
{
}

// --- error boxes ---

SensorErrorPill::SensorErrorPill(const QString &icon, const QString &textKey, QColor fill, QWidget *parent)
    : QWidget(parent)
    , _fill(fill)
{
    setFixedHeight(CustomSizeSelection::isLessThen340() ? 28 : 38);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 12, 0);
    row->setSpacing(6);
    auto *picture = new QLabel(this);
    picture->setPixmap(KitIcon{icon, QColor()}.pixmap(QSize(16, 16), devicePixelRatioF()));
    row->addWidget(picture, 0, Qt::AlignVCenter);
    auto *text = new StyledLabel(translate(textKey), KitText::style(KitColors::black, 12, 300), this);
    text->setTextFormat(Qt::PlainText);
    row->addWidget(text, 0, Qt::AlignVCenter);
}

void SensorErrorPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_fill);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

NoDataErrorBox::NoDataErrorBox(InnerGrowingAreaPageController *inner, QWidget *parent)
    : QWidget(parent)
    , _inner(inner)
    , _stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("noDataErrorBox"));
    auto *blank = new QWidget(this);
    blank->setFixedWidth(4);
    _stack->addWidget(blank);
    auto *pill = new SensorErrorPill(QStringLiteral(":/assets/images/main_menu/message_error_icon.svg"),
                                     QStringLiteral("no_data_header"), QColor::fromRgba(0x19DD3434u), this);
    pill->setObjectName(QStringLiteral("noDataPill"));
    _stack->addWidget(pill);
    if (inner)
        _loading = inner->isPageLoading.addNotifier([this] { render(); });
    render();
}

bool NoDataErrorBox::showsPill() const
{
    return _stack->currentIndex() == 1;
}

void NoDataErrorBox::render()
{
    const bool loading = _inner && _inner->isPageLoading.value();
    _stack->setCurrentIndex(loading ? 0 : 1);
    const QWidget *shown = _stack->currentWidget();
    setFixedSize(shown->sizeHint().expandedTo(shown->minimumSize()).expandedTo(QSize(4, 0)));
}

NoNetworkErrorBox::NoNetworkErrorBox(QWidget *parent)
    : SensorErrorPill(QStringLiteral(":/assets/images/main_menu/message_warning_icon.svg"),
                      QStringLiteral("no_network_header"), QColor::fromRgba(0x19EA9920u), parent)
{
    setObjectName(QStringLiteral("noNetworkErrorBox"));
}

ErrorBoxSelection::ErrorBoxSelection(const Sensors &sensor, InnerGrowingAreaPageController *inner, QWidget *parent)
    : QWidget(parent)
    , _noData(!inner || inner->indicators().isAllSensorInDeviceOffline(sensor))
{
    setObjectName(QStringLiteral("errorBoxSelection"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (_noData)
        row->addWidget(new NoDataErrorBox(inner, this));
    else
        row->addWidget(new NoNetworkErrorBox(this));
}

// --- placeholders ---

SkeletonLine::SkeletonLine(int height, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SkeletonShimmer(new PlaceholderShape(height, nullptr), shimmerPeriod, this));
    setFixedHeight(height);
}

SkeletonSensorsBody::SkeletonSensorsBody(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("skeletonSensorsBody"));
    skeletonColumn(this, 72, 0);
}

SkeletonChartButtonElementElement::SkeletonChartButtonElementElement(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("skeletonChartButton"));
    skeletonColumn(this, 58, 5);
}

// --- bullets ---

BulletPointList::BulletPointList(const QStringList &items, int bottomGap, int leftInset, int rightInset, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bulletPointList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const TextStyle style = KitText::style(KitColors::black, 16, 300);
    for (const QString &item : items) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(leftInset, 0, rightInset, bottomGap);
        row->setSpacing(6);
        auto *bullet = new StyledLabel(QStringLiteral("●"), style, this);
        bullet->setObjectName(QStringLiteral("bullet"));
        row->addWidget(bullet, 0, Qt::AlignTop);
        auto *text = new StyledLabel(item, style, this);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        row->addWidget(text, 1, Qt::AlignTop);
        column->addLayout(row);
    }
}

// --- selection fields ---

SensorSelectionField::SensorSelectionField(std::function<void()> onTap, QWidget *parent)
    : TapArea(std::move(onTap), parent)
    , _text(new QLabel(this))
    , _icon(new QLabel(this))
    , _spinner(new CupertinoLoader(7, this))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("SensorSelectionField { border: 1px solid #DCDCDC; border-radius: 8px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    _text->setTextFormat(Qt::PlainText);
    _text->setMinimumWidth(0);
    _text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(_text, 1);
    _icon->setPixmap(KitIcon{KitIcons::chevronDown, KitColors::black}.pixmap(QSize(16, 16)));
    row->addWidget(_icon);
    row->addWidget(_spinner);
    _spinner->hide();
}

void SensorSelectionField::setValue(const QString &text, bool placeholder, bool elide)
{
    _value = text;
    _elide = elide;
    const TextStyle style = KitText::style(placeholder ? KitColors::secondaryText : KitColors::black, 14, 300);
    _text->setFont(style.font());
    QPalette palette = _text->palette();
    palette.setColor(QPalette::WindowText, style.color);
    _text->setPalette(palette);
    showText();
}

QString SensorSelectionField::value() const
{
    return _value;
}

void SensorSelectionField::setLoading(bool loading)
{
    _icon->setVisible(!loading);
    _spinner->setVisible(loading);
}

bool SensorSelectionField::isLoading() const
{
    return !_spinner->isHidden();
}

void SensorSelectionField::resizeEvent(QResizeEvent *event)
{
    TapArea::resizeEvent(event);
    showText();
}

void SensorSelectionField::showText()
{
    _text->setText(_elide ? _text->fontMetrics().elidedText(_value, Qt::ElideRight, std::max(0, _text->width())) : _value);
}

// --- sensor rows ---------------------------------------------------------------------------

bool SensorContainer::isMeasurementError(const std::optional<QString> &measurementStatus)
{
    const QString status = measurementStatus.value_or(QString()).trimmed().toLower();
    return !status.isEmpty() && status != QStringLiteral("normal") && status != QStringLiteral("ok");
}

SensorContainer::SensorContainer(const Sensors &sensor, SensorContainerLook look, std::function<void()> onTap,
                                 QWidget *parent)
    : QWidget(parent)
    , _highlighted(look.highlighted)
{
    setObjectName(QStringLiteral("sensorContainer_") + QString::number(sensor.id));
    if (_highlighted) {
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("SensorContainer { background: #F6F6F6; }"));
    }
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
    // The left column takes the room the value leaves (its texts stop at their own widths).
    row->addLayout(left, 1);
    const Qt::Alignment align = (issue ? Qt::AlignVCenter : Qt::AlignTop) | Qt::AlignRight;
    if (showsErrorBox(sensor)) {
        _errorBox = new ErrorBoxSelection(sensor, look.inner, tap);
        row->addWidget(_errorBox, 0, align);
    } else {
        _valueText = SensorValueFormatter::formatNum(sensor.indicatorCode, *sensor.value);
        const QColor color = isMeasurementError(sensor.measurementStatus) ? KitColors::destructiveRed : KitColors::black;
        auto *value = plainLabel(_valueText, KitText::style(color, 18, 300), tap, false);
        value->setObjectName(QStringLiteral("sensorValue"));
        row->addWidget(value, 0, align);
    }
    outer->addWidget(tap);
    if (look.showDivider && !_highlighted)
        outer->addWidget(new CustomDivider(0, 1, KitColors::inactive, this));
}

// --- SensorsLayout -------------------------------------------------------------------------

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
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return qRound(width / _ratio); }
    // As wide as the card allows (480 less its margins); narrower windows shrink it.
    QSize sizeHint() const override { return QSize(448, heightForWidth(448)); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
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
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("TapArea { background: #1E1E1E; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(plainLabel(translate(QStringLiteral("charts")), KitText::style(KitColors::white, 18, 400), card, false));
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
    const QColor colour = selected ? KitColors::purple : KitColors::black;
    auto *column = new QVBoxLayout(tap);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(4);
    auto *picture = new QLabel(tap);
    picture->setPixmap(KitIcon{icon, colour}.pixmap(QSize(24, 24), tap->devicePixelRatioF()));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto *text = plainLabel(translate(labelKey), KitText::style(colour, 10, 300), tap, false);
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
        _chartsCard = chartsCard(
            [area, owner] {
                if (area && owner)
                    area->navigation().getToGroupSensorChartPage(owner->markDisplay.value());
            },
            content);
        QHBoxLayout *chartsRow = padded(_chartsCard);
        chartsRow->addStretch(1);
        column->addLayout(chartsRow);
        _chartsSkeleton = new SkeletonChartButtonElementElement(content);
        _chartsSkeleton->setMaximumWidth(480);
        QHBoxLayout *skeletonRow = padded(_chartsSkeleton);
        skeletonRow->addStretch(1);
        column->addLayout(skeletonRow);
        column->addSpacing(8);
    }
    auto *list = new QVBoxLayout;
    list->setContentsMargins(sidePadding, 0, sidePadding, 0);
    list->setSpacing(0);
    _skeleton = new SkeletonSensorsBody(content);
    list->addWidget(_skeleton);
    column->addLayout(list);
    const QPointer<InnerGrowingAreaPageController> rowArea(inner);
    _rows = std::make_unique<KeyedRows<SensorRowItem, int>>(
        list, ItemRow<SensorRowItem>::hooks(
                  [](const SensorRowItem &item) { return item.sensor.id; },
                  [rowArea](const SensorRowItem &item, QWidget *row) -> QWidget * {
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
        add->setContentsMargins(sidePadding, 0, sidePadding, 0);
        // The button is made for 326 and the page gives it at most 181.
        _addButton = new SensorsAddElementButton(*inner, controller.markDisplay.value(), QStringLiteral("inner_sensor_page"),
                                                 translate(QStringLiteral("add_sensor")), 326, content);
        _addButton->setMaximumWidth(181);
        add->addWidget(_addButton);
        _addSkeleton = new SkeletonLine(36, content);
        _addSkeleton->setObjectName(QStringLiteral("addSensorSkeleton"));
        _addSkeleton->setFixedWidth(181);
        add->addWidget(_addSkeleton);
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
        const std::pair<const char *, const char *> entries[] = {{"indicators_icon_base.svg", "indicators"},
                                                                 {"techmaps_icon_base.svg", "bottom_techmap"},
                                                                 {"tracker_icon_base.svg", "task_tracker"},
                                                                 {"analytics_icon.svg", "results_header"}};
        const int selected = SensorPageController::bottomItemForTab(innerPage->tabIndex.value());
        const QPointer<InnerPageController> tabs(innerPage);
        for (int item = 0; item < 4; ++item) {
            items->addWidget(bottomItem(QStringLiteral(":/assets/images/bottom_navigation/") + QLatin1String(entries[item].first),
                                        QLatin1String(entries[item].second), item == selected,
                                        [tabs, item] {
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
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.sensors->list.value();
        (void)_controller.sensors->revision.value();
        (void)_controller.isSensorLoading.value();
        (void)_controller.markDisplay.value();
        (void)_controller.isSensorHighlighted.value();
        (void)_controller.highlightedSensorId.value();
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
    const bool indicatorsLoading = _inner && _inner->isIndicatorsLoading.value();
    if (_chartsCard) {
        _chartsCard->setVisible(!indicatorsLoading);
        _chartsSkeleton->setVisible(indicatorsLoading);
        _addButton->setVisible(!indicatorsLoading);
        _addSkeleton->setVisible(indicatorsLoading);
    }
    const bool loading = indicatorsLoading || _controller.isSensorLoading.value();
    _skeleton->setVisible(loading);
    QList<SensorRowItem> items;
    if (!loading)
        for (const Sensors &sensor : _controller.sensors->list.value())
            items.append({sensor, _controller.isHighlighted(sensor),
                          !_inner || _inner->indicators().isAllSensorInDeviceOffline(sensor)});
    _rows->apply(items);
}

SensorsLayout::~SensorsLayout() = default;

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
    auto *support = new ReconnectionAppBarTitle(this);
    support->setObjectName(QStringLiteral("sensorSettingsSupport"));
    outer->addWidget(new CustomAppBarWithTitle(support, false, {}, {}, std::nullopt, this));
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
    auto *list = new QVBoxLayout;
    list->setContentsMargins(sidePadding, 0, sidePadding, 0);
    list->setSpacing(0);
    column->addLayout(list);
    column->addStretch(1);
    _rows = std::make_unique<KeyedRows<RowItem, int>>(
        list, ItemRow<RowItem>::hooks([](const RowItem &item) { return item.sensor.id; },
                                           [this](const RowItem &item, QWidget *row) { return sensorRow(item, row); }));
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
    const bool wide = window() && window()->width() > 550;
    QList<RowItem> items;
    for (const Sensors &sensor : _controller.sensors->list.value())
        items.append({sensor, wide});
    _rows->apply(items);
}

SensorSettingsPage::~SensorSettingsPage() = default;

QWidget *SensorSettingsPage::sensorRow(const RowItem &rowItem, QWidget *parent)
{
    const Sensors sensor = rowItem.sensor;
    const QPointer<SensorSettingsPageController> owner(&_controller);
    auto *item = new QWidget(parent);
    item->setObjectName(QStringLiteral("sensorSettingsElement_") + QString::number(sensor.id));
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 16, 0, 16);
    row->setSpacing(8);
    row->addWidget(plainLabel(sensor.title, KitText::style(KitColors::black, 16, 300), item, false));
    const auto issue = sensorIssueFromStatus(sensor.status ? sensor.status : sensor.measurementStatus);
    if (rowItem.wide && issue) {
        TextStyle bold = issue->style;
        bold.weight = 700;
        row->addWidget(plainLabel(issue->label, bold, item, false));
    }
    row->addStretch(1);
    auto *reconnect = new UpdateSmallButton(
        [owner, sensor] {
            if (owner)
                owner->reconnectControlDialog(sensor);
        },
        item);
    reconnect->setObjectName(QStringLiteral("reconnectSensor"));
    row->addWidget(reconnect, 0, Qt::AlignVCenter);
    auto *remove = new DeleteSmallButton(
        [owner, sensor] {
            if (owner)
                owner->deleteSensorDialog(sensor);
        },
        item);
    remove->setObjectName(QStringLiteral("deleteSensor"));
    row->addWidget(remove, 0, Qt::AlignVCenter);
    return item;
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
    row->addWidget(plainLabel(title, KitText::style(KitColors::black, 14, 400), header), 1);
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

QWidget *headingWithIcon(const QString &key, QWidget *icon)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    icon->setParent(row);
    line->addWidget(icon);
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
        return answer({headingWithIcon(QStringLiteral("reconnect_system_submit"), new SensorReconnectIcon),
                       answerText(QStringLiteral("how_to_reconnect_sensor_description")),
                       new GifImageWithCustomLoader(QUrl(animations.value(0)), gifSize),
                       headingWithIcon(QStringLiteral("delete"), new SensorDeleteIcon),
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
        // The warning that deleting loses the data comes before the steps that delete.
        auto *note = plainLabel(translate(QStringLiteral("sensor_move_to_other_greenhouse_sub_description")),
                                KitText::style(KitColors::black, 14, 300), nullptr);
        note->setObjectName(QStringLiteral("moveSensorNote"));
        note->setAttribute(Qt::WA_StyledBackground);
        note->setStyleSheet(QStringLiteral("QLabel { background: #F4F4FD; border-radius: 8px; padding: 12px; }"));
        return answer({answerText(QStringLiteral("sensor_move_to_other_greenhouse_description")), note, points});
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

WheelPicker *openWheel(const QStringList &rows, int first, std::function<void(int)> onRow, std::function<void()> onSelect)
{
    auto *picker = new WheelPicker(rows, std::max(0, first), std::move(onRow));
    showCustomCupertinoPickerDialog(picker, std::move(onSelect));
    return picker;
}

InnerGrowingAreaPageController *innerPageOrNull()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isRegistered<InnerGrowingAreaPageController>() ? registry.find<InnerGrowingAreaPageController>()
                                                                    : nullptr;
}

// A label above its field, shown and hidden together.
QWidget *dataCheckBlock(const QString &key, QWidget *field, QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    column->addWidget(plainLabel(translate(key), KitText::style(KitColors::secondaryText, 12, 300), block));
    field->setParent(block);
    column->addWidget(field);
    return block;
}

} // namespace

QList<qreal> ConnectionSensorWithDataPage::sectionRowScales(const QStringList &names)
{
    QList<qreal> scales;
    for (const QString &name : names)
        scales.append(name.size() > 20 ? 0.7 : 1.0);
    return scales;
}

ConnectionSensorWithDataPage::ConnectionSensorWithDataPage(ConnectionWithDataPageController &controller, QWidget *parent)
    : ControllerView(controller, parent)
    , _inner(innerPageOrNull())
{
    setObjectName(QStringLiteral("ConnectionSensorWithDataPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new CustomAppBar({}, {}, KitColors::page, std::nullopt, this));
    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = scrollingBody(this, &column);
    _scroll = scroll;
    QWidget *content = column->parentWidget();
    column->addWidget(new HeaderWithDescriptionText(translate(QStringLiteral("connect_sensor_header")),
                                                    translate(QStringLiteral("check_info_and_add_sensor")), content));
    column->addSpacing(8);
    auto *fields = new QVBoxLayout;
    fields->setContentsMargins(sidePadding, 0, sidePadding, 0);
    fields->setSpacing(8);
    column->addLayout(fields);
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

    // The fields are made once; a choice updates them in place, so a name being typed keeps
    // its text, caret and focus.
    const QPointer<ConnectionWithDataPageController> owner(&controller);
    _areaField = new SensorSelectionField([owner] {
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
    });
    _areaField->setObjectName(QStringLiteral("growingAreaField"));
    fields->addWidget(dataCheckBlock(QStringLiteral("warmhouse"), _areaField, content));
    const QPointer<InnerGrowingAreaPageController> inner(_inner);
    _sectionField = new SensorSelectionField([inner] {
        if (!inner)
            return;
        QStringList names;
        for (const SectionModel &section : inner->sections.value())
            names.append(section.displayName());
        // Only a look: the wheel changes nothing of the inner page's selection.
        openWheel(names, inner->selectedSectionIndex.value(), [](int) {}, [] {})->setRowScales(sectionRowScales(names));
    });
    _sectionField->setObjectName(QStringLiteral("sectionField"));
    fields->addWidget(dataCheckBlock(QStringLiteral("crop_and_kind_editing_dialog"), _sectionField, content));
    for (int entry : controller.shownSensorEntries()) {
        if (TextEditingController *name = controller.sensorNameControllers.value(entry)) {
            // The block gives the label and its gaps; the field's own title gaps would push it
            // lower than the pickers under their labels.
            auto *input = new InputField({.controller = name, .titleGap = 0}, content);
            input->setObjectName(QStringLiteral("sensorName_") + QString::number(entry));
            fields->addWidget(dataCheckBlock(QStringLiteral("name_of_sensor"), input, content));
        }
        QStringList titles;
        for (const QString &code : controller.sensorTypeOptions.value(entry))
            titles.append(IndicatorHelper::getTitle(code));
        auto *type = new SensorSelectionField([owner, titles] {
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
        });
        type->setValue(titles.value(0));
        fields->addWidget(dataCheckBlock(QStringLiteral("type_of_sensor"), type, content));
    }
    QStringList lights;
    for (const QString &code : ConnectionWithDataPageController::lightTypeCodes())
        lights.append(TypeOfLight::getTitle(code));
    _lightField = new SensorSelectionField([this, owner, lights] {
        if (!owner)
            return;
        moveDown(30);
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
    });
    _lightField->setObjectName(QStringLiteral("lightTypeField"));
    _lightBlock = dataCheckBlock(QStringLiteral("type_of_light"), _lightField, content);
    fields->addWidget(_lightBlock);
    QStringList lamps;
    for (const QString &code : TypeOfLamps::codes())
        lamps.append(ConnectionWithDataPageController::insertLineBreaks(TypeOfLamps::getTitle(code)));
    _lampField = new SensorSelectionField([this, owner, lamps] {
        if (!owner)
            return;
        moveDown(80);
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
    });
    _lampField->setObjectName(QStringLiteral("lampTypeField"));
    _lampBlock = dataCheckBlock(QStringLiteral("type_of_lamps"), _lampField, content);
    fields->addWidget(_lampBlock);
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.lightType.value();
        (void)_controller.lampType.value();
        (void)_controller.sensorType.value();
        (void)_controller.isEnable.value();
        (void)_controller.isConnecting.value();
        (void)_controller.sensorDisplayName.value();
        (void)_controller.growingAreaIndex.value();
        if (_inner) {
            (void)_inner->sections.value();
            (void)_inner->selectedSectionIndex.value();
            (void)_inner->isIndicatorsLoading.value();
            (void)_inner->currentGrowingAreaModel.value();
        }
        _rebuild.schedule();
    });
}

void ConnectionSensorWithDataPage::moveDown(int points)
{
    QScrollBar *bar = _scroll->verticalScrollBar();
    if (bar->value() >= bar->maximum())
        return;
    auto *move = new QPropertyAnimation(bar, "value", this);
    move->setDuration(100);
    move->setEasingCurve(QEasingCurve::Linear);
    move->setStartValue(bar->value());
    move->setEndValue(std::min(bar->maximum(), bar->value() + points));
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

void ConnectionSensorWithDataPage::rebuild()
{
    // Each build counts as an opening of the page.
    AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::checkSensorDataPageOpen);
    _connect->setActive(_controller.isEnable.value());
    _connect->setLoading(_controller.isConnecting.value());
    _areaField->setValue(_controller.currentWarmhouseTitle());
    QString section;
    if (_inner) {
        const QList<SectionModel> sections = _inner->sections.value();
        const int index = _inner->selectedSectionIndex.value();
        if (index >= 0 && index < sections.size())
            section = sections[index].displayName();
    }
    _sectionField->setValue(section);
    _sectionField->setLoading(_inner && _inner->isIndicatorsLoading.value());
    const bool illuminance = _controller.sensorDisplayName.value() == QStringLiteral("illuminance");
    _lightBlock->setVisible(illuminance);
    const bool lightChosen = _controller.lightType.value() >= 0;
    _lightField->setValue(lightChosen ? _controller.lightTitle() : translate(QStringLiteral("choose_type_of_light")),
                          !lightChosen);
    _lampBlock->setVisible(illuminance && _controller.lightType.value() >= 1);
    const bool lampChosen = _controller.lampType.value() >= 0;
    _lampField->setValue(lampChosen ? _controller.lampTitle() : translate(QStringLiteral("choose_type_of_lamps")),
                         !lampChosen, lampChosen);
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
