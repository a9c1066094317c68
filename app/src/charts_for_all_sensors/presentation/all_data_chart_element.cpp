/*
 * Shows one indicator's small chart as a cached drawing with a pointer layer on top.
 * AllDataChartElement::render reads the indicator's state from the controller, decides between
 * chart, message and loader, and passes the chart's input to the static layer. The pointer layer
 * turns a pointer position into a value, writes the selection to the controller, then reads it
 * back to place the time marker. Both layers draw from the controller's state for the indicator,
 * so pointer moves need no new render of the static drawing.
 */
#include "charts_for_all_sensors/presentation/all_data_chart_element.h"

#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/translations/translations.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Indexed by month number minus one, so the calendar order must stay.
const char *const monthKeys[] = {"jan_m", "feb_m", "mar_m", "apr_m", "may_m", "jun_m",
                                 "jul_m", "aug_m", "sep_m", "oct_m", "nov_m", "dec_m"};

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// --- the static layer ---

LightChartStaticLayer::LightChartStaticLayer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LightChartStaticLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// While a render is pending, newer input simply replaces the waiting one. Otherwise shouldRepaint
// compares it with the stored input, and an equal picture costs no new render.
void LightChartStaticLayer::setInput(const LightChartInput &input)
{
    if (!_dirty && !LightChartPainterStatic(input).shouldRepaint(LightChartPainterStatic(_input)))
        return;
    _input = input;
    _dirty = true;
    update();
}

void LightChartStaticLayer::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // The cache is measured in device pixels: 200 by 100 at a ratio of 1.5 needs 300 by 150.
    // Moving to a screen with another ratio therefore changes the size and renders again, even
    // with the same input.
    const QSize pixels = (_input.size * ratio).toSize();
    if (_dirty || _cache.size() != pixels) {
        // At least one pixel each way, since a painter cannot open on an empty pixmap.
        _cache = QPixmap(pixels.expandedTo(QSize(1, 1)));
        // Set before the painter opens, so that the chart is drawn in logical coordinates. The
        // fill is needed because a new pixmap's content is undefined.
        _cache.setDevicePixelRatio(ratio);
        _cache.fill(Qt::transparent);
        QPainter layer(&_cache);
        LightChartPainterStatic(_input).paint(layer);
        _dirty = false;
        ++_renders;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, _cache);
}

// --- the pointer layer ---

