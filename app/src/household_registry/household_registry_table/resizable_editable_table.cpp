#include "household_registry/household_registry_table/resizable_editable_table.h"

#include "household_registry/household_registry_table/registry_values.h"
#include "household_registry/household_registry_table/table_scrollbar.h"

#include "common/utils/text_input_formatter.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QValidator>
#include "platform/translations/translations.h"
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor gridLine(0xDC, 0xDC, 0xDC);
const QColor headerFill(0xF7, 0xF7, 0xF9);
const QColor computedFill(0xFA, 0xFA, 0xFB);
const QColor focusedFill(0xF4, 0xF4, 0xFD);
const QColor textColor(Qt::black);
const QColor mutedText(0x82, 0x82, 0x82);
const QColor lockedText(0xDC, 0xDC, 0xDC);
const QColor markedFill(0xFD, 0xED, 0xED);
const QColor markColor(0xE5, 0x48, 0x4D);
constexpr double rowMarkSize = 14;
// Body cells keep 14 px on either side of their text; header cells 8.
constexpr double cellPadding = 14;
constexpr double headerPadding = 8;
constexpr double headerCorner = 12;

TextStyle footerTextStyle()
{
    return KitText::style(textColor, 14, 300);
}

// A header cell's top and right border, with the left one and the table's rounded top-left
// corner for the first column, and the rounded top-right corner for the last.
QPainterPath headerOutline(const QRectF &r, bool roundLeft, bool roundRight)
{
    const double k = headerCorner;
    QPainterPath path;
    path.moveTo(roundLeft ? r.bottomLeft() : r.topLeft());
    if (roundLeft) {
        path.lineTo(r.left(), r.top() + k);
        path.arcTo(QRectF(r.left(), r.top(), 2 * k, 2 * k), 180, -90);
    } else {
        path.lineTo(r.topLeft());
    }
    if (roundRight) {
        path.lineTo(r.right() - k, r.top());
        path.arcTo(QRectF(r.right() - 2 * k, r.top(), 2 * k, 2 * k), 90, -90);
    } else {
        path.lineTo(r.topRight());
    }
    path.lineTo(r.bottomRight());
    return path;
}

// Typed dates are kept as DD.MM.YYYY with the points put in while typing.
class DateMaskValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override
    {
        const RegistryValues::MaskedText masked = RegistryValues::maskDateInput(input, position);
        input = masked.text;
        position = masked.caret;
        return Acceptable;
    }
};

// Keeps only the characters `allowed` accepts: what is typed or pasted loses every other
// character, so "12,3 " into digits and points is "123". An edit that would drop a letter or a
// sign from a cell holding only allowed characters is refused instead (a pasted "1e309" is
// never 1309); the text it judges against is the one the editor last showed.
class CharacterFilterValidator final : public QValidator {
public:
    CharacterFilterValidator(CharacterFilterFormatter::Allowed allowed, QLineEdit *editor)
        : QValidator(editor)
        , _filter(allowed)
        , _shown(editor->text())
    {
        connect(editor, &QLineEdit::textChanged, this, [this](const QString &text) { _shown = text; });
    }
    State validate(QString &input, int &position) const override
    {
        const TextEditingValue before = TextEditingValue::withCaret(_shown);
        const TextEditingValue after = TextEditingValue::withCaret(input, position);
        const TextEditingValue kept = _filter.formatEditUpdate(before, after);
        if (kept == before && input != _shown)
            return Invalid;
        input = kept.text;
        position = kept.caret();
        return Acceptable;
    }

private:
    CharacterFilterFormatter _filter;
    QString _shown;
};

bool isNumberCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u'-';
}

bool isDigitOrPoint(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

// The title on at most two lines, the second elided.
QStringList headerTitleLines(const QString &text, const QFontMetricsF &metrics, double width)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    QString first;
    int i = 0;
    for (; i < words.size(); ++i) {
        const QString candidate = first.isEmpty() ? words.at(i) : first + u' ' + words.at(i);
        if (metrics.horizontalAdvance(candidate) > width && !first.isEmpty())
            break;
        first = candidate;
    }
    if (i >= words.size())
        return {metrics.elidedText(first, Qt::ElideRight, width)};
    const QString rest = words.mid(i).join(u' ');
    return {metrics.elidedText(first, Qt::ElideRight, width), metrics.elidedText(rest, Qt::ElideRight, width)};
}

} // namespace

