/*
 * Runs the geometry, scrolling, editing and pointer input of a grid with a fixed delete strip, a
 * pinned first column, columns that scroll sideways, a header and a footer of totals. Cell
 * contents and permissions are asked of the functions in _source, and edits go out as signals.
 * Offset changes go through setOffsets, so a change of columns, rows or size ends with a call to
 * it. One line edit serves the whole grid: focusCell opens it, commitEditor reports changed text,
 * and closeEditor drops it without reporting, so a commit must come first where the text matters.
 * Cursor, press and hint all start from hitAt and therefore agree on what lies under the pointer.
 */
#include "household_registry/household_registry_table/resizable_editable_table.h"

#include "household_registry/household_registry_table/resizable_editable_table_looks.h"
#include "household_registry/household_registry_table/table_cell_validators.h"
#include "household_registry/household_registry_table/table_scrollbar.h"

#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QValidator>
#include "platform/translations/translations.h"
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// Painting is in resizable_editable_table_painting.cpp.

using namespace resizable_editable_table_looks;

// The editor and both scrollbars are children of the table, so Qt deletes them with it. The icons
// are rendered once here, at the device pixel ratio in force at construction.
ResizableEditableTable::ResizableEditableTable(QWidget *parent)
    : QWidget(parent)
    , _editor(new QLineEdit(this))
    , _horizontal(new TableScrollbar(Qt::Horizontal, this))
    , _vertical(new TableScrollbar(Qt::Vertical, this))
{
    // Without tracking, Qt sends moves only while a button is held, and the hover cursor and the
    // hints would not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // bodyHeight never goes below minBodyHeight; this minimum leaves room for that body with the
    // header above it and the footer below.
    setMinimumHeight(int(headerHeight + minBodyHeight + footerHeight));
    // Qt no longer clears the background before a paint, so the painting has to cover the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    _editor->hide();
    _editor->setFrame(false);
    _editor->setFont(KitText::style(textColor, 14, 300).font());
    _editor->setTextMargins(int(cellPadding) - 2, 0, int(cellPadding) - 2, 0);
    _editor->setStyleSheet(QStringLiteral("QLineEdit { background: #F4F4FD; border: 1px solid #6865FF; }"));
    // The filter lets eventFilter see keys before the line edit does, which is how Tab and the
    // arrows move between cells.
    _editor->installEventFilter(this);
    // textEdited fires for the user's typing but not for setText, so filling the editor in
    // focusCell is not reported as an edit.
    connect(_editor, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (_focused)
            emit cellEdited(_focused->row, _focused->column, text);
    });
    // The bars only ask for an offset. setOffsets clamps the request, stores it and hands the
    // result back to both bars through layoutScrollbars.
    connect(_horizontal, &TableScrollbar::offsetRequested, this, [this](double x) { setOffsets(x, _yOffset); });
    connect(_vertical, &TableScrollbar::offsetRequested, this, [this](double y) { setOffsets(_xOffset, y); });
    _deleteIcon = KitIcon{KitIcons::trash, mutedText}.pixmap(QSize(14, 14), devicePixelRatioF());
    _headerIcon = KitIcon{QStringLiteral(":/assets/images/household_registry/household_registry_icon.svg"), textColor}
                      .pixmap(QSize(18, 18), devicePixelRatioF());
    _addIcon = KitIcon{QStringLiteral(":/assets/icons/plus-lg.svg"), mutedText}.pixmap(QSize(18, 18), devicePixelRatioF());
    _autoMark = KitIcon{KitIcons::generating, mutedText}.pixmap(QSize(15, 15), devicePixelRatioF());
    _addIconHovered = KitIcon{QStringLiteral(":/assets/icons/plus-lg.svg"), Qt::black}.pixmap(QSize(18, 18), devicePixelRatioF());
    _rowMark = KitIcon{KitIcons::exclamationCircle, markColor}.pixmap(QSize(int(rowMarkSize), int(rowMarkSize)), devicePixelRatioF());
}

ResizableEditableTable::~ResizableEditableTable() = default;

