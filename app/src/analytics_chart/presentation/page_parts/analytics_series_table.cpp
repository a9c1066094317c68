/*
 * Lists the chart's series in rows grouped by indicator and turns ticks, search text and group
 * drags into controller calls. Two effects drive it: _render() takes over the list, the visible
 * keys and the query and schedules _rebuildRows(), while _renderValues() only rewrites the value
 * column for the active time. _rebuildRows() compares what the rows would show with what was last
 * built, and either adjusts the boxes or builds new widgets. _groups and _groupWidgets are
 * refilled together, so one index means the same group in both. A drag runs from a handle through
 * eventFilter() to a queued _dropGroup().
 */
#include "analytics_chart/presentation/page_parts/analytics_series_table.h"

#include "analytics_chart/application/analytics_chart_page_controller.h"
#include "analytics_chart/presentation/analytics_value_format.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Left edges of the nine columns; the widths are 34, 34, 80, 64, 280, 120, 58, 58 and 72.
constexpr int tableColumnLeft[] = {0, 34, 68, 148, 212, 492, 612, 670, 728, 800};
constexpr int tableCellPadding = 8;

// The cell's rectangle without its side padding. The index runs from 0 to 8, as the right edge is
// read from the next entry and the final 800 closes the last column. Column 2 spans 68 to 148, so
// its cell starts at 76 and is 64 wide.
QRect tableColumn(int index, int height)
{
    return {tableColumnLeft[index] + tableCellPadding, 0, tableColumnLeft[index + 1] - tableColumnLeft[index] - 2 * tableCellPadding, height};
}

TextStyle tableHeaderStyle()
{
    return KitText::style(KitColors::secondaryText, 12, 400);
}

TextStyle tableRowStyle()
{
    return KitText::style(Qt::black, 12, 300);
}

// The handle that drags a whole group.
class DragHandle : public QWidget {
public:
    explicit DragHandle(QWidget *parent)
        : QWidget(parent)
    {
        setCursor(Qt::OpenHandCursor);
        setObjectName(QStringLiteral("analytics_group_handle"));
    }

protected:
    // In the 18 px wide handle cell the two dot columns are centred at x 14 and 8.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, KitColors::secondaryText);
        // Six dots, right-aligned in the cell.
        const double right = width() - 4;
        const double midY = height() / 2.0;
        for (int c = 0; c < 2; ++c)
            for (int r = -1; r <= 1; ++r)
                painter.drawEllipse(QPointF(right - c * 6, midY + r * 5), 1.5, 1.5);
    }
};

// The colour dot of a row, joined to the dots above and below of the same indicator.
class SeriesDot : public QWidget {
public:
    SeriesDot(QColor color, bool above, bool below, QWidget *parent)
        : QWidget(parent)
        , _color(color)
        , _above(above)
        , _below(below)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double mid = height() / 2.0;
        painter.setPen(QPen(KitColors::border, 1));
        // The lines stop 6 px from the middle, which is the dot's radius, and run to the row's
        // edge, where the neighbouring row's line takes over.
        if (_above)
            painter.drawLine(QPointF(6, 0), QPointF(6, mid - 6));
        if (_below)
            painter.drawLine(QPointF(6, mid + 6), QPointF(6, height()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(_color);
        painter.drawEllipse(QPointF(6, mid), 6, 6);
    }

private:
    QColor _color;
    bool _above;
    bool _below;
};

// The magnifier before the search field: black while the field has the focus.
class SearchIcon : public QWidget {
public:
    // The field is only borrowed and must outlive the icon's use of it; both are children of the
    // table header.
    SearchIcon(QLineEdit *field, QWidget *parent)
        : QWidget(parent)
        , _field(field)
    {
        setCursor(Qt::IBeamCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colour is read at paint time, so a focus change shows only after a repaint, which
        // the table's eventFilter() asks for.
        painter.setPen(QPen(_field->hasFocus() ? QColor(Qt::black) : KitColors::secondaryText, 1.4));
        painter.drawEllipse(QRectF(1.5, 1.5, 8.5, 8.5));
        painter.drawLine(QPointF(9, 9), QPointF(13, 13));
    }
    void mouseReleaseEvent(QMouseEvent *) override { _field->setFocus(Qt::MouseFocusReason); }

private:
    QLineEdit *_field;
};

// The separator under the last row of a group that is not the last group.
class RowSeparator : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The line takes the row's own bottom pixel, so separators add nothing to the table's
        // height.
        painter.fillRect(QRect(0, height() - 1, width(), 1), KitColors::border);
    }
};

} // namespace