ResizableEditableTable::ResizableEditableTable(QWidget *parent)
    : QWidget(parent)
    , _editor(new QLineEdit(this))
    , _horizontal(new TableScrollbar(Qt::Horizontal, this))
    , _vertical(new TableScrollbar(Qt::Vertical, this))
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumHeight(int(headerHeight + minBodyHeight + footerHeight));
    setAttribute(Qt::WA_OpaquePaintEvent);
    _editor->hide();
    _editor->setFrame(false);
    _editor->setFont(KitText::style(textColor, 14, 300).font());
    _editor->setTextMargins(int(cellPadding) - 2, 0, int(cellPadding) - 2, 0);
    _editor->setStyleSheet(QStringLiteral("QLineEdit { background: #F4F4FD; border: 1px solid #6865FF; }"));
    _editor->installEventFilter(this);
    connect(_editor, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (_focused)
            emit cellEdited(_focused->row, _focused->column, text);
    });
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

void ResizableEditableTable::setSource(Source source)
{
    _source = std::move(source);
    update();
}

double ResizableEditableTable::normalizedWidth(int column, double width)
{
    if (column == 0)
        return firstColumnWidth;
    if (!std::isfinite(width))
        return defaultColumnWidth;
    return std::clamp(width, minColumnWidth, maxColumnWidth);
}

void ResizableEditableTable::setColumns(QList<Column> columns)
{
    for (int c = 0; c < columns.size(); ++c)
        columns[c].width = normalizedWidth(c, columns[c].width);
    _columns = std::move(columns);
    if (_focused && _focused->column >= _columns.size())
        closeEditor();
    setOffsets(_xOffset, _yOffset);
}

void ResizableEditableTable::setRowCount(int rows)
{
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
    const double w0 = _columns.isEmpty() ? 0 : _columns.first().width;
    const double view = std::max(0.0, std::max(0.0, double(width()) - deleteColumnWidth) - w0);
    return std::clamp(_xOffset - std::max(0.0, scrolledColumnsWidth() - view), 0.0, double(trailingWidth));
}

double ResizableEditableTable::bodyHeight() const
{
    return std::max(minBodyHeight, double(height() - headerHeight - footerHeight));
}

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
    return std::max(0.0, scrolledContentWidth() - std::max(0.0, width() - fixed));
}

double ResizableEditableTable::maxVerticalOffset() const
{
    return std::max(0.0, double(_rows) * rowHeight - bodyHeight());
}

void ResizableEditableTable::setOffsets(double x, double y)
{
    _xOffset = std::clamp(x, 0.0, maxHorizontalOffset());
    _yOffset = std::clamp(y, 0.0, maxVerticalOffset());
    layoutScrollbars();
    placeEditor();
    update();
}

QRectF ResizableEditableTable::cellRect(int row, int column) const
{
    if (column < 0 || column >= _columns.size())
        return {};
    const double w0 = _columns.first().width;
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
    if (x < deleteColumnWidth + w0)
        return 0;
    const double content = x - deleteColumnWidth - w0 + _xOffset;
    double left = 0;
    for (int c = 1; c < _columns.size(); ++c) {
        if (content < left + _columns.at(c).width)
            return c;
        left += _columns.at(c).width;
    }
    return std::nullopt;
}

std::optional<int> ResizableEditableTable::rowAt(double y) const
{
    if (y < headerHeight || y >= headerHeight + bodyHeight())
        return std::nullopt;
    const int row = int(std::floor((y - headerHeight + _yOffset) / rowHeight));
    return row >= 0 && row < _rows ? std::optional<int>(row) : std::nullopt;
}

