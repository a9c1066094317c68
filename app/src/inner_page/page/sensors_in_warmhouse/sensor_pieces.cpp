/*
 * Draws the small widgets of the sensor pages: icon buttons, error boxes, loading placeholders,
 * bullet lists and a selection field. The icon widgets hand a Look to RoundIconButton, which sizes
 * and paints itself from it. ErrorBoxSelection picks the no-data or no-network box once, at
 * construction, and both show a SensorErrorPill. NoDataErrorBox goes on listening to page loading
 * and swaps its pill for a blank meanwhile. SensorSelectionField keeps its full text apart from
 * the shown one, so it can be shortened anew at each width.
 */
#include "inner_page/page/sensors_in_warmhouse/sensor_pieces.h"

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
#include "common/widgets/containers/filled_panel.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/item_row.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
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
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide_page.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensors_layout.h"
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

// One period for all placeholders built on SkeletonLine, so that they shimmer at the same pace.
constexpr std::chrono::milliseconds shimmerPeriod(1500);

// The grey block stretches in width and is fixed in height. It is created without a parent, so the
// caller has to place it in a widget that adopts it.
QWidget *sensorPlaceholderShape(int height)
{
    auto *shape = new FilledPanel(KitColors::inactive, 8);
    shape->setFixedHeight(height);
    shape->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return shape;
}

// Installs a layout on the owner, which must not have one yet, and puts a single skeleton line in
// it. The gap is a bottom margin, so it adds to the owner's height.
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
    : TapArea(std::move(onTap), parent)
    , _look(std::move(look))
{
    setFixedSize(_look.diameter, _look.diameter);
    // Without a tap handler the widget is a mere picture. Mouse events then pass through it, so a
    // row or card underneath still receives the press.
    if (!hasTap())
        setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Paints fill and outline in one shape, then the icon centred over it.
void RoundIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A fully transparent border color means no outline at all.
    painter.setPen(_look.border.alpha() ? QPen(_look.border, 1) : QPen(Qt::NoPen));
    painter.setBrush(_look.fill);
    // A pen 1 wide is centred on its path, so half of it would fall outside the widget. Pulling
    // the box in by 0.5 keeps it whole: at diameter 34 the box runs from 0.5 to 33.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Zero or more draws a square with that corner radius, and a negative radius draws a circle.
    if (_look.cornerRadius >= 0)
        painter.drawRoundedRect(box, _look.cornerRadius, _look.cornerRadius);
    else
        painter.drawEllipse(box);
    // Equal space is left on both sides: diameter 24 with an icon of 18 gives an inset of 3, and
    // with an icon of 13 it gives 5.5.
    const qreal inset = (width() - _look.iconSize) / 2.0;
    KitIcon{_look.icon, QColor()}.paint(painter, QRectF(inset, inset, _look.iconSize, _look.iconSize));
}

UpdateSmallButton::UpdateSmallButton(std::function<void()> onTap, QWidget *parent)
    : RoundIconButton({.diameter = 34,
                       .fill = KitColors::lavender,
                       .icon = QStringLiteral(":/assets/images/add_sensors/update_icon_done.svg")},
                      std::move(onTap), parent)
{
}

// Same size as the update button, so the two can stand side by side; the fill and the picture tell
// them apart.
DeleteSmallButton::DeleteSmallButton(std::function<void()> onTap, QWidget *parent)
    : RoundIconButton({.diameter = 34,
                       .fill = QColor(0xFFFAE9E9u),
                       .icon = QStringLiteral(":/assets/images/add_sensors/delete_red_icon.svg")},
                      std::move(onTap), parent)
{
}

// The small icons pass an empty tap handler and so serve as pictures inside cards and rows that
// may handle taps themselves.
UpdateSmallIcon::UpdateSmallIcon(QWidget *parent)
    : RoundIconButton({.diameter = 24,
                       .fill = KitColors::lavender,
                       .icon = QStringLiteral(":/assets/images/add_sensors/update_icon_done.svg"),
                       .iconSize = 18},
                      {}, parent)
{
}

// The radius of 8 makes this one a rounded square.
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

// The diameter is chosen at construction from the screen size check, and the base class then fixes
// the widget to it.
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
    // The height is fixed at construction, while the width follows the icon, the translated text
    // and the margins.
    setFixedHeight(CustomSizeSelection::isLessThen340() ? 28 : 38);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 12, 0);
    row->setSpacing(6);
    auto *picture = new QLabel(this);
    // Rendering for the device pixel ratio keeps the icon sharp on dense screens.
    picture->setPixmap(KitIcon{icon, QColor()}.pixmap(QSize(16, 16), devicePixelRatioF()));
    row->addWidget(picture, 0, Qt::AlignVCenter);
    auto *text = new StyledLabel(translate(textKey), KitText::style(KitColors::black, 12, 300), this);
    text->setTextFormat(Qt::PlainText);
    row->addWidget(text, 0, Qt::AlignVCenter);
}

// The icon and the text are child widgets, painted after their parent, so this box ends up behind
// them.
void SensorErrorPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, _fill);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