// Functions in the source may be left empty; the calls here test for that first. Setting a source
// repaints but keeps the open editor and the offsets as they are.
void ResizableEditableTable::setSource(Source source)
{
    _source = std::move(source);
    update();
}

// Used both for incoming columns and for a drag, so the two obey the same limits. The first column
// has a fixed width whatever is asked.
double ResizableEditableTable::normalizedWidth(int column, double width)
{
    if (column == 0)
        return firstColumnWidth;
    // std::clamp would let NaN through, and one such width would spoil every sum of widths.
    // Infinity also gets the default here rather than the maximum.
    if (!std::isfinite(width))
        return defaultColumnWidth;
    return std::clamp(width, minColumnWidth, maxColumnWidth);
}

void ResizableEditableTable::setColumns(QList<Column> columns)
{
    for (int c = 0; c < columns.size(); ++c)
        columns[c].width = normalizedWidth(c, columns[c].width);
    _columns = std::move(columns);
    // The edited column is gone, so its text is dropped without a commit. An editor on a column
    // index that still exists stays open at that index.
    if (_focused && _focused->column >= _columns.size())
        closeEditor();
    // Narrower or fewer columns lower the largest offset. Passing the current offsets again clamps
    // them and moves the bars and the editor to the new layout.
    setOffsets(_xOffset, _yOffset);
}

void ResizableEditableTable::setRowCount(int rows)
{
    // A negative count becomes 0; rowAt and focusCell then find no row at all.
    _rows = std::max(0, rows);
    if (_focused && _focused->row >= _rows)
        closeEditor();
    setOffsets(_xOffset, _yOffset);
}

void ResizableEditableTable::refreshCells()
{
    // The open editor keeps what the user typed ("12," stays, though the cell holds 12).
    update();
}

// --- geometry ---

// The scrolled columns alone (S), and with the trailing area after them.
double ResizableEditableTable::scrolledColumnsWidth() const
{
    double sum = 0;
    for (int c = 1; c < _columns.size(); ++c)
        sum += _columns.at(c).width;
    return sum;
}

double ResizableEditableTable::scrolledContentWidth() const
{
    return scrolledColumnsWidth() + trailingWidth;
}

// How much of the trailing area is in view: the scrollbars end where it begins.
double ResizableEditableTable::trailingWidthInView() const
{
    // The part of the offset beyond what the columns alone need. With 500 px of scrolled columns
    // in a 300 px view, offsets up to 200 give 0 and an offset of 230 gives 30.
    const double w0 = _columns.isEmpty() ? 0 : _columns.first().width;
    const double view = std::max(0.0, std::max(0.0, double(width()) - deleteColumnWidth) - w0);
    return std::clamp(_xOffset - std::max(0.0, scrolledColumnsWidth() - view), 0.0, double(trailingWidth));
}

double ResizableEditableTable::bodyHeight() const
{
    return std::max(minBodyHeight, double(height() - headerHeight - footerHeight));
}

// Left edge within the scrolled content, without the pinned column and before the offset is taken
// off. Columns 0 and 1 both give 0. An index equal to the column count gives the full width: with
// scrolled columns of 100 and 150, columnLeft(3) is 250, which is where addColumnButtonRect
// starts.
double ResizableEditableTable::columnLeft(int column) const
{
    double left = 0;
    for (int c = 1; c < column && c < _columns.size(); ++c)
        left += _columns.at(c).width;
    return left;
}

double ResizableEditableTable::maxHorizontalOffset() const
{
    const double fixed = deleteColumnWidth + (_columns.isEmpty() ? 0 : _columns.first().width);
    // The trailing area counts as content, so the view can scroll past the last column to the add
    // button. When everything fits, the result is 0, a valid upper bound for the clamp in
    // setOffsets.
    return std::max(0.0, scrolledContentWidth() - std::max(0.0, width() - fixed));
}

double ResizableEditableTable::maxVerticalOffset() const
{
    return std::max(0.0, double(_rows) * rowHeight - bodyHeight());
}