std::optional<int> ResizableEditableTable::resizeHandleAt(const QPointF &point) const
{
    if (point.y() < 0 || point.y() >= headerHeight)
        return std::nullopt;
    for (int c = 1; c < _columns.size(); ++c) {
        const double right = cellRect(0, c).right();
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
    const double trailing = trailingWidthInView();
    const double columnsView = std::max(0.0, view - trailing);
    const double columns = scrolledColumnsWidth();
    const double contentHeight = double(_rows) * rowHeight;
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
    setOffsets(_xOffset, _yOffset);
}

// --- painting ---

void ResizableEditableTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (_columns.isEmpty())
        return;
    const double w0 = _columns.first().width;
    painter.save();
    painter.setClipRect(QRectF(deleteColumnWidth + w0, 0, std::max(0.0, width() - deleteColumnWidth - w0), height()));
    paintCells(painter, 1, int(_columns.size()) - 1, 0);
    paintAddColumnButton(painter);
    painter.restore();
    painter.save();
    painter.setClipRect(QRectF(deleteColumnWidth, 0, w0, height()));
    paintCells(painter, 0, 0, 0);
    painter.restore();

    // The delete button of the data row whose slot the pointer is over.
    if (_hoveredDeleteSlot && _source.rowHasData && _source.rowHasData(*_hoveredDeleteSlot)) {
        const QRectF cell = cellRect(*_hoveredDeleteSlot, 0);
        const QRectF box(3, cell.center().y() - 7, 14, 14);
        painter.setClipRect(QRectF(0, headerHeight, deleteColumnWidth, bodyHeight()));
        painter.drawPixmap(box, _deleteIcon, _deleteIcon.rect());
    }
}

