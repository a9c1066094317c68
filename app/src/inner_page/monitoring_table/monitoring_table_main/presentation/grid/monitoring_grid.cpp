/*
 * Handles the pointer, scrolling, editing and photo bubble of a table with parameters down the
 * side and days across. Positions come from the entries built out of the controller's rows, the
 * list of days, the vertical offset kept here and the horizontal offset read from the scroll bar;
 * cellRect turns a cell into a box and cellAt turns a point back into a cell. Changes in the
 * controller's state queue refresh, which takes over the new rows, sets the scroll range and puts
 * the editor and bubble back in place. The open editor is remembered by parameter key and date, so
 * focusedCell looks its position up again whenever it is needed. Code that moves the cells has to
 * place the editor first and sync the bubble after it.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"

#include "common/utils/line_edit_formatting.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_formatters.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_photo_image.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid_looks.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid_text.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_stage_row.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace monitoring_geometry;

// --- the grid ---

MonitoringGrid::MonitoringGrid(MonitoringTableController &controller, QScrollBar *horizontal,
                               MonitoringResponsiveLayout layout, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _horizontal(horizontal)
    , _layout(layout)
    , _bubble(new MonitoringPhotoBubble(this))
{
    // Moves have to arrive with no button held, since hover, cursor and hints are all worked out
    // in mouseMoveEvent.
    setMouseTracking(true);
    // A press on the grid itself takes the focus before mousePressEvent runs, so an open editor
    // has already committed its text by then.
    setFocusPolicy(Qt::ClickFocus);
    _bubbleHide.setSingleShot(true);
    // The delay gives the pointer time to cross from the photo sign to the bubble; entering the
    // bubble stops the timer.
    _bubbleHide.setInterval(140);
    connect(&_bubbleHide, &QTimer::timeout, this, [this] {
        if (!_pointerOnCell && !_pointerOnBubble)
            showBubbleFor(std::nullopt);
        // Once a hovered cell's bubble is gone, the cell being edited may get its own bubble back.
        syncFocusedPhotoBubble();
    });
    connect(_bubble, &MonitoringPhotoBubble::hovered, this, [this](bool inside) {
        _pointerOnBubble = inside;
        if (inside)
            _bubbleHide.stop();
        else
            scheduleBubbleHide();
    });
    connect(&_controller, &MonitoringTableController::cellEditRefused, this, &MonitoringGrid::offerRefusedCell);
    connect(_bubble, &MonitoringPhotoBubble::pressed, this, [this] {
        if (!_bubbleCell)
            return;
        // Copied first, because showBubbleFor(std::nullopt) empties _bubbleCell and the dialog
        // still needs the cell.
        const Cell cell = *_bubbleCell;
        _pointerOnCell = _pointerOnBubble = false;
        showBubbleFor(std::nullopt);
        _controller.clearFocusedPhotoCell();
        emit openPhotoDialog(parameterKeyOf(cell.entry), _days.value(cell.day));
    });
    if (_horizontal)
        connect(_horizontal, &QScrollBar::valueChanged, this, [this] {
            // The editor is a child widget and does not scroll with the drawn cells, so it is
            // moved by hand. The bubble is hidden and then synced, which opens it again at the new
            // place if it belongs to the focused cell.
            placeEditor();
            showBubbleFor(std::nullopt);
            syncFocusedPhotoBubble();
            _hint.hide();
            update();
        });
    // Fills the entries at once, as the refresh asked for by the effect below runs only on a later
    // turn of the event loop.
    rebuild();
    // Values, focus and hover redraw; the rows and days rebuild the entries.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.viewVersion.value();
        (void)_controller.rows.value();
        (void)_controller.days.value();
        // Queued, so that refresh replaces _rows after the code that changed the values has
        // returned, and not under a method that still holds a pointer from rowOf. With this as
        // context, the call is dropped when the grid is destroyed first.
        QTimer::singleShot(0, this, [this] { refresh(); });
    });
}

MonitoringGrid::~MonitoringGrid() = default;

QString MonitoringGrid::weekdayKey(const QDate &day)
{
    static const QStringList keys{u"monday"_qs,   u"tuesday"_qs, u"wednesday"_qs, u"thursday"_qs,
                                  u"friday"_qs,   u"saturday"_qs, u"sunday"_qs};
    // dayOfWeek counts from 1 for Monday, so a Wednesday is 3 and takes index 2. An invalid date
    // gives 0, hence index -1, for which value() returns an empty string.
    return keys.value(day.dayOfWeek() - 1);
}

void MonitoringGrid::rebuild()
{
    ++_rebuilds;
    _rows = _controller.rows.value();
    _days = _controller.days.value();
    QList<RowInfo> infos;
    for (const MonitoringRow &row : _rows)
        infos.append({row.type == MonitoringRowType::categoryHeader, row.title});
    _entries = bodyEntries(infos);
    // Fewer rows lower the largest offset, so the old one may now point past the end. The entries
    // must be set before this, because maxVerticalOffset counts them.
    _yOffset = std::clamp(_yOffset, 0.0, maxVerticalOffset());
    pinnedTitle = monitoring_geometry::pinnedTitle(_entries, _yOffset);
}

void MonitoringGrid::refresh()
{
    _today = _controller.monitoringToday();
    if (_rows.size() != _controller.rows.value().size() || _days != _controller.days.value()) {
        rebuild();
    } else {
        // Same shape: titles and kinds may still follow the values.
        _rows = _controller.rows.value();
    }
    if (_horizontal) {
        // The range is what does not fit: 1300 of content in 1000 of view gives 0 to 300. Rounding
        // up keeps the last part of a pixel reachable.
        const int max = int(std::ceil(std::max(0.0, rightContentWidth() - visibleRightWidth())));
        _horizontal->setRange(0, max);
        _horizontal->setPageStep(int(visibleRightWidth()));
        _horizontal->setSingleStep(int(scrollbarStep));
    }
    // The cell being edited keeps its editor by its parameter and day.
    if (_editor) {
        // The lookup fails when the parameter or the day has left the table. The cell may also
        // have stopped being editable, for example when an automatic parameter no longer has a
        // manual value on that day.
        const auto cell = focusedCell();
        if (!cell || !isEditable(*cell)) {
            closeEditor();
        } else {
            // Text being typed survives this, since setCommittedText changes the shown text only
            // while the editor lacks the focus.
            _editor->setCommittedText(MonitoringEditableCell::editorText(
                _editor->kind(), _controller.getValue(_editorParameter, _editorDay)));
            placeEditor();
        }
    }
    syncFocusedPhotoBubble();
    update();
}

double MonitoringGrid::bodyTop() const
{
    // One more fixed strip lies between the header and the scrolling rows, and its height depends
    // on whether there are entries.
    return headerHeight + (_entries.isEmpty() ? emptyRowHeight : rowHeight);
}

double MonitoringGrid::bodyHeight() const
{
    return bodyViewportHeight(height(), int(_entries.size()));
}

double MonitoringGrid::rightLeft() const
{
    return _layout.leftColumnWidth;
}

double MonitoringGrid::maxVerticalOffset() const
{
    // With 30 entries of 40 in a body of 500 the offset ends at 700; when all rows fit it stays 0.
    return std::max(0.0, _entries.size() * rowHeight - bodyHeight());
}

void MonitoringGrid::setVerticalOffset(double offset)
{
    const double clamped = std::clamp(offset, 0.0, maxVerticalOffset());
    if (clamped != _yOffset)
        _hint.hide(); // the row under a resting pointer is another one now
    // The steps below also run when the offset has not changed, as resizeEvent passes the current
    // one only to have it clamped and everything placed again.
    _yOffset = clamped;
    pinnedTitle = monitoring_geometry::pinnedTitle(_entries, _yOffset);
    // Comes before the bubble is synced, because syncFocusedPhotoBubble shows a bubble only for an
    // editor that is visible at the new offset.
    placeEditor();
    showBubbleFor(std::nullopt);
    syncFocusedPhotoBubble();
    update();
}

double MonitoringGrid::horizontalOffset() const
{
    return _horizontal ? _horizontal->value() : 0;
}

double MonitoringGrid::rightContentWidth() const
{
    // The trailing space lies after the average column and only lengthens the scroll range; no
    // cell is found there.
    return _days.size() * dayColumnWidth + _layout.averageColumnWidth + _trailing;
}

void MonitoringGrid::setTrailingSpace(double space)
{
    _trailing = space;
    refresh();
}

double MonitoringGrid::visibleRightWidth() const
{
    return std::max(0.0, width() - rightLeft());
}

const MonitoringRow *MonitoringGrid::rowOf(int entry) const
{
    if (entry < 0 || entry >= _entries.size())
        return nullptr;
    const int index = _entries[entry].rowIndex;
    // The pointer leads into _rows and holds only until rebuild or refresh assigns that list
    // again. An entry whose rowIndex is outside the list gives null, which callers have to check.
    return index >= 0 && index < _rows.size() ? &_rows[index] : nullptr;
}

QString MonitoringGrid::parameterKeyOf(int entry) const
{
    const MonitoringRow *row = rowOf(entry);
    return row ? row->key : QString();
}

bool MonitoringGrid::isEditable(Cell cell) const
{
    const MonitoringRow *row = rowOf(cell.entry);
    if (!row || !row->indicator || cell.day < 0 || cell.day >= _days.size())
        return false;
    if (!monitoring_grid_looks::isEditableKind(row->indicator->kind))
        return false;
    // An automatic parameter can be typed into only on days with a manual value, so cells of one
    // row may differ.
    return !row->indicator->isAutomatic || _controller.isManualValue(row->key, _days[cell.day]);
}

std::optional<MonitoringGrid::Cell> MonitoringGrid::neighbour(Cell from, MonitoringEditableCell::Direction direction) const
{
    Cell next = from;
    // Steps over cells that cannot be edited until one can or the table ends. Going right from day
    // 3 with day 4 closed gives day 5; there is no wrap to the next row. Each step moves one index
    // towards an edge, so the loop ends.
    while (true) {
        switch (direction) {
        case MonitoringEditableCell::Direction::left:
            --next.day;
            break;
        case MonitoringEditableCell::Direction::right:
            ++next.day;
            break;
        case MonitoringEditableCell::Direction::up:
            --next.entry;
            break;
        case MonitoringEditableCell::Direction::down:
            ++next.entry;
            break;
        }
        if (next.day < 0 || next.day >= _days.size() || next.entry < 0 || next.entry >= _entries.size())
            return std::nullopt;
        if (isEditable(next))
            return next;
    }
}

QRectF MonitoringGrid::cellRect(Cell cell) const
{
    // In widget coordinates, with both scroll offsets taken off. With a left column of 200, days
    // 60 wide and a scroll of 30, day 2 starts at 200 + 120 - 30 = 290.
    return {rightLeft() + cell.day * dayColumnWidth - horizontalOffset(), bodyTop() + cell.entry * rowHeight - _yOffset,
            dayColumnWidth, rowHeight};
}

std::optional<MonitoringGrid::Cell> MonitoringGrid::cellAt(QPointF point) const
{
    // Cells scrolled under the header or the title column are still laid out there, so points
    // outside the visible body are turned away first.
    if (point.y() < bodyTop() || point.y() >= bodyTop() + bodyHeight() || point.x() < rightLeft())
        return std::nullopt;
    const int entry = int(std::floor((point.y() - bodyTop() + _yOffset) / rowHeight));
    // Undoes cellRect: with the left column at 200, days 60 wide and a scroll of 30, x = 290 gives
    // (290 - 200 + 30) / 60 = day 2. Points on the average column come out past the last day and
    // are refused below.
    const int day = int(std::floor((point.x() - rightLeft() + horizontalOffset()) / dayColumnWidth));
    if (entry < 0 || entry >= _entries.size() || day < 0 || day >= _days.size())
        return std::nullopt;
    return Cell{entry, day};
}

QString MonitoringGrid::cellText(Cell cell) const
{
    // The cell being edited answers with the text as typed so far, which the controller does not
    // have yet.
    if (_editor && focusedCell() == cell)
        return _editor->text();
    const MonitoringRow *row = rowOf(cell.entry);
    if (!row || !row->indicator || cell.day < 0 || cell.day >= _days.size())
        return {};
    return MonitoringEditableCell::displayText(row->indicator->kind, _controller.getValue(row->key, _days[cell.day]));
}

std::optional<MonitoringGrid::Cell> MonitoringGrid::focusedCell() const
{
    if (!_editor)
        return std::nullopt;
    // Gives -1 when the edited day is no longer among the days; no cell is then returned even if
    // the parameter is still there.
    const qsizetype day = _days.indexOf(_editorDay);
    for (int i = 0; i < _entries.size(); ++i)
        if (parameterKeyOf(i) == _editorParameter && day >= 0)
            return Cell{i, int(day)};
    return std::nullopt;
}

void MonitoringGrid::ensureVisible(Cell cell)
{
    // Scrolls by the least amount that shows the whole row. With rows of 40 and a body of 200,
    // entry 7 ends at 320, so the offset becomes 120 and the row sits at the bottom.
    const double top = cell.entry * rowHeight;
    if (top < _yOffset)
        setVerticalOffset(top);
    else if (top + rowHeight > _yOffset + bodyHeight())
        setVerticalOffset(top + rowHeight - bodyHeight());
    if (!_horizontal)
        return;
    const double left = cell.day * dayColumnWidth;
    const double visible = visibleRightWidth();
    // The scroll bar holds whole pixels, so the left edge rounds down and the right edge below
    // rounds up; rounding the other way could cut a sliver off the cell.
    if (left < _horizontal->value())
        _horizontal->setValue(int(std::floor(left)));
    else if (left + dayColumnWidth > _horizontal->value() + visible)
        _horizontal->setValue(int(std::ceil(left + dayColumnWidth - visible)));
}

bool MonitoringGrid::focusCell(Cell cell, bool fromKeyboard)
{
    if (!isEditable(cell))
        return false;
    // Scrolling comes before the new editor exists, so the editor is placed once, at the final
    // position. Until then _editor is still the previous one and moves along with its cell.
    ensureVisible(cell);
    const MonitoringRow *row = rowOf(cell.entry);
    const QString key = row->key;
    const QDate day = _days[cell.day];
    MonitoringEditableCell *previous = _editor;
    auto *editor = new MonitoringEditableCell(
        row->indicator->kind, MonitoringEditableCell::editorText(row->indicator->kind, _controller.getValue(key, day)),
        this);
    editor->setFont(monitoring_grid_looks::cellStyle(key).font());
    // Switched before the focus moves. The previous editor may emit editingFinished as it loses
    // the focus, and its handler must find that it is no longer _editor, or it would close the new
    // one.
    _editor = editor;
    _editorParameter = key;
    _editorDay = day;
    // The key and day are captured by value: when the previous editor commits, _editorParameter
    // and _editorDay already name the next cell.
    connect(editor, &MonitoringEditableCell::committed, this,
            [this, key, day](const QString &text) { onCommitted(key, day, text); });
    connect(editor, &MonitoringEditableCell::navigate, this, [this, editor](MonitoringEditableCell::Direction d) {
        // A replaced editor lives on until its deferred deletion, and must not move the focus from
        // there.
        if (editor != _editor)
            return;
        // At the edge of the editable cells there is no neighbour, and the arrow leaves the editor
        // as it is.
        if (const auto from = focusedCell())
            if (const auto next = neighbour(*from, d))
                focusCell(*next, true);
    });
    connect(editor, &MonitoringEditableCell::tappedWhileFocused, this, [this, editor] {
        _controller.clearFocusedPhotoCell();
        _controller.clearFocusedChartCell();
        // Losing the focus runs the editor's commit, which sends nothing here because the signal
        // comes only when the text is unchanged.
        editor->clearFocus();
    });
    connect(editor, &MonitoringEditableCell::editingFinished, this, [this, editor] {
        // A dialog or an overlay over the page takes the focus only for a while and gives it
        // back when it closes: the cell stays open for it.
        if (editor == _editor && !editor->hasFocus() && !focusIsInAnOverlay())
            closeEditor();
    });
    // Needs the final geometry before the focus is given, since focusFromPointer maps the pointer
    // into the editor's own coordinates to place the caret.
    placeEditor();
    editor->show();
    if (fromKeyboard)
        editor->focusFromKeyboard();
    else
        editor->focusFromPointer(editor->mapFromGlobal(QCursor::pos()));
    // The cell left behind has committed on losing the focus; its editor goes now.
    if (previous) {
        previous->hide();
        // Deferred, because an arrow key brings us here from inside the previous editor's own
        // event handler, which still has to return.
        previous->deleteLater();
    }
    // The cell's bubble (its photos or the add action) shows while it has the focus.
    if (row->indicator->allowsPhotos) {
        // The controller holds which cell has the photo focus; syncFocusedPhotoBubble asks it
        // before showing a bubble for the edited cell.
        _controller.focusPhotoCell(key, day);
    } else {
        _controller.clearFocusedPhotoCell();
        _controller.clearFocusedChartCell();
    }
    return true;
}

bool MonitoringGrid::focusIsInAnOverlay()
{
    // Climbs from the focused widget through its parents. With no focused widget the loop does not
    // start and the answer is no.
    for (const QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (widget->objectName() == u"overlayLayer")
            return true;
    return false;
}

void MonitoringGrid::offerRefusedCell(const QString &parameterKey, const QDate &day)
{
    // The grower typing in another cell stays there; otherwise the refused cell opens again,
    // its stored value in it, for the value to be typed again at once.
    if (_editor && _editor->hasFocus())
        return;
    const int dayIndex = int(_days.indexOf(day));
    // The days shown may have changed while the value was being saved; a refusal for a day no
    // longer in the table opens nothing.
    if (dayIndex < 0)
        return;
    for (int e = 0; e < _entries.size(); ++e) {
        const MonitoringRow *row = rowOf(e);
        if (row && row->key == parameterKey) {
            focusCell({e, dayIndex}, true);
            return;
        }
    }
}

void MonitoringGrid::closeEditor()
{
    if (!_editor)
        return;
    MonitoringEditableCell *editor = _editor;
    // Cleared before hide(), which can take the focus from the editor and emit editingFinished;
    // the handler then sees that this is not the current editor and does not close it a second
    // time.
    _editor = nullptr;
    // Key and date are passed along so that a photo focus that has already moved to another cell
    // is left alone.
    _controller.clearFocusedPhotoCellIfMatches(_editorParameter, _editorDay);
    editor->hide();
    // Deferred, because this can run inside the editor's focusOutEvent, which calls commit only
    // after the base class has emitted editingFinished.
    editor->deleteLater();
    update();
}

void MonitoringGrid::placeEditor()
{
    const auto cell = focusedCell();
    if (!_editor || !cell)
        return;
    const QRectF box = cellRect(*cell).adjusted(1, 1, -1, -1);
    // One visible strip is enough to keep the editor shown. The right side needs no test, as the
    // grid clips its child widgets there.
    const bool visible = box.right() > rightLeft() && box.bottom() > bodyTop() && box.top() < bodyTop() + bodyHeight();
    _editor->setGeometry(box.toRect());
    // Hiding an editor that has the focus takes the focus away, so typed text is committed when
    // its cell scrolls out of sight. That can also close the editor and clear _editor, so this
    // stays the last step.
    _editor->setVisible(visible);
}

void MonitoringGrid::onCommitted(const QString &parameterKey, const QDate &day, const QString &text)
{
    // Nothing waits for the result here. A refused value comes back through cellEditRefused, which
    // opens the cell again.
    launch(_controller.setValueFromRaw(parameterKey, day, text), QStringLiteral("monitoring cell edit"));
}

void MonitoringGrid::onCellPressed(Cell cell, QPoint point)
{
    const MonitoringRow *row = rowOf(cell.entry);
    if (!row || !row->indicator)
        return;
    const QDate day = _days[cell.day];
    const QRectF box = cellRect(cell);
    const bool hasPhotos = !_controller.getCellPhotos(row->key, day).isEmpty();
    // Tested before editing, so the photo sign opens the dialog even in a cell that can be typed
    // into.
    if (hasPhotos && monitoring_grid_looks::photoSignArea(box).contains(point)) {
        showBubbleFor(std::nullopt);
        _controller.clearFocusedPhotoCell();
        emit openPhotoDialog(row->key, day);
        return;
    }
    if (isEditable(cell)) {
        focusCell(cell, false);
        // focusCell placed the caret from where the pointer is now; the point of the press is the
        // exact one, turned from grid into editor coordinates.
        if (_editor)
            _editor->setCursorPosition(_editor->cursorPositionAt(_editor->mapFrom(this, point)));
        return;
    }
    // Reached by automatic cells without a manual value: they open their chart when there is one
    // for the day, else the dialog for a manual value. Any other cell that cannot be edited
    // ignores the press.
    if (row->indicator->isAutomatic) {
        closeEditor();
        if (_controller.canOpenAutomaticChartForDay(row->key, day))
            _controller.openAutomaticIndicatorChart(row->key, day);
        else
            emit openManualDialog(row->key, day);
    }
}

QRectF MonitoringGrid::dayColumnsBounds() const
{
    const QRectF body(rightLeft(), bodyTop(), visibleRightWidth(), bodyHeight());
    // The bubble never reaches into the empty space right of the last day column.
    const double end = rightLeft() + _days.size() * dayColumnWidth - horizontalOffset();
    QRectF bounds = body;
    // Five days of 60 from x = 200 end at 500, so a body reaching to 900 is cut to 200..500. The
    // clamp keeps the width from going negative when the days are scrolled away to the left.
    if (end < body.right() - 0.5)
        bounds.setRight(std::clamp(end, body.left(), body.right()));
    return bounds;
}

void MonitoringGrid::showBubbleFor(std::optional<Cell> cell)
{
    // A hide still pending from an earlier cell would otherwise close the bubble about to be
    // shown.
    _bubbleHide.stop();
    _bubbleCell = cell;
    if (!cell) {
        _bubble->hide();
        return;
    }
    const MonitoringRow *row = rowOf(cell->entry);
    _bubble->setPhotos(row ? _controller.getCellPhotos(row->key, _days.value(cell->day)) : QList<TaskPhoto>());
    const int count = _bubble->photoCount();
    // When the rows scroll, the bubble is kept within the body; when they all fit, it may use the
    // whole height of the grid.
    const QRectF vertical = maxVerticalOffset() > 0.5 ? QRectF(rightLeft(), bodyTop(), visibleRightWidth(), bodyHeight())
                                                      : QRectF(rect());
    _bubble->move(photoBubbleTopLeft(cellRect(*cell), count > 0, vertical, dayColumnsBounds()).toPoint());
    _bubble->show();
    // Editors are created after the bubble and so stack above it, until it is raised again.
    _bubble->raise();
}

void MonitoringGrid::syncFocusedPhotoBubble()
{
    // The pointer goes first: while it is on a photo sign or on the bubble, the focused cell does
    // not take the bubble over.
    if (_pointerOnCell || _pointerOnBubble)
        return;
    const auto cell = focusedCell();
    const bool focused = cell && _editor && _editor->isVisible()
        && _controller.isFocusedPhotoCell(parameterKeyOf(cell->entry), _days[cell->day]);
    if (focused)
        showBubbleFor(cell);
    else if (_bubbleCell && !_bubbleHide.isActive()) // a bubble on its way out keeps its delay
        showBubbleFor(std::nullopt);
}

void MonitoringGrid::scheduleBubbleHide()
{
    if (_bubbleCell && _editor && focusedCell() == _bubbleCell)
        return; // the photo-focused cell keeps its bubble
    _bubbleHide.start();
}

void MonitoringGrid::updateHover(QPointF point)
{
    // Only a row's title highlights the row; the day cells have hovers of their own.
    std::optional<int> entry;
    if (point.x() < rightLeft() && point.y() >= bodyTop() && point.y() < bodyTop() + bodyHeight()) {
        const int index = int(std::floor((point.y() - bodyTop() + _yOffset) / rowHeight));
        if (index >= 0 && index < _entries.size() && rowOf(index) && rowOf(index)->indicator)
            entry = index;
    }
    // Mouse moves come in great numbers; the controller is told and the grid redrawn only when the
    // highlighted row changes, the old row being cleared before the new one is set.
    if (entry != _hoveredEntry) {
        if (_hoveredEntry)
            _controller.clearHoveredRow(_entries[*_hoveredEntry].rowIndex);
        _hoveredEntry = entry;
        if (entry)
            _controller.setHoveredRow(_entries[*entry].rowIndex);
        update();
    }
    // The bubble of a cell with photos shows while its photo sign is under the pointer.
    const auto cell = cellAt(point);
    bool onSign = false;
    if (cell) {
        const MonitoringRow *row = rowOf(cell->entry);
        const QRectF box = cellRect(*cell);
        onSign = row && row->indicator && row->indicator->allowsPhotos
            && !_controller.getCellPhotos(row->key, _days[cell->day]).isEmpty()
            && monitoring_grid_looks::photoSignArea(box).contains(point);
    }
    if (onSign) {
        _pointerOnCell = true;
        // Moving about on the same sign does not load the photos and place the bubble again.
        if (_bubbleCell != cell || _bubble->isHidden())
            showBubbleFor(cell);
        _bubbleHide.stop();
    } else if (_pointerOnCell) {
        _pointerOnCell = false;
        // The bubble is not hidden at once, so the pointer can still reach it.
        scheduleBubbleHide();
    }
}

void MonitoringGrid::resizeEvent(QResizeEvent *)
{
    // The same offset is passed in for its clamping: a taller body may lower the maximum from 300
    // to 250, and an offset of 300 then becomes 250.
    setVerticalOffset(_yOffset);
    refresh();
}

void MonitoringGrid::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // A usual wheel notch is 120, so one notch towards the user (-120) scrolls down by one row;
    // smaller deltas move by a part of a row.
    if (delta.y() != 0)
        setVerticalOffset(_yOffset - delta.y() / 120.0 * rowHeight);
    if (delta.x() != 0 && _horizontal)
        _horizontal->setValue(_horizontal->value() - delta.x() / 120 * int(scrollbarStep));
    event->accept();
}

std::optional<MonitoringGrid::StageHit> MonitoringGrid::stageHitAt(QPointF point) const
{
    if (point.y() < bodyTop() || point.y() >= bodyTop() + bodyHeight() || point.x() < rightLeft())
        return std::nullopt;
    const int entry = int(std::floor((point.y() - bodyTop() + _yOffset) / rowHeight));
    const MonitoringRow *row = rowOf(entry);
    if (!row || !row->indicator || row->indicator->kind != MonitoringCellKind::stageBar)
        return std::nullopt;
    const double top = bodyTop() + entry * rowHeight - _yOffset;
    const double origin = rightLeft() - horizontalOffset();
    const double averageLeft = origin + _days.size() * dayColumnWidth;
    if (point.x() >= averageLeft && point.x() < averageLeft + _layout.averageColumnWidth)
        return StageHit{.seeAll = true};
    // The stage geometry counts from the left edge of the first day and the top of the row, with
    // no scrolling in it, so the point is moved into those coordinates.
    const QPointF inRow(point.x() - origin, point.y() - top);
    // While the prompt is due the bars are not tested at all, just as paintStageRow does not draw
    // them. The two methods have to choose alike, or presses would land on things that are not
    // shown.
    if (_controller.shouldShowInitialStagePrompt()) {
        if (const auto prompt = StageBarGeometry::initialStagePrompt(_days, _today, dayColumnWidth);
            prompt && prompt->contains(inRow))
            return StageHit{.selectStage = true};
        return std::nullopt;
    }
    const QList<StageBarGeometry> bars = stageBars();
    if (const auto bar = StageBarGeometry::barAt(bars, inRow))
        return StageHit{.segment = bars[*bar].segment};
    return std::nullopt;
}

QList<StageBarGeometry> MonitoringGrid::stageBars() const
{
    // Worked out again on each call and used for both painting and hit testing, so the bars
    // respond where they are drawn.
    return StageBarGeometry::layout(StageBarGeometry::visibleSegments(_controller.stageSegments.value(), _days), _days,
                                    _today, dayColumnWidth);
}

void MonitoringGrid::paintStageRow(QPainter &painter, QPointF origin, const QRectF &average)
{
    // The last column is painted in either case, as stageHitAt also accepts it before looking at
    // the prompt.
    MonitoringStageRow::paintSeeAll(painter, average);
    if (_controller.shouldShowInitialStagePrompt()) {
        if (const auto prompt = StageBarGeometry::initialStagePrompt(_days, _today, dayColumnWidth))
            MonitoringStageRow::paintInitialStagePrompt(painter, prompt->translated(origin));
        return;
    }
    MonitoringStageRow::paintBars(painter, stageBars(), origin);
}

void MonitoringGrid::pressStage(const StageHit &hit)
{
    // stageHitAt sets one field per hit, so one branch runs, or none when no section can be
    // selected.
    if (hit.seeAll)
        launch(_controller.showAllStagesTable(_layout.leftColumnWidth), u"monitoring all stages"_qs);
    else if (hit.selectStage) {
        if (const auto section = _controller.selectedSectionForStageSelection())
            _controller.openStageSelectionForSection(*section);
    } else if (hit.segment)
        launch(_controller.showStageDialogForMonitoringSegment(*hit.segment), u"monitoring stage dialog"_qs);
}

void MonitoringGrid::mousePressEvent(QMouseEvent *event)
{
    _hint.hide(); // a press opens a dialog or another page over the hint
    const QPointF point = event->position();
    // Comes before cellAt, which would also find a cell in the stage row and treat the press as
    // one on an ordinary cell.
    if (const auto hit = stageHitAt(point)) {
        pressStage(*hit);
        return;
    }
    if (const auto cell = cellAt(point)) {
        onCellPressed(*cell, point.toPoint());
        return;
    }
    // A title: highlight the row and leave any cell.
    if (point.x() < rightLeft() && point.y() >= bodyTop() && point.y() < bodyTop() + bodyHeight()) {
        const int entry = int(std::floor((point.y() - bodyTop() + _yOffset) / rowHeight));
        if (const MonitoringRow *row = rowOf(entry); row && row->indicator) {
            if (_editor)
                _editor->clearFocus();
            _controller.clearCellFocus();
            _controller.toggleRowSelection(_entries[entry].rowIndex);
            return;
        }
    }
    // Nothing here takes the press (a header, a category title, the space below the rows): it
    // goes on to the tab, which leaves the cell being edited.
    event->ignore();
}

std::optional<QRectF> MonitoringGrid::infoSignRect(int entry) const
{
    const MonitoringRow *row = rowOf(entry);
    if (!row || !row->indicator || !row->tooltip || row->tooltip->trimmed().isEmpty())
        return std::nullopt;
    // Right after the title, or at the column's end when the title is cut short.
    const double room = rightLeft() - monitoring_grid_looks::titleLeftPadding - monitoring_grid_looks::titleRightPadding - monitoring_grid_looks::infoSignGap - monitoring_grid_looks::infoSignSide;
    const QFontMetricsF metrics(KitText::style(KitColors::black, 14, 300).font());
    // A title of 80 in a room of 150 puts the sign after 80; one of 200 is counted as 150, which
    // leaves the sign its place before the column's end. The font measured must be the one the
    // title is drawn in.
    const double titleWidth = std::min(room, metrics.horizontalAdvance(row->title));
    const double top = bodyTop() + entry * rowHeight - _yOffset;
    return QRectF(monitoring_grid_looks::titleLeftPadding + titleWidth + monitoring_grid_looks::infoSignGap, top + (rowHeight - monitoring_grid_looks::infoSignSide) / 2, monitoring_grid_looks::infoSignSide,
                  monitoring_grid_looks::infoSignSide);
}

QString MonitoringGrid::hintAt(QPointF point) const
{
    if (const auto hit = stageHitAt(point); hit && hit->segment)
        return MonitoringStageRow::hoverText(hit->segment->label);
    // An empty result makes mouseMoveEvent hide the hint, so each return without text also ends
    // the hint of the place just left.
    if (point.y() < bodyTop() || point.y() >= bodyTop() + bodyHeight())
        return {};
    const int entry = int(std::floor((point.y() - bodyTop() + _yOffset) / rowHeight));
    const MonitoringRow *row = rowOf(entry);
    if (!row || !row->indicator)
        return {};
    if (point.x() < rightLeft()) {
        const auto sign = infoSignRect(entry);
        return sign && sign->contains(point) ? *row->tooltip : QString();
    }
    const QString automatic = translate(QStringLiteral("auto_field_message"));
    const double top = bodyTop() + entry * rowHeight - _yOffset;
    const double averageLeft = rightLeft() + _days.size() * dayColumnWidth - horizontalOffset();
    const QRectF average(averageLeft, top, _layout.averageColumnWidth, rowHeight);
    // The average column is settled before cellAt, which finds no cell there. Only the automatic
    // marker in it has a hint, not the rest of the column.
    if (average.contains(point))
        return _controller.shouldShowAutomaticAverageMarker(row->key)
                && monitoring_grid_looks::automaticMarkerRect(average, false).contains(point)
            ? automatic
            : QString();
    const auto cell = cellAt(point);
    if (!cell)
        return {};
    const QDate day = _days[cell->day];
    const QRectF box = cellRect(*cell);
    // A weather cell is answered here either way and does not go on to the marker test.
    if (row->indicator->kind == MonitoringCellKind::weather) {
        const auto forecast = _controller.getWeatherForecast(day);
        return forecast && monitoring_grid_looks::weatherIconRect(box).contains(point) ? translate(monitoring_grid_looks::weatherTooltipKey(forecast->condition))
                                                                : QString();
    }
    // The marker's place depends on whether the cell has photos, so this must be known before the
    // marker's area can be tested.
    const bool hasPhotos = !_controller.getCellPhotos(row->key, day).isEmpty();
    if (_controller.shouldShowAutomaticMarker(row->key, day) && monitoring_grid_looks::automaticMarkerRect(box, hasPhotos).contains(point))
        return automatic;
    return {};
}

void MonitoringGrid::mouseMoveEvent(QMouseEvent *event)
{
    updateHover(event->position());
    const auto hit = stageHitAt(event->position());
    setCursor(hit ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (const QString hint = hintAt(event->position()); !hint.isEmpty())
        _hint.showAtPointer(*this, event->position().toPoint(), hint);
    else
        _hint.hide();
}

void MonitoringGrid::hideEvent(QHideEvent *)
{
    _hint.hide(); // another tab or page took the place: no leave comes
}

void MonitoringGrid::leaveEvent(QEvent *)
{
    _hint.hide();
    if (_hoveredEntry) {
        _controller.clearHoveredRow(_entries[*_hoveredEntry].rowIndex);
        _hoveredEntry.reset();
        update();
    }
    if (_pointerOnCell) {
        // Cleared before the delay starts, as the timer hides the bubble only when neither pointer
        // flag is set.
        _pointerOnCell = false;
        scheduleBubbleHide();
    }
}