// Page 0 of the stack is the blank and page 1 the pill. render and showsPill rely on that order,
// so the pages must be added in it.
NoDataErrorBox::NoDataErrorBox(InnerGrowingAreaPageController *inner, QWidget *parent)
    : QWidget(parent)
    , _inner(inner)
    , _stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("noDataErrorBox"));
    auto *blank = new QWidget(this);
    blank->setFixedWidth(4);
    _stack->addWidget(blank);
    // fromRgba keeps the alpha byte: 0x19 is 25 of 255, so the red is about a tenth opaque and the
    // ground shows through.
    auto *pill = new SensorErrorPill(QStringLiteral(":/assets/images/main_menu/message_error_icon.svg"),
                                     QStringLiteral("no_data_header"), QColor::fromRgba(0x19DD3434u), this);
    pill->setObjectName(QStringLiteral("noDataPill"));
    _stack->addWidget(pill);
    // The notifier is kept in a member, so the callback, which uses this box, ends when the box is
    // destroyed. Without a controller there is nothing to follow.
    if (inner)
        _loading = inner->isPageLoading.addNotifier([this] { render(); });
    // The notifier reports later changes only, so the first state has to be drawn by hand.
    render();
}

bool NoDataErrorBox::showsPill() const
{
    return _stack->currentIndex() == 1;
}

// Shows the blank while the page loads, otherwise the pill. A missing controller counts as not
// loading.
void NoDataErrorBox::render()
{
    const bool loading = _inner && _inner->isPageLoading.value();
    _stack->setCurrentIndex(loading ? 0 : 1);
    const QWidget *shown = _stack->currentWidget();
    // A stacked layout asks for room for its largest page, so the box is fixed to the page in
    // view. The blank has no size hint of its own, only a minimum width of 4, and gives 4 by 0.
    // The pill's hint is raised to its fixed height, 28 or 38.
    setFixedSize(shown->sizeHint().expandedTo(shown->minimumSize()).expandedTo(QSize(4, 0)));
}

NoNetworkErrorBox::NoNetworkErrorBox(QWidget *parent)
    : SensorErrorPill(QStringLiteral(":/assets/images/main_menu/message_warning_icon.svg"),
                      QStringLiteral("no_network_header"), QColor::fromRgba(0x19EA9920u), parent)
{
    setObjectName(QStringLiteral("noNetworkErrorBox"));
}

// The null check comes first, so the controller is asked only when there is one. No controller, or
// a yes to the offline question, gives the no-data box; a no gives the no-network box.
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
    column->addWidget(new SkeletonShimmer(sensorPlaceholderShape(height), shimmerPeriod, this));
    // The same height as the block inside, so a surrounding layout cannot stretch the line.
    setFixedHeight(height);
}

SkeletonSensorsBody::SkeletonSensorsBody(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("skeletonSensorsBody"));
    skeletonColumn(this, 72, 0);
}

// The line of 58 and the gap of 5 make a height of 63.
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
        // Top alignment keeps the bullet beside the first line when the text wraps.
        row->addWidget(bullet, 0, Qt::AlignTop);
        auto *text = new StyledLabel(item, style, this);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        // The stretch gives the text the width left by the bullet and the insets, and the text
        // wraps within it.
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
    // Needed for the style sheet border to be painted on a custom widget. The class selector keeps
    // the border off the labels inside.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("SensorSelectionField { border: 1px solid #DCDCDC; border-radius: 8px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    _text->setTextFormat(Qt::PlainText);
    _text->setMinimumWidth(0);
    // Ignoring the label's width hint keeps a long value from widening the field. The label takes
    // what the row leaves, and showText shortens the text to that width.
    _text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(_text, 1);
    _icon->setPixmap(KitIcon{KitIcons::chevronDown, KitColors::black}.pixmap(QSize(16, 16)));
    row->addWidget(_icon);
    row->addWidget(_spinner);
    // The field starts in the idle state, with the chevron showing.
    _spinner->hide();
}

// Stores the full text and restyles the label; placeholders are drawn in the secondary color.
void SensorSelectionField::setValue(const QString &text, bool placeholder, bool elide)
{
    _value = text;
    _elide = elide;
    const TextStyle style = KitText::style(placeholder ? KitColors::secondaryText : KitColors::black, 14, 300);
    // The font must be set before showText, which measures the text with the label's font metrics.
    _text->setFont(style.font());
    QPalette palette = _text->palette();
    palette.setColor(QPalette::WindowText, style.color);
    _text->setPalette(palette);
    showText();
}

// Returns the full text, even when the label shows a shortened one.
QString SensorSelectionField::value() const
{
    return _value;
}

// Chevron and spinner trade places, so one of them is shown at a time.
void SensorSelectionField::setLoading(bool loading)
{
    _icon->setVisible(!loading);
    _spinner->setVisible(loading);
}

bool SensorSelectionField::isLoading() const
{
    // isHidden reflects the explicit hide or show of the spinner. isVisible would also be false
    // whenever the field or its page is not on screen yet.
    return !_spinner->isHidden();
}

void SensorSelectionField::resizeEvent(QResizeEvent *event)
{
    TapArea::resizeEvent(event);
    // The cut depends on the width, so the stored text is shortened afresh; a wider field gets
    // back letters lost earlier.
    showText();
}

void SensorSelectionField::showText()
{
    // Works from _value and not from the label's text, which may already be cut. Without eliding,
    // the full text is set and the label clips what does not fit.
    _text->setText(_elide ? _text->fontMetrics().elidedText(_value, Qt::ElideRight, std::max(0, _text->width())) : _value);
}