void ResizableEditableTable::paintAddColumnButton(QPainter &painter)
{
    const QRectF box = addColumnButtonRect();
    if (box.isEmpty() || box.right() < 0 || box.left() > width())
        return;
    const bool hovered = _pointer && box.contains(*_pointer);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(hovered ? QColor(Qt::black) : lockedText, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QPixmap &icon = hovered ? _addIconHovered : _addIcon;
    painter.drawPixmap(QRectF(box.center().x() - 9, box.center().y() - 9, 18, 18), icon, icon.rect());
    painter.restore();
}

void ResizableEditableTable::paintCells(QPainter &painter, int firstColumn, int lastColumn, double)
{
    const TextStyle headerStyle = KitText::style(textColor, 14, 300);
    const TextStyle cellStyle = KitText::style(textColor, 14, 300);
    const TextStyle computedStyle = KitText::style(mutedText, 14, 300);
    const TextStyle lockedStyle = KitText::style(lockedText, 14, 300);
    const TextStyle footerStyle = footerTextStyle();
    const QFontMetricsF headerMetrics = KitText::metrics(headerStyle);
    const double body = bodyHeight();
    const int firstRow = std::max(0, int(std::floor(_yOffset / rowHeight)));
    const int lastRow = std::min(_rows - 1, int(std::floor((_yOffset + body) / rowHeight)));
    const double viewRight = width();

    for (int c = firstColumn; c <= lastColumn && c < _columns.size(); ++c) {
        const QRectF column = cellRect(0, c);
        if (column.right() < 0 || column.left() > viewRight)
            continue;
        const bool computed = _source.isComputed && _source.isComputed(c);

        // Body.
        painter.save();
        painter.setClipRect(QRectF(column.left(), headerHeight, column.width(), body), Qt::IntersectClip);
        for (int r = firstRow; r <= lastRow; ++r) {
            const QRectF cell = cellRect(r, c);
            const bool focused = _focused && _focused->row == r && _focused->column == c;
            const bool hasData = _source.rowHasData && _source.rowHasData(r);
            const bool marked = hasData && _source.isRowMarked && _source.isRowMarked(r);
            if (focused)
                painter.fillRect(cell, focusedFill);
            else if (marked)
                painter.fillRect(cell, markedFill);
            else if (computed && hasData)
                painter.fillRect(cell, computedFill);
            if (marked && c == 0)
                painter.drawPixmap(rowMarkRect(r), _rowMark, _rowMark.rect());
            painter.setPen(gridLine);
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
            painter.drawLine(cell.topRight(), cell.bottomRight());
            if (c == 0)
                painter.drawLine(cell.topLeft(), cell.bottomLeft());
            if (focused)
                continue;
            const std::optional<QPointF> pointer =
                _pointer && cell.contains(*_pointer) ? std::optional<QPointF>(*_pointer - cell.topLeft()) : std::nullopt;
            if (_source.paintCell) {
                painter.save();
                const bool drawn = _source.paintCell(painter, cell, r, c, pointer);
                painter.restore();
                if (drawn)
                    continue;
            }
            if (hasData && _source.text) {
                const QString text = _source.text(r, c);
                const bool locked = _source.isLocked && _source.isLocked(r, c);
                if (!text.isEmpty())
                    KitText::drawLine(painter, cell.adjusted(cellPadding, 0, -cellPadding, 0),
                                      locked ? lockedStyle : computed ? computedStyle : cellStyle, text,
                                      Qt::AlignLeft | Qt::AlignVCenter);
            }
        }
        painter.restore();

        // Header.
        // Borders on top and right (and left for the first column), 2 px at the bottom; the
        // first and the last column round the table's top corners.
        const QRectF header(column.left(), 0, column.width(), headerHeight);
        const QRectF inner = header.adjusted(0.5, 0.5, -0.5, 0);
        const QPainterPath outline = headerOutline(inner, c == 0, c == _columns.size() - 1);
        QPainterPath area = outline;
        area.lineTo(inner.bottomLeft());
        area.closeSubpath();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(area, headerFill);
        painter.setPen(QPen(gridLine, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
        painter.restore();
        painter.fillRect(QRectF(header.left(), header.bottom() - 2, header.width(), 2), gridLine);
        const Column &info = _columns.at(c);
        if (info.iconHeader) {
            painter.drawPixmap(QRectF(header.left() + 12, header.center().y() - 9, 18, 18), _headerIcon, _headerIcon.rect());
        } else {
            const QRectF textBox = header.adjusted(headerPadding, 6, -headerPadding, -6);
            const QStringList lines = headerTitleLines(info.title, headerMetrics, textBox.width());
            const double lineHeight = headerMetrics.height();
            double y = textBox.center().y() - lineHeight * lines.size() / 2;
            for (const QString &line : lines) {
                KitText::drawLine(painter, QRectF(textBox.left(), y, textBox.width(), lineHeight), headerStyle, line,
                                  Qt::AlignLeft | Qt::AlignVCenter);
                y += lineHeight;
            }
        }

        // Footer.
        const QRectF footer = footerRect(c);
        painter.fillRect(footer, headerFill);
        painter.setPen(gridLine);
        painter.drawLine(footer.topLeft(), footer.topRight());
        painter.drawLine(footer.topRight(), footer.bottomRight());
        painter.drawLine(QPointF(footer.left(), footer.bottom() - 1), QPointF(footer.right(), footer.bottom() - 1));
        if (c == 0)
            painter.drawLine(footer.topLeft(), footer.bottomLeft());
        if (_source.footer) {
            const QString text = _source.footer(c);
            if (!text.isEmpty())
                KitText::drawLine(painter, footerTextBox(c), footerStyle, text, Qt::AlignLeft | Qt::AlignVCenter);
            if (const std::optional<QRectF> mark = footerMarkRect(c))
                painter.drawPixmap(*mark, _autoMark, _autoMark.rect());
        }
    }
}

QRectF ResizableEditableTable::rowMarkRect(int row) const
{
    const QRectF cell = cellRect(row, 0);
    return QRectF(cell.right() - 6 - rowMarkSize, cell.center().y() - rowMarkSize / 2, rowMarkSize, rowMarkSize);
}

QRectF ResizableEditableTable::footerRect(int column) const
{
    const QRectF cell = cellRect(0, column);
    return QRectF(cell.left(), headerHeight + bodyHeight(), cell.width(), footerHeight);
}

// A computed total keeps 24 px on its right for the auto mark. The first cell names the row
// and never carries a mark, so its word takes the narrow column's width.
QRectF ResizableEditableTable::footerTextBox(int column) const
{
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
    if (!_source.footerMarked || !_source.footer || !_source.footerMarked(column) || _source.footer(column).trimmed().isEmpty())
        return std::nullopt;
    const QRectF footer = footerRect(column);
    return QRectF(footer.right() - 6 - 15, footer.bottom() - 6 - 15, 15, 15);
}

// --- editing and focus ---

bool ResizableEditableTable::focusCell(int row, int column)
{
    if (row < 0 || row >= _rows || column < 0 || column >= _columns.size() || !_source.canFocus
        || !_source.canFocus(row, column))
        return false;
    commitEditor();
    _focused = TableNavigation::Cell{row, column};
    ensureVisible(row, column);
    const EditorKind kind = _source.editorKind ? _source.editorKind(column) : EditorKind::text;
    const QValidator *previous = _editor->validator();
    _editor->setValidator(nullptr);
    delete previous;
    _editor->setMaxLength(32767);
    if (kind == EditorKind::number) {
        _editor->setValidator(new CharacterFilterValidator(isNumberCharacter, _editor));
    } else if (kind == EditorKind::digitsAndPoints) {
        _editor->setValidator(new CharacterFilterValidator(isDigitOrPoint, _editor));
    } else if (kind == EditorKind::date) {
        _editor->setValidator(new DateMaskValidator(_editor));
        _editor->setMaxLength(10);
    }
    _editor->setText(_source.editText ? _source.editText(row, column) : QString());
    _editor->setPlaceholderText(kind == EditorKind::date ? translate(QStringLiteral("registry_date_input_mask")) : QString());
    placeEditor();
    _editor->show();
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
    _editor->setGeometry(cell.toRect().adjusted(0, 0, 1, 1));
}

void ResizableEditableTable::commitEditor()
{
    if (_focused)
        emit cellCommitted(_focused->row, _focused->column, _editor->text());
}

void ResizableEditableTable::closeEditor()
{
    _focused.reset();
    _editor->hide();
    update();
}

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
        if (event->type() == QEvent::KeyPress && handleNavigationKey(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::FocusOut && _focused) {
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
    QPointF delta = !pixels.isNull() ? QPointF(pixels) : QPointF(event->angleDelta()) / 120.0 * (rowHeight * 3);
    if (event->modifiers() & Qt::ShiftModifier)
        delta = QPointF(delta.y(), delta.x());
    setOffsets(_xOffset - delta.x(), _yOffset - delta.y());
    event->accept();
}

ResizableEditableTable::Hit ResizableEditableTable::hitAt(const QPointF &at) const
{
    using Kind = Hit::Kind;
    if (_columns.isEmpty())
        return {};
    if (const std::optional<int> handle = resizeHandleAt(at))
        return {Kind::resizeHandle, std::nullopt, handle};
    const std::optional<int> row = rowAt(at.y());
    if (row && at.x() < deleteColumnWidth)
        return {Kind::deleteSlot, row, std::nullopt};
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
        if (focusCell(*hit.row, *hit.column))
            return;
        break;
    case Hit::Kind::none:
    case Hit::Kind::header:
    case Hit::Kind::footer:
        break;
    }
    commitEditor();
    closeEditor();
    setFocus(Qt::MouseFocusReason);
    if (hit.kind == Hit::Kind::cell && !(_source.isLocked && _source.isLocked(*hit.row, *hit.column)))
        emit cellTapped(*hit.row, *hit.column, at - cellRect(*hit.row, *hit.column).topLeft());
}

void ResizableEditableTable::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (_resizing) {
        const double width = normalizedWidth(*_resizing, _resizeStartWidth + at.x() - _resizeStartX);
        if (width != _columns.at(*_resizing).width) {
            _columns[*_resizing].width = width;
            setOffsets(_xOffset, _yOffset);
            emit columnResized(*_resizing, width);
        }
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
    case Hit::Kind::resizeHandle:
    case Hit::Kind::header: {
        // The header shows its hint with the title above it; a column without a hint shows none.
        const Column &info = _columns.at(*hit.column);
        const QString hint = info.hint.trimmed();
        const QString title = info.title.trimmed();
        const QRectF header(cellRect(0, *hit.column).left(), 0, info.width, headerHeight);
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
    _hoveredDeleteSlot.reset();
    _pointer.reset();
    _hint.hide();
    update();
    update(QRect(0, headerHeight, deleteColumnWidth, int(bodyHeight())));
}
