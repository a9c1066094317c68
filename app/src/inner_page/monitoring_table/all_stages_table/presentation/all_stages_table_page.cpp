#include "inner_page/monitoring_table/all_stages_table/presentation/all_stages_table_page.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/scrollbars/horizontal_viewport_scrollbar.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_stage_row.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr double stagesDayWidth = AllStagesTableController::dayColumnWidth;
constexpr double stagesRowHeight = AllStagesTableController::rowHeight;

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
    setMouseTracking(true);
    for (const StageTableSectionRow &row : controller.rows())
        _bars.append(StageBarGeometry::layout(controller.getSegmentsForSection(row.section), _days, _today, stagesDayWidth));
    if (_horizontal) {
        _horizontal->setValue(0);
        connect(_horizontal, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    }
}

double StagesTable::leftWidth() const
{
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
    return std::max(0.0, std::min(_controller.rows().size() * stagesRowHeight, height() - bodyTop()));
}

double StagesTable::maxVerticalOffset() const
{
    return std::max(0.0, _controller.rows().size() * stagesRowHeight - bodyHeight());
}

void StagesTable::setVerticalOffset(double offset)
{
    const double clamped = std::clamp(offset, 0.0, maxVerticalOffset());
    if (clamped == _yOffset)
        return;
    _yOffset = clamped;
    update();
}

void StagesTable::scrollToTodayOnce()
{
    if (!_horizontal)
        return;
    _horizontal->setRange(0, int(std::ceil(std::max(0.0, gridWidth() - visibleDayWidth()))));
    _horizontal->setPageStep(int(visibleDayWidth()));
    if (const auto offset = _scrollToToday.next(u"stagesTable"_qs, _days, _today, visibleDayWidth(),
                                                _horizontal->maximum()))
        _horizontal->setValue(int(std::lround(*offset)));
}

QRectF StagesTable::promptRect(int row) const
{
    const auto prompt = StageBarGeometry::initialStagePrompt(_days, _today, stagesDayWidth);
    if (!prompt)
        return {};
    return prompt->translated(leftWidth() - horizontalOffset(), bodyTop() + row * stagesRowHeight - _yOffset);
}

std::optional<StagesTable::Hit> StagesTable::hitAt(QPointF point) const
{
    if (point.x() < leftWidth() || point.y() < bodyTop() || point.y() >= bodyTop() + bodyHeight())
        return std::nullopt;
    const int row = int(std::floor((point.y() - bodyTop() + _yOffset) / stagesRowHeight));
    if (row < 0 || row >= _controller.rows().size())
        return std::nullopt;
    const QPointF inRow(point.x() - leftWidth() + horizontalOffset(), point.y() - bodyTop() + _yOffset - row * stagesRowHeight);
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
    for (int i = 0; i < bars.size(); ++i) {
        if (bars[i].hasBar() && bars[i].hitArea.contains(inRow))
            return Hit{.row = row, .bar = i};
    }
    return std::nullopt;
}

void StagesTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double left = leftWidth();
    const double xOffset = horizontalOffset();
    const double right = std::min<double>(width(), left + gridWidth() - xOffset);
    const double tableHeight = bodyTop() + bodyHeight();
    const QList<StageTableSectionRow> &rows = _controller.rows();

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(KitColors::border);
    painter.setBrush(KitColors::white);
    painter.drawRoundedRect(QRectF(0.5, 0.5, std::max(left, right) - 1, tableHeight - 1), 12, 12);
    painter.setRenderHint(QPainter::Antialiasing, false);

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
        if (r + 1 < rows.size() || maxVerticalOffset() > 0.5)
            painter.drawLine(QPointF(0, top + stagesRowHeight), QPointF(std::max(left, right), top + stagesRowHeight));
    }
    painter.restore();
    painter.setPen(KitColors::border);
    painter.drawLine(QPointF(left, 0), QPointF(left, tableHeight));
}

void StagesTable::wheelEvent(QWheelEvent *event)
{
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
    event->accept();
}

void StagesTable::mousePressEvent(QMouseEvent *event)
{
    const std::optional<Hit> hit = hitAt(event->position());
    if (!hit)
        return;
    const StageTableSectionRow row = _controller.rows()[hit->row];
    if (hit->isSelectStage) {
        _controller.openStageSelectionPage(row.section);
        return;
    }
    launch(_controller.showStageDialog(row, _bars[hit->row][hit->bar].segment), u"all-stages stage dialog"_qs);
}

void StagesTable::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<Hit> hit = hitAt(event->position());
    setCursor(hit ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (hit && !hit->isSelectStage)
        QToolTip::showText(event->globalPosition().toPoint() + QPoint(12, 12),
                           MonitoringStageRow::hoverText(_bars[hit->row][hit->bar].segment.label), this);
    else
        QToolTip::hideText();
}

void StagesTable::resizeEvent(QResizeEvent *)
{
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
    auto *bar = new QHBoxLayout;
    const int padding = int(ScreenPadding::getInnerPageScreenPadding(this));
    bar->setContentsMargins(padding, 8, padding, 0);
    auto *back = new WhiteButton({.onPressed = std::move(onBack), .label = translate(u"back"_qs)}, this);
    back->setObjectName(u"allStagesBack"_qs);
    bar->addWidget(back);
    bar->addStretch(1);
    column->addLayout(bar);
    _viewport = new QWidget(this);
    column->addWidget(_viewport, 1);
    _horizontal = new QScrollBar(Qt::Horizontal, _viewport);
    _horizontal->hide();
    HorizontalViewportScrollbar::Options options;
    options.height = 8;
    options.arrowWidth = 12;
    options.color = KitColors::border;
    options.step = monitoring_geometry::scrollbarStep;
    _scrollbar = new HorizontalViewportScrollbar(_horizontal, options, _viewport);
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
    if (_table)
        _table->deleteLater();
    _table = new StagesTable(_controller, _horizontal, _viewport);
    _table->setObjectName(u"stagesTable-"_qs + QString::number(_builtVersion));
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
    if (viewport.needsHorizontalScroll)
        viewport = MonitoringTableViewportLayout::resolve(_viewport->width(), padding, _controller.leftColumnWidth(),
                                                          _table->gridWidth() + padding);
    const int scrollbarSpace = viewport.needsHorizontalScroll ? 16 : 0;
    const double tableHeight = std::min<double>(_viewport->height() - scrollbarSpace,
                                                2 * StagesTable::headerRowHeight
                                                    + _controller.rows().size() * AllStagesTableController::rowHeight);
    _table->setGeometry(int(viewport.leftPadding), 0, int(viewport.width), int(std::max(0.0, tableHeight)));
    _scrollbar->setWidths(viewport.visibleRightWidth, viewport.rightContentWidth);
    _scrollbar->setGeometry(int(viewport.leftPadding + _controller.leftColumnWidth()), int(tableHeight + 8),
                            int(viewport.visibleRightWidth), 8);
    _scrollbar->setVisible(viewport.needsHorizontalScroll);
    _table->scrollToTodayOnce();
}

void AllStagesTablePage::resizeEvent(QResizeEvent *)
{
    placeTable();
}