// The offsets must be stored before the bars and the editor are placed, since both placements read
// them. Out-of-range requests are allowed: a wheel step past the end simply stops at the limit.
void ResizableEditableTable::setOffsets(double x, double y)
{
    _xOffset = std::clamp(x, 0.0, maxHorizontalOffset());
    _yOffset = std::clamp(y, 0.0, maxVerticalOffset());
    layoutScrollbars();
    placeEditor();
    update();
}

// Position in widget coordinates. The row is not checked and the rectangle is not cut to the body,
// so it may lie under the header or the footer. An unknown column gives an empty rectangle, which
// also covers a table with no columns.
QRectF ResizableEditableTable::cellRect(int row, int column) const
{
    if (column < 0 || column >= _columns.size())
        return {};
    const double w0 = _columns.first().width;
    // Column 0 leaves out the horizontal offset and so stays in place while the others slide
    // beneath it.
    const double x = column == 0 ? deleteColumnWidth : deleteColumnWidth + w0 + columnLeft(column) - _xOffset;
    const double y = headerHeight + double(row) * rowHeight - _yOffset;
    return QRectF(x, y, _columns.at(column).width, rowHeight);
}

QRectF ResizableEditableTable::addColumnButtonRect() const
{
    if (_columns.isEmpty())
        return {};
    const double w0 = _columns.first().width;
    // At the top left of the trailing area.
    const double left = deleteColumnWidth + w0 + columnLeft(int(_columns.size())) - _xOffset + 12;
    return QRectF(left, 0, addColumnButtonSize, addColumnButtonSize);
}

QString ResizableEditableTable::cellDisplayText(int row, int column) const
{
    // Rows without data, such as the empty ones shown after the data, stay blank without the text
    // function being called.
    if (row < 0 || row >= _rows || column < 0 || column >= _columns.size() || !_source.text || !_source.rowHasData
        || !_source.rowHasData(row))
        return {};
    return _source.text(row, column);
}

std::optional<int> ResizableEditableTable::columnAt(double x) const
{
    if (_columns.isEmpty() || x < deleteColumnWidth)
        return std::nullopt;
    const double w0 = _columns.first().width;
    // The pinned column is tested before the scrolled ones because they can lie under it at the
    // same x.
    if (x < deleteColumnWidth + w0)
        return 0;
    // Turns the widget position into one in the scrolled content. A point 40 px right of the
    // pinned column at offset 100 becomes 140; with scrolled columns of 100 and 150 that is past
    // the first and falls in column 2.
    const double content = x - deleteColumnWidth - w0 + _xOffset;
    double left = 0;
    for (int c = 1; c < _columns.size(); ++c) {
        if (content < left + _columns.at(c).width)
            return c;
        left += _columns.at(c).width;
    }
    // The point is in the trailing area, which belongs to no column.
    return std::nullopt;
}

std::optional<int> ResizableEditableTable::rowAt(double y) const
{
    if (y < headerHeight || y >= headerHeight + bodyHeight())
        return std::nullopt;
    // The division can give a row past the last one when the rows do not fill the body, hence the
    // range check after it.
    const int row = int(std::floor((y - headerHeight + _yOffset) / rowHeight));
    return row >= 0 && row < _rows ? std::optional<int>(row) : std::nullopt;
}

std::optional<int> ResizableEditableTable::resizeHandleAt(const QPointF &point) const
{
    if (point.y() < 0 || point.y() >= headerHeight)
        return std::nullopt;
    // Starts at 1 because the first column's width is fixed.
    for (int c = 1; c < _columns.size(); ++c) {
        const double right = cellRect(0, c).right();
        // The handle reaches 6 px to each side of the edge. The second test rules out points over
        // the pinned column, where an edge that has slid beneath it must not be caught.
        if (std::fabs(point.x() - right) <= 6 && point.x() >= deleteColumnWidth + _columns.first().width)
            return c;
    }
    return std::nullopt;
}

