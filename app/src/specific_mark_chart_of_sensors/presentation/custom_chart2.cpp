/*
 * Draws the indicator chart as widgets of one size: a cached drawing of the data, a pointer layer
 * and an error text, with a loader in the middle. A mouse move or press is mapped to the nearest
 * point, whose slot and series are stored on the controller; setSensorValue then fills in the
 * selected values, and its change of revision repaints the pointer layer. A button release or a
 * leave clears the selection, the active slot and the shared marker position. The layers read
 * their data from the controller by reference and follow it through property notifiers, so the
 * controller must outlive them. The static layer and the error text let mouse events through,
 * which the error text needs because it lies above the pointer layer.
 */
#include "specific_mark_chart_of_sensors/presentation/custom_chart2.h"

#include "charts/data/range_model.h"
#include "common/models/indicator.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/translations/translations.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_page_controller.h"
#include "specific_mark_chart_of_sensors/presentation/line_chart_painters.h"

#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcChartDynamic, "SpecificMarkChart.CustomChartDynamic", QtInfoMsg)

namespace {

constexpr double plotLeft = IndicatorChartFrame::left;

TextStyle pointStyle(const MeasurementPlotPoint &point)
{
    return KitText::style(SpecificMarkChartPageController::isErrorStatus(point.status) ? IndicatorChartColors::error
                                                                                     : KitColors::black,
                          10, 300);
}

void paintBox(QPainter &painter, const QRectF &box)
{
    painter.setPen(QPen(KitColors::border, 1));
    painter.setBrush(KitColors::whiteInactive);
    // A pen one unit wide is centred on its path, so the half-unit inset keeps the border inside
    // the box and on whole pixels.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

bool screenIsSmall(const QWidget *widget)
{
    // The shorter side of the window decides, not of this widget: 1280x590 is small, 600x900 is
    // not.
    const QSize size = widget->window() ? widget->window()->size() : widget->size();
    return std::min(size.width(), size.height()) < 600;
}

} // namespace

// Shared by all instances, so a pointer leaving one chart clears the position for the others too.
std::optional<double> CustomChartDynamic::indicatorX;

// --- static layer ---

IndicatorChartStaticLayer::IndicatorChartStaticLayer(SpecificMarkChartPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A QPropertyNotifier unregisters when it is destroyed, so the handles live in members as long
    // as the layer.
    _values = controller.chartValueList.addNotifier([this] { invalidate(); });
    _series = controller.groupedData.addNotifier([this] { invalidate(); });
    _plotItem = controller.plotItem.addNotifier([this] { invalidate(); });
}

void IndicatorChartStaticLayer::invalidate()
{
    // Only marks the cache. The drawing waits for the next paint event, so several property
    // changes in a row cost one redraw.
    _dirty = true;
    update();
}

void IndicatorChartStaticLayer::resizeEvent(QResizeEvent *)
{
    invalidate();
}

void IndicatorChartStaticLayer::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // The cache is held in device pixels: 400x300 at a ratio of 2 gives 800x600. Comparing sizes
    // also catches a change of pixel ratio, which comes with no change of data.
    if (_dirty || _cache.size() != size() * ratio) {
        _cache = QPixmap(size() * ratio);
        // With the ratio set on the pixmap, the painter below works in the widget's logical
        // coordinates.
        _cache.setDevicePixelRatio(ratio);
        _cache.fill(Qt::transparent);
        QPainter cachePainter(&_cache);
        // Only the window's height counts here, unlike in screenIsSmall.
        const bool small = window() && window()->height() < 550;
        LineChartPainterStatic(_controller, QSizeF(size()), small).paint(cachePainter);
        _dirty = false;
        // Counts the redraws of the cache, not the paint events; a paint served from the cache
        // leaves it alone.
        ++_paintCount;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, _cache);
}

// --- pointer layer ---

CustomChartDynamic::CustomChartDynamic(SpecificMarkChartPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would
    // select nothing.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // Follows the revision rather than isValueSelected, which stays true while the pointer goes
    // from slot to slot and so would not ask for a repaint.
    _selection = controller.revision.addNotifier([this] { update(); });
    _values = controller.chartValueList.addNotifier([this] { update(); });
}

bool CustomChartDynamic::isCompactMobileLayout() const
{
    return screenIsSmall(this);
}