AnalyticsTableCell::AnalyticsTableCell(QString text, TextStyle style, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent)
    , _text(std::move(text))
    , _style(std::move(style))
    , _alignment(alignment)
{
}

void AnalyticsTableCell::setText(const QString &text)
{
    // _renderValues() passes over all rows each time the active time changes, so an unchanged text
    // must not cost a repaint.
    if (text == _text)
        return;
    _text = text;
    update();
}

void AnalyticsTableCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitText::drawLine(painter, rect(), _style, _text, _alignment | Qt::AlignVCenter);
}

AnalyticsSeriesTable::AnalyticsSeriesTable(AnalyticsChartPageController &controller, QWidget *parent)
    : QScrollArea(parent)
    , _controller(controller)
    , _deferredRows(this, [this] { _rebuildRows(); })
{
    setObjectName(QStringLiteral("analytics_series_table"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps its own fixed width and height instead of being stretched or squeezed to
    // the viewport.
    setWidgetResizable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    _content = new QWidget;
    _content->setFixedWidth(tableWidth);
    auto *layout = new QVBoxLayout(_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(_content);
    header->setFixedSize(tableWidth, headerHeight);
    _headerBox = new CustomCheckBoxGray(false, [this](bool checked) { _controller.toggleAllFiltered(checked); }, header);
    const QRect boxCell = tableColumn(1, headerHeight);
    // Centres an 18 px square in the cell: the column's cell is centred at x 50, so the box starts
    // at 41.
    _headerBox->move(boxCell.center().x() - 9, (headerHeight - 18) / 2);
    new AnalyticsTableCell(translate(QStringLiteral("analytics_value_abbr")), tableHeaderStyle(), Qt::AlignRight, header);
    const auto place = [header](int index, const QString &key, Qt::Alignment alignment) {
        auto *cell = new AnalyticsTableCell(translate(key), tableHeaderStyle(), alignment, header);
        cell->setGeometry(tableColumn(index, headerHeight));
    };
    // The value heading is found as the header's first AnalyticsTableCell child. Creating another
    // such cell before it would move that one here instead.
    header->findChildren<AnalyticsTableCell *>().first()->setGeometry(tableColumn(2, headerHeight));
    place(3, QStringLiteral("analytics_unit_abbr"), Qt::AlignLeft);
    place(5, QStringLiteral("analytics_group_header"), Qt::AlignLeft);
    place(6, QStringLiteral("analytics_min_abbr"), Qt::AlignRight);
    place(7, QStringLiteral("analytics_max_abbr"), Qt::AlignRight);
    place(8, QStringLiteral("average"), Qt::AlignRight);

    _search = new QLineEdit(header);
    _search->setObjectName(QStringLiteral("analytics_series_search"));
    _search->setFrame(false);
    _search->setPlaceholderText(translate(QStringLiteral("indicators")));
    _search->setFont(KitText::style(Qt::black, 12, 300).font());
    _search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    _search->setText(_controller.searchQuery.value());
    const QRect searchCell = tableColumn(4, headerHeight);
    auto *icon = new SearchIcon(_search, header);
    icon->setGeometry(searchCell.left(), (headerHeight - 14) / 2, 14, 14);
    _search->setGeometry(searchCell.left() + 20, 4, searchCell.width() - 20, headerHeight - 8);
    // The filter sees the field's focus changes, on which the icon's colour depends.
    _search->installEventFilter(this);
    // textEdited is emitted for the user's typing but not for setText(), so the query that
    // _render() writes into the field does not come back to the controller.
    connect(_search, &QLineEdit::textEdited, this, [this](const QString &text) { _controller.setSearchQuery(text); });
    layout->addWidget(header);

    auto *divider = new QWidget(_content);
    divider->setFixedSize(tableWidth, 1);
    divider->setStyleSheet(QStringLiteral("background: #DCDCDC;"));
    layout->addWidget(divider);

    auto *groups = new QWidget(_content);
    _groupsLayout = new QVBoxLayout(groups);
    _groupsLayout->setContentsMargins(0, 0, 0, 0);
    _groupsLayout->setSpacing(0);
    layout->addWidget(groups);

    // The indicator is in no layout, so a drag can place it freely and raise it above the rows.
    _dropIndicator = new QWidget(_content);
    _dropIndicator->setStyleSheet(QStringLiteral("background: #6865FF;"));
    _dropIndicator->hide();

    setWidget(_content);
    // Both effects come after the widgets their callbacks write to. They are separate so that a
    // moving cursor refreshes the value texts without scheduling the rows.
    _effect = std::make_unique<Effect>(this, [this] { _render(); });
    _valuesEffect = std::make_unique<Effect>(this, [this] { _renderValues(); });
}

AnalyticsSeriesTable::~AnalyticsSeriesTable()
{
    // The effects end first, while the members and widgets their callbacks use still exist.
    _valuesEffect.reset();
    _effect.reset();
}

// Groups stand in the order in which their indicators first appear, and rows keep their order
// within a group. Series A1, B1, A2 give A with A1 and A2, then B with B1.
QList<AnalyticsSeriesTable::Group> AnalyticsSeriesTable::groupRows(const QList<AnalyticsChartSeries> &series)
{
    QList<Group> groups;
    for (const AnalyticsChartSeries &s : series) {
        auto found = std::find_if(groups.begin(), groups.end(), [&](const Group &g) { return g.indicator == s.indicator; });
        if (found == groups.end())
            groups.append({s.indicator, {s}});
        else
            found->series.append(s);
    }
    return groups;
}

double AnalyticsSeriesTable::valueForRow(const AnalyticsChartSeries &series, bool visible,
                                         const std::optional<DateTime> &activeTime)
{
    // A hidden row, or any row while no time is active, shows the last value. The test for empty
    // points also guarantees that the loop below finds a point, so best is not null at the end.
    if (!visible || !activeTime || series.points.isEmpty())
        return series.lastValue;
    const AnalyticsChartPoint *best = nullptr;
    qint64 bestDistance = 0;
    for (const AnalyticsChartPoint &p : series.points) {
        const qint64 d = std::abs(p.time.millisecondsSinceEpoch() - activeTime->millisecondsSinceEpoch());
        // The strict comparison keeps the earlier entry on a tie: with points at 0 and 10 ms and
        // an active time of 5 ms, the first one wins.
        if (!best || d < bestDistance) {
            best = &p;
            bestDistance = d;
        }
    }
    return best->value;
}

// The list and the visible keys are stored in members, because _rebuildRows() runs later and works
// from these copies.
void AnalyticsSeriesTable::_render()
{
    _listed = _controller.orderedFilteredSeries();
    _visible = _controller.visibleSeriesKeys.value();
    const QString query = _controller.searchQuery.value();
    (void)_controller.selectionVersion.value();
    // A text that already matches is left alone, since setting it would move the cursor away from
    // where the user is typing.
    if (_search->text() != query) {
        _search->setText(query);
        _search->setCursorPosition(int(query.size()));
    }
    _headerBox->setValue(_controller.allFilteredSelected());
    // The rows are built after the render, so that it watches only the values above.
    _deferredRows.schedule();
}

// Collects what a built row displays apart from its current value and tick. A new last value alone
// therefore leaves the looks equal and the widgets in place. A further field shown in a row has to
// be added here too, or its changes would not reach rows already built.
QList<AnalyticsSeriesTable::RowLook> AnalyticsSeriesTable::rowLooks(const QList<AnalyticsChartSeries> &series)
{
    QList<RowLook> looks;
    looks.reserve(series.size());
    for (const AnalyticsChartSeries &s : series)
        looks.append({s.key, s.indicator, s.title, s.unit, s.color.rgba(), s.minValue, s.maxValue, s.averageValue});
    return looks;
}

void AnalyticsSeriesTable::_rebuildRows()
{
    const QList<AnalyticsChartSeries> &listed = _listed;
    const QSet<QString> &visible = _visible;

    // A tick, or a change that leaves every row showing what it shows, is set on the rows in
    // place: the box just ticked stays with its focus and its animation.
    const QList<RowLook> looks = rowLooks(listed);
    // _builtLooks is empty until the first build, so that pass goes on to create the rows even for
    // an empty list.
    if (_builtLooks && *_builtLooks == looks) {
        for (const Row &row : std::as_const(_rows)) {
            const bool on = visible.contains(row.key);
            if (row.box->value() != on)
                row.box->setValue(on);
        }
        _renderValues();
        return;
    }
    _builtLooks = looks;

    // _rows and _groupWidgets hold plain pointers to the widgets cleared here, so they are emptied
    // in the same pass.
    KitLayout::clear(_groupsLayout);
    _groupWidgets.clear();
    _rows.clear();
    _groups = groupRows(listed);
    for (qsizetype g = 0; g < _groups.size(); ++g) {
        const Group &group = _groups[g];
        const bool lastGroup = g == _groups.size() - 1;
        auto *groupWidget = new QWidget;
        groupWidget->setFixedSize(tableWidth, int(group.series.size()) * rowHeight);
        for (qsizetype i = 0; i < group.series.size(); ++i) {
            const AnalyticsChartSeries &s = group.series[i];
            const bool lastRow = i == group.series.size() - 1;
            QWidget *row = lastRow && !lastGroup ? new RowSeparator(groupWidget) : new QWidget(groupWidget);
            row->setGeometry(0, int(i) * rowHeight, tableWidth, rowHeight);
            if (i == 0) {
                auto *handle = new DragHandle(row);
                handle->setGeometry(tableColumn(0, rowHeight));
                // The property marks the widget as a handle for eventFilter() and tells it which
                // group is dragged. It stays correct because a changed order of rows changes the
                // looks and so leads to new handles.
                handle->setProperty("groupIndex", int(g));
                handle->installEventFilter(this);
            }
            // The callback keeps its own copy of the key, as s refers into _groups, which the next
            // rebuild replaces.
            const QString key = s.key;
            auto *box = new CustomCheckBoxGray(visible.contains(key),
                                               [this, key](bool checked) { _controller.toggleSeriesVisibility(key, checked); },
                                               row);
            const QRect boxCell = tableColumn(1, rowHeight);
            box->move(boxCell.center().x() - 9, (rowHeight - 18) / 2);
            const QRect valueCell = tableColumn(2, rowHeight);
            // In a group of three, the first dot is joined downwards, the second both ways and the
            // third upwards; a single row has no lines.
            auto *dot = new SeriesDot(s.color, i > 0, !lastRow, row);
            dot->setGeometry(valueCell.left(), 0, 12, rowHeight);
            // The cell starts empty and is filled by _renderValues() at the end of the rebuild.
            auto *value = new AnalyticsTableCell(QString(), tableRowStyle(), Qt::AlignRight, row);
            // The 18 px leave room for the 12 px dot and a gap of 6, so 46 of the cell's 64 px
            // remain for the number.
            value->setGeometry(valueCell.adjusted(18, 0, 0, 0));
            (new AnalyticsTableCell(s.unit, tableRowStyle(), Qt::AlignLeft, row))->setGeometry(tableColumn(3, rowHeight));
            (new AnalyticsTableCell(s.title, tableRowStyle(), Qt::AlignLeft, row))->setGeometry(tableColumn(4, rowHeight));
            (new AnalyticsTableCell(QStringLiteral("-"), tableRowStyle(), Qt::AlignLeft, row))->setGeometry(tableColumn(5, rowHeight));
            (new AnalyticsTableCell(formatAnalyticsValue(s.minValue), tableRowStyle(), Qt::AlignRight, row))
                ->setGeometry(tableColumn(6, rowHeight));
            (new AnalyticsTableCell(formatAnalyticsValue(s.maxValue), tableRowStyle(), Qt::AlignRight, row))
                ->setGeometry(tableColumn(7, rowHeight));
            (new AnalyticsTableCell(formatAnalyticsValue(s.averageValue), tableRowStyle(), Qt::AlignRight, row))
                ->setGeometry(tableColumn(8, rowHeight));
            _rows.append({key, row, box, value});
        }
        _groupsLayout->addWidget(groupWidget);
        _groupWidgets.append(groupWidget);
    }
    int rows = 0;
    for (const Group &g : std::as_const(_groups))
        rows += int(g.series.size());
    // The extra 1 is the divider under the header. The table takes its full height, as its own
    // vertical scrollbar is switched off.
    const int height = headerHeight + 1 + rows * rowHeight;
    _content->setFixedHeight(height);
    // Applies the layout now instead of at a later layout event, since the drag code and
    // handleRectOf() read the groups' positions.
    _content->layout()->activate();
    setFixedHeight(height);
    QScrollArea::updateGeometry();
    // The values follow the cursor through their own effect; the new rows get theirs now
    // (outside any render, so nothing here watches the cursor).
    _renderValues();
}

void AnalyticsSeriesTable::_renderValues()
{
    // The observables are read ahead of the loop, so the effect depends on them even while there
    // are no rows.
    const std::optional<DateTime> active = _controller.activeTime.value();
    (void)_controller.activeTimeVersion.value();
    const QSet<QString> visible = _controller.visibleSeriesKeys.value();
    // The current series are used rather than _listed, so a row that was not rebuilt still gets
    // the latest value.
    const QList<AnalyticsChartSeries> all = _controller.series.value();
    for (const Row &row : std::as_const(_rows)) {
        const auto s = std::find_if(all.cbegin(), all.cend(), [&](const AnalyticsChartSeries &x) { return x.key == row.key; });
        // A row whose series is no longer present keeps its text until the rows are rebuilt.
        if (s != all.cend())
            row.value->setText(formatAnalyticsValue(valueForRow(*s, visible.contains(row.key), active)));
    }
}

QStringList AnalyticsSeriesTable::listedKeys() const
{
    QStringList keys;
    for (const Row &row : _rows)
        keys.append(row.key);
    return keys;
}

QStringList AnalyticsSeriesTable::groupCodes() const
{
    QStringList codes;
    for (const Group &g : _groups)
        codes.append(g.indicator);
    return codes;
}

// The box belongs to the current rows, so the pointer must not be kept across a rebuild. An
// unlisted key gives null.
CustomCheckBoxGray *AnalyticsSeriesTable::checkBoxOf(const QString &key) const
{
    for (const Row &row : _rows) {
        if (row.key == key)
            return row.box;
    }
    return nullptr;
}

QString AnalyticsSeriesTable::valueTextOf(const QString &key) const
{
    for (const Row &row : _rows) {
        if (row.key == key)
            return row.value->text();
    }
    return {};
}

// The rectangle is in the content's coordinates and covers the handle in the group's first row. An
// indicator that is not listed gives a null rectangle.
QRect AnalyticsSeriesTable::handleRectOf(const QString &indicator) const
{
    for (qsizetype g = 0; g < _groups.size(); ++g) {
        if (_groups[g].indicator != indicator)
            continue;
        QWidget *groupWidget = _groupWidgets[g];
        const QPoint topLeft = groupWidget->mapTo(_content, QPoint(0, 0));
        return QRect(topLeft, tableColumn(0, rowHeight).size()).translated(tableColumn(0, rowHeight).left(), 0);
    }
    return {};
}

int AnalyticsSeriesTable::_groupIndexAt(double contentY) const
{
    // The boundary nearest the pointer, counted before the dragged group is removed.
    for (qsizetype g = 0; g < _groupWidgets.size(); ++g) {
        // The middle of each group decides. With groups at 40 to 100 and 100 to 160, a y of 60
        // gives 0, 80 gives 1 and 140 gives 2, which means after the last group.
        const QWidget *w = _groupWidgets[g];
        const double top = w->mapTo(_content, QPoint(0, 0)).y();
        if (contentY < top + w->height() / 2.0)
            return int(g);
    }
    return int(_groupWidgets.size());
}

void AnalyticsSeriesTable::_dropGroup(int oldIndex, double contentY)
{
    // The index still counts the dragged group, and it is passed to the controller in that form.
    const int newIndex = _groupIndexAt(contentY);
    QList<QStringList> keys;
    for (const Group &g : std::as_const(_groups)) {
        QStringList group;
        for (const AnalyticsChartSeries &s : g.series)
            group.append(s.key);
        keys.append(group);
    }
    // The boundaries just before and just after the group both leave it where it is: for group 2
    // these are 2 and 3.
    if (newIndex == oldIndex || newIndex == oldIndex + 1)
        return;
    _controller.reorderGroupedSeries(keys, oldIndex, newIndex);
}

bool AnalyticsSeriesTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _search && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        _search->parentWidget()->update();
        // The event is only observed; returning false lets the field handle its focus as usual.
        return false;
    }
    auto *handle = qobject_cast<QWidget *>(watched);
    // Validity is tested rather than the number, because a missing property would also convert to
    // 0, the index of the first group.
    if (!handle || !handle->property("groupIndex").isValid())
        return QScrollArea::eventFilter(watched, event);
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    // Events that are not mouse events, such as painting, go on to the handle.
    if (!mouse)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            _draggedGroup = handle->property("groupIndex").toInt();
            handle->setCursor(Qt::ClosedHandCursor);
        }
        return true;
    case QEvent::MouseMove:
        if (_draggedGroup) {
            // While the button is held, Qt keeps sending moves to the pressed handle even outside
            // its bounds, so the position is mapped to the content before groups are compared.
            const double y = handle->mapTo(_content, mouse->position().toPoint()).y();
            const int index = _groupIndexAt(y);
            // The index after the last group has no widget to take a top edge from, so the line
            // goes to the bottom of the content.
            const int top = index < _groupWidgets.size() ? _groupWidgets[index]->mapTo(_content, QPoint(0, 0)).y()
                                                         : _content->height() - 1;
            // The 2 px line straddles the boundary, one pixel on each side, and is kept from
            // starting above the content.
            _dropIndicator->setGeometry(0, std::max(0, top - 1), tableWidth, 2);
            _dropIndicator->show();
            _dropIndicator->raise();
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (_draggedGroup) {
            // Reads the index and ends the drag in one step, so later moves no longer show the
            // indicator.
            const int oldIndex = *std::exchange(_draggedGroup, std::nullopt);
            _dropIndicator->hide();
            handle->setCursor(Qt::OpenHandCursor);
            // The position is worked out now, while the handle exists. The drop itself is queued,
            // so that a rebuild it causes cannot remove the handle during its own event.
            const double y = handle->mapTo(_content, mouse->position().toPoint()).y();
            // The list is rebuilt by the new order; the handle goes with it.
            QMetaObject::invokeMethod(
                this, [this, oldIndex, y] { _dropGroup(oldIndex, y); }, Qt::QueuedConnection);
        }
        return true;
    default:
        return false;
    }
}