// The sideways bar measures the columns against the part of the view they can use (the view
// less the trailing area in view); both bars end where the trailing area begins, stand on the
// footer and leave a 12 px corner between them.
void ResizableEditableTable::layoutScrollbars()
{
    const double w0 = _columns.isEmpty() ? 0 : _columns.first().width;
    const double view = std::max(0.0, std::max(0.0, double(width()) - deleteColumnWidth) - w0);
    // With 500 px of columns, a 300 px view and offset 230, 30 px go to the trailing area and
    // columnsView is 270.
    const double trailing = trailingWidthInView();
    const double columnsView = std::max(0.0, view - trailing);
    const double columns = scrolledColumnsWidth();
    const double contentHeight = double(_rows) * rowHeight;
    // Half a pixel of overflow is ignored, so fractional widths alone do not count as something to
    // scroll. Each bar gives up the corner only when the other direction overflows.
    const bool sideways = columns - columnsView > 0.5;
    const bool vertical = contentHeight - bodyHeight() > 0.5;
    const int t = TableScrollbar::thickness;
    const int corner = 12;
    const int hLeft = int(deleteColumnWidth + w0);
    const int bottom = height() - footerHeight;
    _horizontal->setGeometry(hLeft, bottom - t,
                             std::max(0, int(width() - trailing) - (vertical ? corner : 0) - hLeft), t);
    _vertical->setGeometry(int(width() - trailing) - t, headerHeight, t,
                           std::max(0, bottom - (sideways ? corner : 0) - headerHeight));
    // Its steps and drags reach the trailing area too.
    _horizontal->setExtents(columnsView, columns, _xOffset, maxHorizontalOffset());
    _vertical->setExtents(bodyHeight(), contentHeight, _yOffset);
}

void ResizableEditableTable::resizeEvent(QResizeEvent *)
{
    // A larger window lowers the largest offsets, so the present ones have to be clamped again.
    setOffsets(_xOffset, _yOffset);
}


// Sits 6 px inside the first cell's right edge, centred on the row. hitAt and updateHint share
// this rectangle, so the clickable spot and the hint's anchor match.
QRectF ResizableEditableTable::rowMarkRect(int row) const
{
    const QRectF cell = cellRect(row, 0);
    return QRectF(cell.right() - 6 - rowMarkSize, cell.center().y() - rowMarkSize / 2, rowMarkSize, rowMarkSize);
}

QRectF ResizableEditableTable::footerRect(int column) const
{
    // Row 0 serves only for the horizontal position and width. The top comes from the body height,
    // so the footer scrolls sideways with its column but never vertically.
    const QRectF cell = cellRect(0, column);
    return QRectF(cell.left(), headerHeight + bodyHeight(), cell.width(), footerHeight);
}

// A computed total keeps 24 px on its right for the auto mark. The first cell names the row
// and never carries a mark, so its word takes the narrow column's width.
QRectF ResizableEditableTable::footerTextBox(int column) const
{
    // The mark takes 15 px and stands 6 px from the edge, 21 in all, so 24 leaves a 3 px gap
    // between text and mark.
    const double right = footerMarkRect(column) ? 24 : column == 0 ? 6 : cellPadding;
    return footerRect(column).adjusted(cellPadding, 0, -right, 0);
}

QString ResizableEditableTable::footerShownText(int column) const
{
    if (!_source.footer || column < 0 || column >= _columns.size())
        return {};
    return KitText::metrics(footerTextStyle()).elidedText(_source.footer(column), Qt::ElideRight, footerTextBox(column).width());
}

std::optional<QRectF> ResizableEditableTable::footerMarkRect(int column) const
{
    // A total that is blank after trimming gets no mark, and footerTextBox then gives its text the
    // normal margin.
    if (!_source.footerMarked || !_source.footer || !_source.footerMarked(column) || _source.footer(column).trimmed().isEmpty())
        return std::nullopt;
    const QRectF footer = footerRect(column);
    return QRectF(footer.right() - 6 - 15, footer.bottom() - 6 - 15, 15, 15);
}

// --- editing and focus ---

