/*
 * Shows the stage bars of all sections as a painted, scrollable grid and lays out the page around
 * it. A change of the controller's version queues rebuildTable, which replaces the StagesTable;
 * the new table lays out its bars once, and placeTable then sizes it together with the scrollbar.
 * All tables share the page's one QScrollBar, whose value is the horizontal offset, while each
 * table keeps its own vertical offset. Painting subtracts both offsets and hitAt adds them back,
 * so a change to the geometry must be made in both. Presses go from hitAt to the controller, which
 * opens the stage dialog or the selection page.
 */
#include "inner_page/monitoring_table/all_stages_table/presentation/all_stages_table_page.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/scrollbars/horizontal_viewport_scrollbar.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/clamped_text.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "platform/controllers/controller_registry.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_stage_row.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_scrollbar.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Taken from the controller so that the painted columns and rows, the hit test and the height
// computed in placeTable agree.
constexpr double stagesDayWidth = AllStagesTableController::dayColumnWidth;
constexpr double stagesRowHeight = AllStagesTableController::rowHeight;

// The day must be valid: QDate counts Monday as 1 to Sunday as 7, so Wednesday (3) reads index 2,
// while an invalid date gives 0 and would read index -1.
QString weekdayKey(const QDate &day)
{
    static const QStringList keys{u"monday"_qs,   u"tuesday"_qs,  u"wednesday"_qs, u"thursday"_qs,
                                  u"friday"_qs,   u"saturday"_qs, u"sunday"_qs};
    return keys[day.dayOfWeek() - 1];
}

} // namespace

// --- the grid ---