void CustomChartDynamic::updateActiveIndex(QPointF position, QSizeF size)
{
    // The choice has two steps: x becomes a target slot on the grid, then the point nearest to
    // that slot is sought through all visible series. The y coordinate plays no part.
    const PointSeries &grouped = _controller.visibleGroupedData();
    if (grouped.isEmpty()) {
        qCDebug(lcChartDynamic) << "Hover skipped: groupedData is empty";
        return;
    }
    // 76 is the share of the width outside the plot. The lower limit of 1 keeps the division below
    // valid in a very narrow widget.
    const double plotWidth = std::max(size.width() - 76, 1.0);
    const double adjustedX = std::clamp(position.x(), plotLeft, plotLeft + plotWidth);
    // At least one slot, because slotCount is a divisor further down.
    const int slotCount = std::clamp(int(std::round(_controller.maxValueHorizontal)), 1, 1000000);
    // With a plot 600 wide and 24 slots, a pointer 160 right of the plot's left edge gives 160 /
    // 600 * 24 = 6.4, so slot 6.
    const int target = std::clamp(int(std::round((adjustedX - plotLeft) / plotWidth * slotCount)), 0, slotCount);

    const MeasurementPlotPoint *best = nullptr;
    int bestSeries = 0;
    int bestDistance = 0;
    for (const auto &[id, series] : grouped) {
        for (const MeasurementPlotPoint &point : series) {
            const int distance = std::abs(_controller.getPointIndex(point) - target);
            const bool closer = !best || distance < bestDistance;
            // At equal distance an error replaces a normal value; otherwise the point found first
            // stays, so the order of the series decides. The time is not compared here, unlike in
            // updateSensorValuesAtIndex.
            const bool errorTie = best && distance == bestDistance
                && SpecificMarkChartPageController::isErrorStatus(point.status)
                && !SpecificMarkChartPageController::isErrorStatus(best->status);
            if (closer || errorTie) {
                best = &point;
                bestSeries = id;
                bestDistance = distance;
            }
        }
    }
    if (!best) {
        qCDebug(lcChartDynamic).noquote() << "Hover skipped: targetIndex=" + QString::number(target) + " nearestPoint=null";
        return;
    }
    // From here on the slot of the found point counts, not the target under the pointer, so the
    // marker jumps between slots that hold data.
    const int closest = _controller.getPointIndex(*best);
    // Set before the manual check below, so the active series can change even when the slot is
    // then left as it was.
    _controller.activeSensorId = bestSeries;
    qCDebug(lcChartDynamic).noquote()
        << QStringLiteral("Hover update: localX=%1, adjustedX=%2, targetIndex=%3, closestIndex=%4, activeSensorId=%5, "
                          "pointTime=%6, pointValue=%7, status=%8")
               .arg(position.x(), 0, 'f', 2)
               .arg(adjustedX, 0, 'f', 2)
               .arg(target)
               .arg(closest)
               .arg(bestSeries)
               .arg(best->measuredAt.toIsoString())
               .arg(best->value)
               .arg(best->status.value_or(QString()));
    // In manual mode two slots that snap to the same entry count as one. With entries at 4 and 10,
    // going from slot 5 to slot 6 changes nothing, since both snap to 4, and the marker stays put.
    if (_controller.isManual && _controller.activeIndex
        && _controller.findNearestManualIndex(*_controller.activeIndex) == _controller.findNearestManualIndex(closest)) {
        qCDebug(lcChartDynamic).noquote() << QStringLiteral("Hover ignored: manual nearest index unchanged current=%1 next=%2")
                                                 .arg(*_controller.activeIndex)
                                                 .arg(closest);
        return;
    }
    _controller.activeIndex = closest;
    // The marker is put on the slot: slot 6 of 24 in a plot 600 wide lies 150 right of plotLeft.
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow.
    indicatorX = std::clamp(plotLeft + closest * plotWidth / slotCount, plotLeft, std::max(size.width() - plotLeft, plotLeft));
    qCDebug(lcChartDynamic).noquote() << QStringLiteral("Hover committed: activeIndex=%1, activeSensorId=%2, indicatorX=%3, "
                                                        "point=%4:%5@%6, isManual=%7")
                                             .arg(closest)
                                             .arg(bestSeries)
                                             .arg(*indicatorX, 0, 'f', 2)
                                             .arg(bestSeries)
                                             .arg(best->value)
                                             .arg(best->measuredAt.toIsoString())
                                             .arg(_controller.isManual);
    update();
}