bool ResizableEditableTable::focusCell(int row, int column)
{
    // A refused cell returns before anything changes, so an open editor elsewhere stays as it was
    // and the caller decides whether to close it.
    if (row < 0 || row >= _rows || column < 0 || column >= _columns.size() || !_source.canFocus
        || !_source.canFocus(row, column))
        return false;
    // Must run before _focused and the text are replaced, as it reports the old text under the old
    // cell.
    commitEditor();
    _focused = TableNavigation::Cell{row, column};
    ensureVisible(row, column);
    const EditorKind kind = _source.editorKind ? _source.editorKind(column) : EditorKind::text;
    const QValidator *previous = _editor->validator();
    // Validators are children of the editor and would pile up with each opened cell, so the old
    // one is detached and then deleted.
    _editor->setValidator(nullptr);
    delete previous;
    // Undoes the limit of 10 that a date cell opened earlier may have left; otherwise longer text
    // would be cut by setText.
    _editor->setMaxLength(32767);
    if (kind == EditorKind::number) {
        _editor->setValidator(new CharacterFilterValidator(CharacterFilterValidator::isNumberCharacter, _editor));
    } else if (kind == EditorKind::digitsAndPoints) {
        _editor->setValidator(new CharacterFilterValidator(CharacterFilterValidator::isDigitOrPoint, _editor));
    } else if (kind == EditorKind::date) {
        _editor->setValidator(new DateMaskValidator(_editor));
        _editor->setMaxLength(10);
    }
    _editor->setText(_source.editText ? _source.editText(row, column) : QString());
    // Read back from the editor, not from the source, because the maximum length may have
    // shortened the text. commitEditor then compares like with like.
    _openedText = _editor->text();
    _editor->setPlaceholderText(kind == EditorKind::date ? translate(QStringLiteral("registry_date_input_mask")) : QString());
    // Needed even after ensureVisible, which moves the editor only when it has to scroll.
    placeEditor();
    _editor->show();
    // eventFilter reads this reason as a move within the table and keeps the editor open.
    _editor->setFocus(Qt::OtherFocusReason);
    _editor->end(false);
    update();
    return true;
}

void ResizableEditableTable::placeEditor()
{
    if (!_focused)
        return;
    const QRectF cell = cellRect(_focused->row, _focused->column);
    const QRectF body(deleteColumnWidth, headerHeight, width() - deleteColumnWidth, bodyHeight());
    // A cell scrolled out of sight takes its editor with it.
    _editor->setVisible(body.intersects(cell));
    // The extra pixel to the right and below lets the editor's border cover the lines shared with
    // the neighbouring cells.
    _editor->setGeometry(cell.toRect().adjusted(0, 0, 1, 1));
}

// A cell left as it opened (or typed back to it) commits nothing, whichever way it is left:
// committing its text again would store it again and save the row for nothing.
void ResizableEditableTable::commitEditor()
{
    if (_focused && _editor->text() != _openedText) {
        _openedText = _editor->text(); // Tab at the last cell, then the focus leaving: once
        emit cellCommitted(_focused->row, _focused->column, _editor->text());
    }
}

void ResizableEditableTable::closeEditor()
{
    // Cleared before hiding: a focused editor loses the focus when hidden, and eventFilter must
    // not treat that as leaving a cell that is still open.
    _focused.reset();
    _editor->hide();
    update();
}

// Scrolls by the least amount that shows the cell. With 40 px rows and a 300 px body at offset 0,
// row 9 spans 360 to 400 and gives offset 100. Column 0 is pinned and needs no sideways scroll.
void ResizableEditableTable::ensureVisible(int row, int column)
{
    double x = _xOffset;
    double y = _yOffset;
    const double top = double(row) * rowHeight;
    if (top < y)
        y = top;
    else if (top + rowHeight > y + bodyHeight())
        y = top + rowHeight - bodyHeight();
    if (column >= 1) {
        // The trailing area is no room for a cell: a column to the right ends 96 px before the
        // view's right edge.
        const double room = std::max(0.0, width() - deleteColumnWidth - _columns.first().width - trailingWidth);
        // With 300 px of room at offset 0, a column from 400 to 550 gives offset 250. When the
        // window leaves no room at all, the horizontal offset stays untouched.
        const double left = columnLeft(column);
        const double right = left + _columns.at(column).width;
        if (room > 0 && left < x)
            x = left;
        else if (room > 0 && right > x + room)
            x = right - room;
    }
    if (std::fabs(x - _xOffset) > 0.5 || std::fabs(y - _yOffset) > 0.5)
        setOffsets(x, y);
}