CustomAllDataChartElementDynamic::CustomAllDataChartElementDynamic(ChartForAllSensorsPageController &controller,
                                                                   const QString &indicatorCode, bool isManual,
                                                                   bool isDesktopCard, QSize size, bool isWideScreen,
                                                                   QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
    , _code(indicatorCode)
    , _isManual(isManual)
    , _isDesktopCard(isDesktopCard)
    , _isWideScreen(isWideScreen)
    , _marker(new StyledLabel(QString(), KitText::style(KitColors::black, 12, 300, 1.2), this))
{
    setObjectName(QStringLiteral("CustomAllDataChartElementDynamic"));
    setFixedSize(size);
    // Without tracking, Qt sends moves only while a button is held, and hovering would select
    // nothing.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    _marker->setAlignment(Qt::AlignCenter);
    _marker->setStyleSheet(QStringLiteral("background:#F6F6F6; border:1px solid #DCDCDC; border-radius:8px;"
                                          "padding:1px 9px;"));
    // Pointer moves over the marker still reach this layer below it.
    _marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    _marker->hide();
}

// Collects the input afresh from the controller on each call. findMark makes no state, so for an
// unknown indicator the groups stay empty, on which pointAt returns.
LightChartInput CustomAllDataChartElementDynamic::currentInput() const
{
    LightChartInput input;
    const MarkState *state = _controller ? _controller->findMark(_code) : nullptr;
    if (state) {
        const MarkSeries series = state->series.value();
        input.values = series.values;
        input.groups = series.groups;
        input.transitionSeriesBySlot = series.transitionSeries;
        input.greenZones = series.greenZones;
    }
    input.indicatorCode = _code;
    input.rangeKey = _controller ? _controller->rangeKeyOf(_code) : QString();
    input.size = QSizeF(size());
    input.isManual = _isManual;
    input.isDesktopCard = _isDesktopCard;
    input.isWideScreen = _isWideScreen;
    return input;
}

// Snaps the pointer's x to a value and makes it the selection. When nothing can be picked, the
// earlier selection stays.
void CustomAllDataChartElementDynamic::pointAt(double x)
{
    if (!_controller)
        return;
    const LightChartInput input = currentInput();
    if (input.groups.isEmpty())
        return;
    const LightChartFrame frame = LightChartPainterStatic::frameOf(input);
    const std::optional<ChartValue> value =
        pickLightChartValue(input.groups, frame, x, _isManual, std::max(int(input.values.size()), 1));
    if (!value)
        return;
    _controller->setActiveSeriesId(_code, value->seriesId);
    _controller->setActiveSlotIndex(_code, value->slotIndex);
    _controller->updateHoveredSensorValues(_code, value->slotIndex);
    _controller->setValueSelectedForMark(_code, value->slotIndex, *value);
    _activeIndex = value->slotIndex;
    // The marker stands at the time of the value, not at the pointer, and its centre is kept
    // within the plot's left and right edges.
    _markerX = std::clamp(frame.x(value->measuredAt), frame.left, double(width()) - LightChartFrame::right);
    // Comes after the calls to the controller, because placeMarker reads the selected time and
    // stage back from its state.
    placeMarker();
    update();
}

// Clears both halves of the selection: the controller's and this layer's own. With no active
// index, placeMarker then hides the marker.
void CustomAllDataChartElementDynamic::clearSelection()
{
    if (_controller) {
        _controller->clearValueSelection(_code);
        _controller->resetSensorValues(_code);
        _controller->setActiveSlotIndex(_code, std::nullopt);
    }
    _activeIndex.reset();
    _markerX.reset();
    placeMarker();
    update();
}

void CustomAllDataChartElementDynamic::placeMarker()
{
    const MarkState *state = _controller ? _controller->findMark(_code) : nullptr;
    // The marker belongs to desktop cards and needs a selection both here and in the controller.
    if (!_isDesktopCard || !_activeIndex || !_markerX || !state || !state->isValueSelected.value()) {
        _marker->hide();
        return;
    }
    const QString time = buildSelectedTimeLabel(*_controller, _code);
    QString text = time;
    // At a stage transition the text has up to three lines: the "new stage" title, the stage's
    // name if there is one, and the time.
    if (state->isSelectedAtTransition.value()) {
        const QString label = state->selectedStageLabel.value();
        const QString title = label.isEmpty() ? translate(QStringLiteral("new_stage"))
                                              : translate(QStringLiteral("new_stage")) + u'\n' + label;
        text = title + u'\n' + time;
    }
    _marker->setText(text);
    // The size must fit the new text before the move, which uses it. At x 100 a marker 60 wide
    // starts at 70; in a chart 150 high, a marker 20 high gets y 96, which leaves 34 below it.
    _marker->adjustSize();
    _marker->move(int(*_markerX - _marker->width() / 2.0), height() - 34 - _marker->height());
    _marker->show();
    _marker->raise();
}

QString CustomAllDataChartElementDynamic::buildSelectedTimeLabel(const ChartForAllSensorsPageController &controller,
                                                                 const QString &code)
{
    const MarkState *state = controller.findMark(code);
    if (!state)
        return QString();
    const DateTime selected = state->selectedTime.value();
    const QList<ChartValue> values = state->series.value().values;
    if (!values.isEmpty()) {
        const ChartValue *latest = &values.front();
        for (const ChartValue &value : values) {
            if (!(value.measuredAt < latest->measuredAt))
                latest = &value;
        }
        // Whole minutes, with the rest cut off: 2 min 59 s counts as 2 and still reads as right
        // now, 3 min does not. The absolute value allows a reading slightly ahead of the clock. An
        // older reading keeps its time, however recent, because the selected one must also be the
        // latest.
        const qint64 minutes = GrowingAreaTimeConverter::now().microsecondsSince(selected) / DateTime::microsecondsPerMinute;
        if (latest->measuredAt == selected && std::abs(minutes) <= 2)
            return translate(QStringLiteral("right_now"));
    }
    const QString hm = twoDigits(selected.hour()) + u':' + twoDigits(selected.minute());
    // Ranges other than 12 hours put the day and month before the time, so 7:05 on day 5 of month
    // 3 becomes "5", the lower-case month name, a full stop and "07:05".
    if (controller.rangeKeyOf(code) == RangeKeys::hours12)
        return hm;
    const int month = selected.month();
    // A month outside 1 to 12 gives an empty name instead of an index outside the array.
    const QString name = month >= 1 && month <= 12 ? translate(QString::fromLatin1(monthKeys[month - 1])).toLower()
                                                   : QString();
    return QString::number(selected.day()) + u' ' + name + QStringLiteral(". ") + hm;
}

void CustomAllDataChartElementDynamic::paintEvent(QPaintEvent *)
{
    if (!_controller)
        return;
    QPainter painter(this);
    LightChartDynamic(currentInput(), _activeIndex, _controller->activeSeriesId(_code).value_or(0)).paint(painter);
}

void CustomAllDataChartElementDynamic::mouseMoveEvent(QMouseEvent *event)
{
    pointAt(event->position().x());
}

// A press selects at once, which a finger needs, as no hover comes before it.
void CustomAllDataChartElementDynamic::mousePressEvent(QMouseEvent *event)
{
    pointAt(event->position().x());
}

// Pointer up, a released button as much as a lifted finger, ends the selection; a mouse
// still over the chart selects again with its next move.
void CustomAllDataChartElementDynamic::mouseReleaseEvent(QMouseEvent *)
{
    clearSelection();
}

void CustomAllDataChartElementDynamic::leaveEvent(QEvent *)
{
    clearSelection();
}

// --- the element ---

bool AllDataChartElement::hasLargeLabels(const QWidget *context)
{
    // A known window wider than 550 and at least 550 high; a short one (a phone held
    // sideways, a low desktop window) keeps the small labels of a narrow one.
    return CustomSizeSelection::isMoreThen550(context) && !CustomSizeSelection::isLandscapePhone(context);
}

// The label size is decided here from the parent and kept for the element's life.
AllDataChartElement::AllDataChartElement(ChartForAllSensorsPageController &controller, const QString &indicatorCode,
                                         bool isWide, QSize size, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _code(indicatorCode)
    , _isWide(isWide)
    , _isWideScreen(hasLargeLabels(parent))
    , _chart(new LightChartStaticLayer(this))
    , _error(new StyledLabel(QString(), KitText::style(KitColors::black, 14, 300), this))
    , _loader(new CupertinoLoader(12, this))
{
    setObjectName(QStringLiteral("AllDataChartElement"));
    setFixedSize(size);
    _chart->setGeometry(rect());
    _error->setGeometry(rect().adjusted(20, 0, -20, 0));
    _error->setAlignment(Qt::AlignCenter);
    _error->setWordWrap(true);
    _error->setObjectName(QStringLiteral("chartErrorText"));
    const QSize loaderSize = _loader->sizeHint();
    _loader->setGeometry(QRect(QPoint((size.width() - loaderSize.width()) / 2, (size.height() - loaderSize.height()) / 2),
                               loaderSize));
    // Made last, because render uses the three children and the fixed size set above.
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

void AllDataChartElement::render()
{
    _controller.initMark(_code);
    const MarkState &state = _controller.mark(_code);
    const MarkSeries series = state.series.value();
    const bool markLoading = state.isLoading.value();
    const bool manual = _controller.isManualChart(_code);
    const bool failed = state.hasFailed.value();
    // A failure shows the message even over values from an earlier reply. The "no data" message
    // needs both requests to be idle and the list empty, and a manual chart is left out of it, so
    // that it stays visible without values.
    const bool showError = failed
        || (!_controller.isLoading.value() && !markLoading && series.values.isEmpty() && !manual);
    _error->setText(translate(failed ? QStringLiteral("chart_error_2") : QStringLiteral("chart_no_data_for_period")));
    LightChartInput input;
    input.values = series.values;
    input.groups = series.groups;
    input.transitionSeriesBySlot = series.transitionSeries;
    input.greenZones = series.greenZones;
    input.indicatorCode = _code;
    input.rangeKey = state.rangeKey.value();
    input.size = QSizeF(size());
    input.isManual = manual;
    input.isDesktopCard = _isWide;
    input.isWideScreen = _isWideScreen;
    _chart->setVisible(!showError);
    // During a new request after a failure, both chart and message are hidden and the loader
    // stands alone.
    _error->setVisible(showError && !markLoading);
    if (!showError)
        _chart->setInput(input);
    _loader->setVisible(markLoading);
    // The manual flag is fixed when the layer is made, so a change needs a new one. A changed
    // number of values also replaces it, which drops an active slot that may no longer fit the
    // list.
    if (!_pointer || _pointerValueCount != series.values.size() || _pointerManual != manual) {
        if (_pointer)
            _pointer->deleteLater();
        _pointer = new CustomAllDataChartElementDynamic(_controller, _code, manual, _isWide, size(), _isWideScreen, this);
        _pointer->move(0, 0);
        // A child added to a window already on screen stays hidden until it is shown explicitly.
        // With no series there is nothing to pick, and the layer stays hidden.
        _pointer->setVisible(!series.groups.isEmpty());
        _pointerValueCount = series.values.size();
        _pointerManual = manual;
    }
    // Keeps the layer above the chart, message and loader, so that it receives the pointer.
    _pointer->raise();
}