void CustomChartDynamic::pointerAt(QPointF position)
{
    // Must come first, since the next line passes on the slot and series it stores. If it finds no
    // point and no slot was active, setSensorValue gets an empty slot and returns at once.
    updateActiveIndex(position, QSizeF(size()));
    _controller.setSensorValue(_controller.activeSensorId, _controller.activeIndex);
    update();
}

void CustomChartDynamic::pointerLeft()
{
    // Notifies while activeIndex is still set. In this layer that only schedules a repaint, which
    // runs after both resets below. activeSensorId is kept; the bubble still goes, because
    // showsBubble needs activeIndex too.
    _controller.closeSelectedValue();
    _controller.activeIndex.reset();
    indicatorX.reset();
    update();
}

void CustomChartDynamic::mouseMoveEvent(QMouseEvent *event)
{
    pointerAt(event->position());
}

void CustomChartDynamic::mousePressEvent(QMouseEvent *event)
{
    // Lets a tap select without a move before it. The base handler is not called, so the event
    // stays accepted and the matching release comes to this widget.
    pointerAt(event->position());
}

// The end of a drag, by a released button or a lifted finger (Qt hands a touch that no
// widget takes to the mouse handlers), ends the selection as leaving does.
void CustomChartDynamic::mouseReleaseEvent(QMouseEvent *)
{
    pointerLeft();
}

void CustomChartDynamic::leaveEvent(QEvent *)
{
    pointerLeft();
}