// Returns true when the key is used up. Tab and Enter are used up even with nowhere to go, where
// they only commit; an arrow without a target cell goes back to the text field.
bool ResizableEditableTable::handleNavigationKey(QKeyEvent *event)
{
    using TableNavigation::Move;
    if (!_focused)
        return false;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    std::optional<Move> move;
    bool alwaysHandled = false;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        move = shift ? Move::previous : Move::next;
        alwaysHandled = true;
        break;
    // Qt reports Shift+Tab as this separate key, so it needs its own case.
    case Qt::Key_Backtab:
        move = Move::previous;
        alwaysHandled = true;
        break;
    case Qt::Key_Down:
        move = Move::down;
        break;
    case Qt::Key_Up:
        move = Move::up;
        break;
    // Left and Right change the cell rather than the caret whenever a target exists in that
    // direction.
    case Qt::Key_Left:
        move = Move::left;
        break;
    case Qt::Key_Right:
        move = Move::right;
        break;
    default:
        return false;
    }
    // A held key moves once; its repeats go to the text field, but for Tab, which a text field
    // would hand on to the next widget and so out of the table.
    if (event->isAutoRepeat())
        return event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    const std::optional<TableNavigation::Cell> next =
        TableNavigation::target(*_focused, *move, _rows, int(_columns.size()), _source.canFocus);
    if (next)
        focusCell(next->row, next->column);
    else if (alwaysHandled)
        commitEditor();
    return next.has_value() || alwaysHandled;
}