StagesTable::StagesTable(AllStagesTableController &controller, QScrollBar *horizontal, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _horizontal(horizontal)
    , _days(controller.days())
    , _today(controller.today())
{
    // Without tracking, move events come only while a button is held, and the hover hint and the
    // hand cursor would not appear.
    setMouseTracking(true);
    // One entry per controller row in the same order, since painting and hit testing use one index
    // for both lists. The segments are looked up by section, so the sector rows of one section get
    // the same bars.
    for (const StageTableSectionRow &row : controller.rows())
        _bars.append(StageBarGeometry::layout(controller.getSegmentsForSection(row.section), _days, _today, stagesDayWidth));
    // The bar outlives the table and may still hold the offset of the previous one, so it goes
    // back to the start before scrollToTodayOnce picks a position.
    if (_horizontal) {
        _horizontal->setValue(0);
        connect(_horizontal, &QScrollBar::valueChanged, this, [this] {
            // The bar under a resting pointer is another one now.
            _hint.hide();
            update();
        });
    }
}

double StagesTable::leftWidth() const
{
    // A widget narrower than the name column gives the whole width to the names, which leaves
    // visibleDayWidth at 0 rather than negative.
    return std::clamp(_controller.leftColumnWidth(), 0.0, double(width()));
}

double StagesTable::gridWidth() const
{
    return _days.size() * stagesDayWidth;
}

double StagesTable::visibleDayWidth() const
{
    return std::max(0.0, width() - leftWidth());
}

double StagesTable::horizontalOffset() const
{
    return _horizontal ? _horizontal->value() : 0;
}

double StagesTable::bodyHeight() const
{
    // The visible part of the rows, not their full height. With 5 rows (200 px) in a table 240 px
    // high, 160 px remain under the 80 px of headers, so this gives 160 and maxVerticalOffset
    // gives 40.
    return std::max(0.0, std::min(_controller.rows().size() * stagesRowHeight, height() - bodyTop()));
}

double StagesTable::maxVerticalOffset() const
{
    return std::max(0.0, _controller.rows().size() * stagesRowHeight - bodyHeight());
}

void StagesTable::setVerticalOffset(double offset)
{
    // Offsets outside the range are clamped here, so callers such as the wheel handler can pass
    // any value. An unchanged offset returns early and keeps the hint and the painted picture.
    const double clamped = std::clamp(offset, 0.0, maxVerticalOffset());
    if (clamped == _yOffset)
        return;
    _yOffset = clamped;
    _hint.hide();
    update();
}

void StagesTable::scrollToTodayOnce()
{
    if (!_horizontal)
        return;
    // The range has to be set before the offset is asked for, because maximum() is passed on as
    // the limit and setValue clamps to it. For 30 days (2400 px) with 800 px visible the range
    // ends at 1600; rounding up keeps the last fraction of a pixel reachable.
    _horizontal->setRange(0, int(std::ceil(std::max(0.0, gridWidth() - visibleDayWidth()))));
    _horizontal->setPageStep(int(visibleDayWidth()));
    if (const auto offset = _scrollToToday.next(u"stagesTable"_qs, _days, _today, visibleDayWidth(),
                                                _horizontal->maximum()))
        _horizontal->setValue(int(std::lround(*offset)));
}

QRectF StagesTable::promptRect(int row) const
{
    // The prompt is computed relative to its row and then moved into widget coordinates with both
    // scroll offsets applied. Without a prompt the empty rectangle contains no point, so hitAt
    // misses it and paintEvent skips it.
    const auto prompt = StageBarGeometry::initialStagePrompt(_days, _today, stagesDayWidth);
    if (!prompt)
        return {};
    return prompt->translated(leftWidth() - horizontalOffset(), bodyTop() + row * stagesRowHeight - _yOffset);
}

std::optional<StagesTable::Hit> StagesTable::hitAt(QPointF point) const
{
    // The headers, the name column and the space below the rows hit nothing. This also rejects the
    // parts of rows scrolled under the headers, which the painter clips away.
    if (point.x() < leftWidth() || point.y() < bodyTop() || point.y() >= bodyTop() + bodyHeight())
        return std::nullopt;
    // At y = 130 with a vertical offset of 20, (130 - 80 + 20) / 40 = 1.75 gives row 1, and the
    // point lies 70 - 40 = 30 px below that row's top.
    const int row = int(std::floor((point.y() - bodyTop() + _yOffset) / stagesRowHeight));
    if (row < 0 || row >= _controller.rows().size())
        return std::nullopt;
    const QPointF inRow(point.x() - leftWidth() + horizontalOffset(), point.y() - bodyTop() + _yOffset - row * stagesRowHeight);
    // A section at its initial stage paints the prompt in place of bars, so its bars must not be
    // hit either. The prompt is tested with the widget point, the bars with the point relative to
    // the row.
    if (AllStagesTableController::isAtInitialStage(_controller.rows()[row].section)) {
        if (promptRect(row).contains(point))
            return Hit{.row = row, .bar = -1, .isSelectStage = true};
        return std::nullopt;
    }
    const QList<StageBarGeometry> &bars = _bars[row];
    // The overdue buttons lie above the bars.
    for (int i = 0; i < bars.size(); ++i) {
        if (bars[i].overdueButton && bars[i].overdueButton->contains(inRow))
            return Hit{.row = row, .bar = i};
    }
    if (const auto bar = StageBarGeometry::barAt(bars, inRow))
        return Hit{.row = row, .bar = *bar};
    return std::nullopt;
}

void StagesTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double left = leftWidth();
    const double xOffset = horizontalOffset();
    // Where the days end before the widget does, the frame and the lines end with the last day: a
    // 400 px name column and 3 days give 640, even in a wider widget.
    const double right = std::min<double>(width(), left + gridWidth() - xOffset);
    const double tableHeight = bodyTop() + bodyHeight();
    const QList<StageTableSectionRow> &rows = _controller.rows();

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(KitColors::border);
    painter.setBrush(KitColors::white);
    // The half-pixel inset centres the one-pixel outline on whole pixels, so its straight edges
    // stay sharp under antialiasing.
    painter.drawRoundedRect(QRectF(0.5, 0.5, std::max(left, right) - 1, tableHeight - 1), 12, 12);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Only the days in view are drawn. At offset 200 with 400 px visible these are days 2 to 8:
    // day 2 is partly cut off, and day 8 starts just beyond the edge, where the clip removes it.
    const int firstDay = std::max(0, int(std::floor(xOffset / stagesDayWidth)));
    const int lastDay = std::min(int(_days.size()) - 1, int(std::ceil((xOffset + visibleDayWidth()) / stagesDayWidth)));

    // Headers: dates, then weekdays.
    painter.save();
    painter.setClipRect(QRectF(left, 0, width() - left, tableHeight));
    for (int d = firstDay; d <= lastDay; ++d) {
        const double x = left + d * stagesDayWidth - xOffset;
        const bool today = _days[d] == _today;
        KitText::drawLine(painter, QRectF(x, 0, stagesDayWidth, headerRowHeight),
                          KitText::style(today ? KitColors::purple : KitColors::secondaryText, 14, 300),
                          _days[d].toString(u"dd.MM"_qs));
        KitText::drawLine(painter, QRectF(x, headerRowHeight, stagesDayWidth, headerRowHeight),
                          KitText::style(today ? KitColors::purple : KitColors::black, 14, 300),
                          translate(weekdayKey(_days[d])));
        painter.setPen(KitColors::border);
        if (d + 1 < _days.size())
            painter.drawLine(QPointF(x + stagesDayWidth, 0), QPointF(x + stagesDayWidth, tableHeight));
    }
    painter.restore();
    painter.fillRect(QRectF(1, headerRowHeight, std::max(left, right) - 2, 1), KitColors::border);
    painter.fillRect(QRectF(1, bodyTop() - 3, std::max(left, right) - 2, 3), KitColors::border);

    // Rows: the name, then the bars over the days.
    painter.save();
    painter.setClipRect(QRectF(0, bodyTop(), width(), bodyHeight()));
    const int firstRow = std::max(0, int(std::floor(_yOffset / stagesRowHeight)));
    const int lastRow = std::min(int(rows.size()) - 1, int(std::ceil((_yOffset + bodyHeight()) / stagesRowHeight)));
    for (int r = firstRow; r <= lastRow; ++r) {
        const double top = bodyTop() + r * stagesRowHeight - _yOffset;
        KitText::drawLine(painter, QRectF(12, top, left - 24, stagesRowHeight), KitText::style(KitColors::black, 14, 300),
                          rows[r].displayName, Qt::AlignVCenter | Qt::AlignLeft);
        painter.save();
        // setClipRect replaces the current clip instead of narrowing it, so the body's vertical
        // bounds are repeated here; without them, bars of a half-scrolled row would paint over the
        // headers. The restore below brings back the wider clip, which the row line needs to cross
        // the name column.
        painter.setClipRect(QRectF(left, bodyTop(), width() - left, bodyHeight()));
        const QPointF origin(left - xOffset, top);
        if (AllStagesTableController::isAtInitialStage(rows[r].section)) {
            if (const QRectF prompt = promptRect(r); !prompt.isEmpty())
                MonitoringStageRow::paintInitialStagePrompt(painter, prompt);
        } else {
            MonitoringStageRow::paintBars(painter, _bars[r], origin);
            // The overdue days and their buttons lie above everything else of the row.
            MonitoringStageRow::paintOverdue(painter, _bars[r], origin, stagesDayWidth);
        }
        painter.restore();
        painter.setPen(KitColors::border);
        // The last row gets no line when all rows fit, because the frame already closes the table
        // there.
        if (r + 1 < rows.size() || maxVerticalOffset() > 0.5)
            painter.drawLine(QPointF(0, top + stagesRowHeight), QPointF(std::max(left, right), top + stagesRowHeight));
    }
    painter.restore();
    painter.setPen(KitColors::border);
    painter.drawLine(QPointF(left, 0), QPointF(left, tableHeight));
}