QString CustomChartDynamic::shortMonthLabel(int month)
{
    static const char *const keys[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    // Keeps the month within the array of twelve keys; anything else gives an empty label.
    if (month < 1 || month > 12)
        return {};
    QString text = translate(QString::fromLatin1(keys[month - 1]));
    // The dot is added only if the translation has none: "Jan" becomes "Jan.", and "Jan." stays.
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

QString CustomChartDynamic::selectedTimeLabel() const
{
    const DateTime selected = _controller.selectedTime.value();
    const QString range = _controller.selectedRange.value();
    if (range == RangeKeys::hours12) {
        const QList<MeasurementPlotPoint> &values = _controller.visibleChartValueList();
        const MeasurementPlotPoint *latest = nullptr;
        for (const MeasurementPlotPoint &point : values) {
            if (!latest || !(point.measuredAt < latest->measuredAt))
                latest = &point;
        }
        // The division drops the remainder, so 2 minutes 59 seconds count as 2 and still pass the
        // test below, while 3 full minutes do not. Only the time of the latest point can read as
        // now; an older point shows its clock time however recent it is.
        const qint64 minutes = GrowingAreaTimeConverter::now().microsecondsSince(selected) / DateTime::microsecondsPerMinute;
        if (latest && latest->measuredAt == selected && std::abs(minutes) <= 2)
            return translate(QStringLiteral("right_now"));
        return selected.format(QStringLiteral("HH:mm"));
    }
    // Ranges other than the 12-hour one get the day and month before the time, for example "5 Mar.
    // 14:30" when the month translates to "Mar".
    return QString::number(selected.day()) + u' ' + shortMonthLabel(selected.month()) + u' '
        + selected.format(QStringLiteral("HH:mm"));
}

bool CustomChartDynamic::showsBubble() const
{
    // The bubble is for a chart with one selected sensor, the case in which
    // updateSensorValuesAtIndex writes no values. A true result also promises that the active
    // series exists and has a point exactly on the active slot; paintEvent dereferences both
    // without a further test.
    if (_controller.isManual || !_controller.selectedSensor || !_controller.activeIndex || !_controller.activeSensorId
        || !indicatorX)
        return false;
    const QList<MeasurementPlotPoint> *series = _controller.seriesPoints(*_controller.activeSensorId);
    return series && std::any_of(series->cbegin(), series->cend(), [this](const MeasurementPlotPoint &p) {
               return _controller.getPointIndex(p) == *_controller.activeIndex;
           });
}

QString CustomChartDynamic::bubbleText() const
{
    const QList<MeasurementPlotPoint> *series =
        _controller.activeSensorId ? _controller.seriesPoints(*_controller.activeSensorId) : nullptr;
    if (!series || !_controller.activeIndex)
        return {};
    for (const MeasurementPlotPoint &point : *series) {
        if (_controller.getPointIndex(point) == *_controller.activeIndex)
            return SensorValueFormatter::formatNum(_controller.mark, point.value) + IndicatorHelper::getSymbol(_controller.mark);
    }
    return {};
}

QRectF CustomChartDynamic::bubbleRect() const
{
    const TextStyle style = KitText::style(KitColors::black, 10, 300);
    // The 18 is the padding of 9 on each side that paintEvent takes off again. A text 40 wide
    // needs 58 and gets the minimum of 70; one 60 wide gets 78.
    const double w = std::max(KitText::width(style, bubbleText()) + 18, 70.0);
    const double x = indicatorX.value_or(0);
    // Centred on the marker, then kept 30 from the left edge and 20 from the right. In a widget
    // 400 wide with a box of 70, a marker at 380 lies past 345, so the box starts at 310; a marker
    // at 20 gives -15, so it starts at 30.
    double left = x - w / 2;
    if (left < 30)
        left = 30;
    else if (x > width() - w / 2 - 20)
        left = width() - w - 20;
    return QRectF(left, 10, w, KitText::lineHeight(style) + 8);
}

void CustomChartDynamic::paintEvent(QPaintEvent *)
{
    // Without visible values no overlay is drawn, even if a slot is still active.
    if (_controller.visibleChartValueList().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool compact = isCompactMobileLayout();
    LineChartPainterDynamic(_controller, QSizeF(size()), !compact).paint(painter);
    if (showsBubble()) {
        const QRectF box = bubbleRect();
        paintBox(painter, box);
        const QList<MeasurementPlotPoint> *series = _controller.seriesPoints(*_controller.activeSensorId);
        TextStyle style = KitText::style(KitColors::black, 10, 300);
        // Takes the first point on the active slot, as bubbleText does, so the colour and the
        // number belong to the same point.
        for (const MeasurementPlotPoint &point : *series) {
            if (_controller.getPointIndex(point) == *_controller.activeIndex) {
                style = pointStyle(point);
                break;
            }
        }
        KitText::drawLine(painter, box.adjusted(9, 4, -9, -4), style, bubbleText());
    }
    // A compact chart draws only the stage banner, and only on a transition; the selected time is
    // drawn just in the larger layout.
    if (compact) {
        if (_controller.activeIndex && _controller.isValueSelected.value() && _controller.isStageTransitionSelected.value())
            paintBanner(painter);
    } else if (_controller.activeIndex && indicatorX && _controller.isValueSelected.value()) {
        paintTimeMarker(painter);
    }
}

void CustomChartDynamic::paintTimeMarker(QPainter &painter) const
{
    const TextStyle style = KitText::style(KitColors::black, 12, 300, 1.2);
    QString text = selectedTimeLabel();
    double textWidth = KitText::width(style, text);
    if (_controller.isStageTransitionSelected.value()) {
        const QString stage = translate(QStringLiteral("new_stage")) + u'\n' + _controller.selectedStageLabel.value();
        // Measured with wrapping at 220; the height of 1000 is only room for the lines.
        const QRectF bounds = QFontMetricsF(style.font()).boundingRect(QRectF(0, 0, 220, 1000), Qt::TextWordWrap, stage);
        // The box is as wide as the wider of time and stage text, with the stage's share capped at
        // 220, because a long unbroken word can measure wider than the wrap limit.
        textWidth = std::max(textWidth, std::min(bounds.width(), 220.0));
        text = stage + u'\n' + text;
    }
    const double w = textWidth + 18;
    // The height is measured from the joined text, so it covers wrapped lines too. The extra unit
    // of width leaves room for a line that only just fits.
    const QRectF laid = QFontMetricsF(style.font()).boundingRect(QRectF(0, 0, textWidth + 1, 1000), Qt::TextWordWrap, text);
    const double h = laid.height() + 8;
    // Centred on the marker and kept 30 from both edges. In a widget 400 wide, a box of 118 with
    // the marker at 390 would start at 331 and is moved to 252.
    double left = *indicatorX - w / 2;
    if (left < 30)
        left = 30;
    else if (left > width() - w - 30)
        left = width() - w - 30;
    const QRectF box(left, height() - 28 - h, w, h);
    paintBox(painter, box);
    painter.setPen(KitColors::black);
    painter.setFont(style.font());
    painter.drawText(box.adjusted(9, 4, -9, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
}

void CustomChartDynamic::paintBanner(QPainter &painter) const
{
    const TextStyle style = KitText::style(KitColors::black, 10, 300);
    const QString text = translate(QStringLiteral("new_stage")) + u'\n' + _controller.selectedStageLabel.value();
    // Leaves 12 free on each side, and stays at zero rather than going negative in a widget
    // narrower than 24.
    const double w = std::max(width() - 24.0, 0.0);
    const QRectF box((width() - w) / 2, 8, w, 2 * KitText::lineHeight(style) + 8);
    paintBox(painter, box);
    painter.setPen(KitColors::black);
    painter.setFont(style.font());
    painter.drawText(box.adjusted(9, 4, -9, -4), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
}

// --- error text ---

ChartErrorText::ChartErrorText(SpecificMarkChartPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _loading = controller.isChartLoading.addNotifier([this] { update(); });
    _error = controller.hasLoadError.addNotifier([this] { update(); });
    _empty = controller.isChartEmpty.addNotifier([this] { update(); });
}

QString ChartErrorText::titleText() const
{
    // Nothing is shown while loading, so an earlier error or empty reply does not stand behind the
    // loader.
    if (_controller.isChartLoading.value() || !(_controller.hasLoadError.value() || _controller.isChartEmpty.value()))
        return {};
    // The empty title on a small screen is also what makes paintEvent choose its form with the
    // body text alone.
    return screenIsSmall(this) ? QString() : translate(QStringLiteral("chart_data_error_title"));
}

QString ChartErrorText::bodyText() const
{
    if (_controller.isChartLoading.value() || !(_controller.hasLoadError.value() || _controller.isChartEmpty.value()))
        return {};
    // A load error goes before an empty reply when both are set.
    return translate(_controller.hasLoadError.value() ? QStringLiteral("chart_server_error_body")
                                                      : QStringLiteral("chart_data_error_body"));
}

void ChartErrorText::paintEvent(QPaintEvent *)
{
    const QString body = bodyText();
    if (body.isEmpty())
        return;
    QPainter painter(this);
    const QString title = titleText();
    if (title.isEmpty()) {
        const TextStyle style = KitText::style(KitColors::black, 14, 300);
        painter.setFont(style.font());
        painter.setPen(style.color);
        painter.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignCenter | Qt::TextWordWrap, body);
        return;
    }
    const TextStyle titleStyle =
        KitText::style(_controller.hasLoadError.value() ? IndicatorChartColors::error : KitColors::black, 24, 400, 1.2);
    const TextStyle bodyStyle = KitText::style(QColor(0xFF323232u), 18, 300);
    const double titleHeight = KitText::lineHeight(titleStyle);
    // Room for two body lines is reserved whatever the text's length, and the whole block is then
    // centred. With line heights of 30 and 20 in a height of 400, the top is (400 - 30 - 10 - 40)
    // / 2 = 160.
    const double bodyHeight = 2 * KitText::lineHeight(bodyStyle);
    const double top = (height() - titleHeight - 10 - bodyHeight) / 2;
    KitText::drawLine(painter, QRectF(16, top, width() - 32, titleHeight), titleStyle, title);
    painter.setFont(bodyStyle.font());
    painter.setPen(bodyStyle.color);
    painter.drawText(QRectF(16, top + titleHeight + 10, width() - 32, bodyHeight), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     body);
}

// --- the stack ---

CustomChart2::CustomChart2(SpecificMarkChartPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _static(new IndicatorChartStaticLayer(controller, this))
    , _dynamic(new CustomChartDynamic(controller, this))
    , _loader(new CupertinoLoader(6, this))
    , _error(new ChartErrorText(controller, this))
{
    // Child widgets created later lie above earlier ones. The members are built in the order the
    // class declares them, so that order is also the stacking order.
    setObjectName(QStringLiteral("customChart2"));
    // The notifier below reports changes only, so the state at construction is applied by hand.
    _loader->setVisible(controller.isChartLoading.value());
    _loading = controller.isChartLoading.addNotifier([this] { _loader->setVisible(_controller.isChartLoading.value()); });
}

bool CustomChart2::isLoaderShown() const
{
    // isVisibleTo also answers true while the chart itself is not on screen yet, where isVisible
    // would say false.
    return _loader->isVisibleTo(this);
}

void CustomChart2::resizeEvent(QResizeEvent *)
{
    // No layout manages the children; they share one rectangle and therefore one coordinate
    // system.
    _static->setGeometry(rect());
    _dynamic->setGeometry(rect());
    _error->setGeometry(rect());
    placeLoader();
}

void CustomChart2::placeLoader()
{
    const QSize hint = _loader->sizeHint();
    // The loader keeps its preferred size, so it covers only the centre. It is placed again on
    // each resize.
    _loader->setGeometry(QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint));
}