bool ResizableEditableTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _editor) {
        // Returning true keeps the key from the line edit. The focus loss below is not swallowed,
        // because the line edit has to process it too.
        if (event->type() == QEvent::KeyPress && handleNavigationKey(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::FocusOut && _focused) {
            // The text is committed whatever the reason; only the closing depends on it. A switch
            // to another window carries a different reason and so closes the editor.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            commitEditor();
            // Leaving the table closes the editor; a move inside it opens the next one.
            if (reason != Qt::OtherFocusReason)
                closeEditor();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ResizableEditableTable::keyPressEvent(QKeyEvent *event)
{
    if (!handleNavigationKey(event))
        QWidget::keyPressEvent(event);
}

// --- pointer ---

void ResizableEditableTable::wheelEvent(QWheelEvent *event)
{
    const QPointF at = event->position();
    if (at.x() < deleteColumnWidth && at.y() >= headerHeight) {
        event->accept(); // the delete strip follows the body and does not scroll on its own
        return;
    }
    const QPoint pixels = event->pixelDelta();
    // Touchpads that report pixels scroll by exactly that much. Otherwise 120 units make one wheel
    // notch, worth three rows: -120 gives minus three row heights, which the subtraction below
    // turns into scrolling down.
    QPointF delta = !pixels.isNull() ? QPointF(pixels) : QPointF(event->angleDelta()) / 120.0 * (rowHeight * 3);
    if (event->modifiers() & Qt::ShiftModifier)
        delta = QPointF(delta.y(), delta.x());
    setOffsets(_xOffset - delta.x(), _yOffset - delta.y());
    // Accepted even at the limit, so a surrounding scroll area does not start moving when the
    // table reaches its end.
    event->accept();
}

// The order of the tests settles overlaps. Each kind fills only the fields that belong to it: a
// delete slot has a row, a resize handle, header or footer has a column, and a cell or row mark
// has both. Callers dereference them on that basis.
ResizableEditableTable::Hit ResizableEditableTable::hitAt(const QPointF &at) const
{
    using Kind = Hit::Kind;
    if (_columns.isEmpty())
        return {};
    // Comes before the header, which the handles overlap. The add button starts 12 px after the
    // last column and the handle reaches only 6, so those two do not collide.
    if (const std::optional<int> handle = resizeHandleAt(at))
        return {Kind::resizeHandle, std::nullopt, handle};
    const std::optional<int> row = rowAt(at.y());
    if (row && at.x() < deleteColumnWidth)
        return {Kind::deleteSlot, row, std::nullopt};
    // The second test keeps the button from reacting where it has slid under the pinned column.
    if (addColumnButtonRect().contains(at) && at.x() >= deleteColumnWidth + _columns.first().width)
        return {Kind::addColumn, std::nullopt, std::nullopt};
    const std::optional<int> column = columnAt(at.x());
    if (!column)
        return {};
    if (at.y() < headerHeight)
        return {Kind::header, std::nullopt, column};
    if (at.y() >= headerHeight + bodyHeight())
        return {Kind::footer, std::nullopt, column};
    if (!row)
        return {};
    if (*column == 0 && _source.isRowMarked && _source.isRowMarked(*row) && rowMarkRect(*row).contains(at))
        return {Kind::rowMark, row, column};
    return {Kind::cell, row, column};
}

Qt::CursorShape ResizableEditableTable::cursorAt(const QPointF &at) const
{
    const Hit hit = hitAt(at);
    switch (hit.kind) {
    case Hit::Kind::resizeHandle:
        return Qt::SizeHorCursor;
    case Hit::Kind::deleteSlot:
        return _source.rowHasData && _source.rowHasData(*hit.row) ? Qt::PointingHandCursor : Qt::ArrowCursor;
    case Hit::Kind::addColumn:
    case Hit::Kind::rowMark:
        return Qt::PointingHandCursor;
    case Hit::Kind::cell: {
        // A locked cell shows no hand even over a button, in line with mousePressEvent, which
        // sends no tap from such a cell.
        if (_source.isLocked && _source.isLocked(*hit.row, *hit.column))
            return Qt::ArrowCursor;
        const QRectF cell = cellRect(*hit.row, *hit.column);
        const bool button = _source.buttonAt && _source.buttonAt(*hit.row, *hit.column, at - cell.topLeft());
        return button ? Qt::PointingHandCursor : Qt::ArrowCursor;
    }
    case Hit::Kind::none:
    case Hit::Kind::header:
    case Hit::Kind::footer:
        break;
    }
    return Qt::ArrowCursor;
}

void ResizableEditableTable::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    _hint.hide(); // a press may open a menu or a dialog over the hint
    const Hit hit = hitAt(at);
    switch (hit.kind) {
    case Hit::Kind::resizeHandle:
        _resizing = hit.column;
        _resizeStartX = at.x();
        // Width and pointer position are kept from the press, so each move computes the width
        // afresh. A press at x 500 on a 200 px column and a pointer at 540 give 240, and time
        // spent beyond a limit leaves no drift.
        _resizeStartWidth = _columns.at(*hit.column).width;
        return;
    case Hit::Kind::deleteSlot:
        if (_source.rowHasData && _source.rowHasData(*hit.row))
            emit deleteRowRequested(*hit.row);
        return;
    case Hit::Kind::addColumn:
        emit addColumnRequested();
        return;
    case Hit::Kind::rowMark:
        emit rowMarkTapped(*hit.row);
        return;
    case Hit::Kind::cell:
        // A cell that takes the focus has its editor open and sends no tap. One that refuses it
        // goes on below, where the old editor is committed and closed.
        if (focusCell(*hit.row, *hit.column))
            return;
        break;
    case Hit::Kind::none:
    case Hit::Kind::header:
    case Hit::Kind::footer:
        break;
    }
    // The commit has to precede the close, which clears _focused and with it the cell the text
    // belongs to.
    commitEditor();
    closeEditor();
    setFocus(Qt::MouseFocusReason);
    // The point is sent relative to the cell's top left corner, the same form buttonAt and hintAt
    // receive.
    if (hit.kind == Hit::Kind::cell && !(_source.isLocked && _source.isLocked(*hit.row, *hit.column)))
        emit cellTapped(*hit.row, *hit.column, at - cellRect(*hit.row, *hit.column).topLeft());
}

void ResizableEditableTable::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (_resizing) {
        const double width = normalizedWidth(*_resizing, _resizeStartWidth + at.x() - _resizeStartX);
        // Moves that leave the width unchanged, for example while it is held at a limit, neither
        // lay out again nor emit.
        if (width != _columns.at(*_resizing).width) {
            _columns[*_resizing].width = width;
            setOffsets(_xOffset, _yOffset);
            emit columnResized(*_resizing, width);
        }
        // During a drag the cursor, hover and hint stay as they were, even when the pointer leaves
        // the header.
        return;
    }
    setCursor(cursorAt(at));
    _hoveredDeleteSlot = at.x() < deleteColumnWidth ? rowAt(at.y()) : std::nullopt;
    _pointer = at;
    update();
    updateHint(at);
}

void ResizableEditableTable::updateHint(const QPointF &at)
{
    const Hit hit = hitAt(at);
    switch (hit.kind) {
    case Hit::Kind::addColumn:
        _hint.show(*this, addColumnButtonRect().toRect(), translate(QStringLiteral("add_another_column")));
        return;
    case Hit::Kind::deleteSlot:
        if (_source.rowHasData && _source.rowHasData(*hit.row)) {
            const QRectF cell = cellRect(*hit.row, 0);
            _hint.show(*this, QRectF(0, cell.top(), deleteColumnWidth, rowHeight).toRect(),
                       translate(QStringLiteral("delete_subobject_title")));
        } else {
            _hint.hide();
        }
        return;
    // A handle hit also carries its column, so the edge of a header shows the same hint as its
    // middle.
    case Hit::Kind::resizeHandle:
    case Hit::Kind::header: {
        // The header shows its hint with the title above it; a column without a hint shows none.
        const Column &info = _columns.at(*hit.column);
        const QString hint = info.hint.trimmed();
        const QString title = info.title.trimmed();
        const QRectF header(cellRect(0, *hit.column).left(), 0, info.width, headerHeight);
        // Title "Area" with hint "in m²" gives two lines; without a title the hint stands alone.
        _hint.show(*this, header.toRect(), hint.isEmpty() ? QString() : title.isEmpty() ? hint : title + u'\n' + hint);
        return;
    }
    case Hit::Kind::footer: {
        const std::optional<QRectF> mark = footerMarkRect(*hit.column);
        if (mark && mark->contains(at))
            _hint.show(*this, mark->toRect(), translate(QStringLiteral("auto_field_message")));
        else
            _hint.hide();
        return;
    }
    case Hit::Kind::rowMark:
        _hint.show(*this, rowMarkRect(*hit.row).toRect(), _source.rowMarkHint);
        return;
    case Hit::Kind::cell:
        // The source gets the point within the cell, so parts of one cell can have different hints
        // while the hint stays anchored to the whole cell.
        if (_source.hintAt) {
            const QRectF cell = cellRect(*hit.row, *hit.column);
            _hint.show(*this, cell.toRect(), _source.hintAt(*hit.row, *hit.column, at - cell.topLeft()));
            return;
        }
        break;
    case Hit::Kind::none:
        break;
    }
    _hint.hide();
}

void ResizableEditableTable::mouseReleaseEvent(QMouseEvent *)
{
    _resizing.reset();
}

void ResizableEditableTable::leaveEvent(QEvent *)
{
    // No more moves arrive once the pointer is outside, so the hover state must be cleared here or
    // it would remain painted.
    _hoveredDeleteSlot.reset();
    _pointer.reset();
    _hint.hide();
    update();
    update(QRect(0, headerHeight, deleteColumnWidth, int(bodyHeight())));
}