void StagesTable::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch reports 120, which moves the grid by 60 px. One event can carry both
    // axes, and Shift turns the vertical one into horizontal scrolling.
    const QPoint delta = event->angleDelta();
    if (delta.x() != 0 && _horizontal)
        _horizontal->setValue(_horizontal->value() - delta.x() / 2);
    if (delta.y() != 0) {
        if (event->modifiers() & Qt::ShiftModifier) {
            if (_horizontal)
                _horizontal->setValue(_horizontal->value() - delta.y() / 2);
        } else {
            setVerticalOffset(_yOffset - delta.y() / 2.0);
        }
    }
    // Accepted even at the end of the range, so the wheel does not go on to scroll a parent
    // widget.
    event->accept();
}

void StagesTable::mousePressEvent(QMouseEvent *event)
{
    _hint.hide(); // the press opens a dialog or a page over the hint
    if (const std::optional<Hit> hit = hitAt(event->position()))
        press(*hit);
}

void StagesTable::press(const Hit &hit)
{
    if (hit.row < 0 || hit.row >= _controller.rows().size())
        return;
    // A copy, so the row stays valid if the controller replaces its rows during the call.
    const StageTableSectionRow row = _controller.rows()[hit.row];
    // Tested before the bar index, because a prompt hit carries bar -1 and would be dropped by the
    // range check below.
    if (hit.isSelectStage) {
        _controller.openStageSelectionPage(row.section);
        return;
    }
    if (hit.bar < 0 || hit.bar >= _bars[hit.row].size())
        return;
    launch(_controller.showStageDialog(row, _bars[hit.row][hit.bar].segment), u"all-stages stage dialog"_qs);
}

void StagesTable::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<Hit> hit = hitAt(event->position());
    setCursor(hit ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (hit && !hit->isSelectStage)
        _hint.showAtPointer(*this, event->position().toPoint(),
                            MonitoringStageRow::hoverText(_bars[hit->row][hit->bar].segment.label));
    else
        _hint.hide();
}

void StagesTable::leaveEvent(QEvent *)
{
    _hint.hide();
}

void StagesTable::hideEvent(QHideEvent *)
{
    _hint.hide(); // another tab or page took the place: no leave comes
}

void StagesTable::resizeEvent(QResizeEvent *)
{
    // Applies the same offset again to clamp it to the new height: a table that grows until all
    // rows fit returns to 0 instead of leaving a gap under the last row.
    setVerticalOffset(_yOffset);
    scrollToTodayOnce();
}

// --- the page ---

AllStagesTablePage::AllStagesTablePage(AllStagesTableController &controller, std::function<void()> onBack,
                                       QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    setObjectName(u"allStagesTablePage"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The app bar: the way back and the title, with the growing-area picker beside them
    // where the window has room, else below them.
    _appBar = new QGridLayout;
    _titleRow = new QWidget(this);
    auto *titleRow = new QHBoxLayout(_titleRow);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(24);
    auto *back = new AppBackButton(std::move(onBack), std::nullopt, _titleRow);
    back->setObjectName(u"allStagesBack"_qs);
    titleRow->addWidget(back);
    // The picker needs the growing area's controller; where none is registered, _picker stays null
    // and placeAppBar lays out the title alone.
    if (ControllerRegistry &registry = ControllerRegistry::instance(); registry.isRegistered<InnerGrowingAreaPageController>())
        _picker = new GrowingAreaPicker(*registry.find<InnerGrowingAreaPageController>(), 150, 34, QMargins(12, 0, 12, 0),
                                        this);
    column->addLayout(_appBar);
    placeAppBar();
    _viewport = new QWidget(this);
    column->addWidget(_viewport, 1);
    _horizontal = new QScrollBar(Qt::Horizontal, _viewport);
    _scrollbar = monitoringTableScrollbar(_horizontal, _viewport);
    // The rebuild waits for the event loop, so the table is not replaced in the middle of the
    // controller's change or of one of its own event handlers. Several version changes before that
    // turn end in one rebuild, since the later calls find the version already built. With the page
    // as context, the timer does not fire once the page is gone.
    _versionWatcher = controller.version.addNotifier([this] {
        QTimer::singleShot(0, this, [this] { rebuildTable(); });
    });
    rebuildTable();
}

void AllStagesTablePage::rebuildTable()
{
    // A rebuild of the controller starts a fresh grid, scroll positions included.
    if (_builtVersion == _controller.version.value() && _table)
        return;
    _builtVersion = _controller.version.value();
    // deleteLater lets handlers of the old table that are still running finish. Until then both
    // tables are children of the viewport, with the new one on top.
    if (_table)
        _table->deleteLater();
    _table = new StagesTable(_controller, _horizontal, _viewport);
    _table->setObjectName(u"stagesTable-"_qs + QString::number(_builtVersion));
    // A child created under an already visible parent stays hidden until it is shown.
    _table->show();
    placeTable();
}

void AllStagesTablePage::placeTable()
{
    if (!_table)
        return;
    const double padding = ScreenPadding::getInnerPageScreenPadding(this);
    auto viewport = MonitoringTableViewportLayout::resolve(_viewport->width(), padding, _controller.leftColumnWidth(),
                                                          _table->gridWidth());
    // Once scrolling is needed, the layout is resolved again with the screen padding added to the
    // content width.
    if (viewport.needsHorizontalScroll)
        viewport = MonitoringTableViewportLayout::resolve(_viewport->width(), padding, _controller.leftColumnWidth(),
                                                          _table->gridWidth() + padding);
    // The 16 px hold the 8 px gap and the 8 px scrollbar set below. In a viewport 500 px high with
    // 20 rows the table gets min(484, 880) = 484, and the bar takes 492 to 500.
    const int scrollbarSpace = viewport.needsHorizontalScroll ? 16 : 0;
    const double tableHeight = std::min<double>(_viewport->height() - scrollbarSpace,
                                                2 * StagesTable::headerRowHeight
                                                    + _controller.rows().size() * AllStagesTableController::rowHeight);
    _table->setGeometry(int(viewport.leftPadding), 0, int(viewport.width), int(std::max(0.0, tableHeight)));
    _scrollbar->setWidths(viewport.visibleRightWidth, viewport.rightContentWidth);
    _scrollbar->setGeometry(int(viewport.leftPadding + _controller.leftColumnWidth()), int(tableHeight + 8),
                            int(viewport.visibleRightWidth), 8);
    _scrollbar->setVisible(viewport.needsHorizontalScroll);
    // Called directly too, because setGeometry sends a resize event only when the size changes.
    _table->scrollToTodayOnce();
}

bool AllStagesTablePage::hasPickerBesideTitle(QSizeF window)
{
    // The limits differ in kind: a 768 x 501 window has the picker beside the title, a 768 x 500
    // one below it.
    return window.width() >= 768 && window.height() > 500;
}

void AllStagesTablePage::placeAppBar()
{
    const QSizeF window = this->window()->size();
    const bool beside = hasPickerBesideTitle(window);
    const int padding = int(ScreenPadding::getInnerPageScreenPadding(this)); // as the table's
    _appBar->setContentsMargins(padding, padding, padding, 0);
    const bool large = MonitoringResponsiveLayout::isLarge(window);
    // This runs on every resize, so the title is rebuilt only when the window crosses the size
    // limit. Deleting the old label also takes it out of the row's layout.
    if (!_title || large != _titleLarge) {
        // The title is one line cut with an ellipsis, smaller in a small window.
        delete _title;
        _titleLarge = large;
        _title = new ClampedText(translate(u"all_stages_visualization"_qs),
                                 KitText::style(KitColors::black, large ? 24 : 18, 400), 1,
                                 Qt::AlignLeft | Qt::AlignVCenter, _titleRow);
        static_cast<QHBoxLayout *>(_titleRow->layout())->addWidget(_title, 1, Qt::AlignVCenter);
    }
    // _pickerBeside starts as true, so the first call needs _appBarPlaced to get past this check
    // in a wide window.
    if (_appBarPlaced && beside == _pickerBeside)
        return;
    _appBarPlaced = true;
    _pickerBeside = beside;
    // Both widgets leave the grid before they are added at their new cells; removeWidget neither
    // hides nor deletes them.
    _appBar->removeWidget(_titleRow);
    if (_picker)
        _appBar->removeWidget(_picker);
    _appBar->addWidget(_titleRow, 0, 0);
    // The title column takes the spare width, which keeps a picker beside it at the right edge.
    _appBar->setColumnStretch(0, 1);
    if (!_picker)
        return;
    if (beside) {
        _appBar->setHorizontalSpacing(24);
        _appBar->setVerticalSpacing(0);
        _appBar->addWidget(_picker, 0, 1, Qt::AlignVCenter);
    } else {
        _appBar->setVerticalSpacing(16);
        _appBar->addWidget(_picker, 1, 0, Qt::AlignLeft);
    }
}

void AllStagesTablePage::resizeEvent(QResizeEvent *)
{
    placeAppBar();
    placeTable();
}
