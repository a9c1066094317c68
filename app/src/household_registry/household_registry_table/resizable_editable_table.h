#pragma once

#include "household_registry/household_registry_table/table_navigation.h"

#include "common/widgets/tooltip/registry_hint_tooltip.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPainter;
class TableScrollbar;

// A spreadsheet-like table for up to a thousand rows and a hundred columns: a frozen first
// column, a header with resize handles, a footer, a strip of row-delete buttons and painted
// scrollbars. Cells are painted, not widgets; one line editor is laid over the focused cell.
// What the cells hold comes from the owner through `Source`.
class ResizableEditableTable : public QWidget {
    Q_OBJECT

public:
    static constexpr int deleteColumnWidth = 20;
    static constexpr int headerHeight = 60;
    static constexpr int rowHeight = 36;
    static constexpr int footerHeight = 40;
    static constexpr int trailingWidth = 96;
    static constexpr double minColumnWidth = 80;
    static constexpr double maxColumnWidth = 420;
    static constexpr double firstColumnWidth = 70;
    static constexpr double defaultColumnWidth = 140;
    static constexpr int addColumnButtonSize = 44;
    static constexpr double minBodyHeight = 180;

    // What an editor takes: any text; digits, commas, points and minus signs; digits and
    // points only; a date typed as DD.MM.YYYY.
    enum class EditorKind { text, number, digitsAndPoints, date };

    struct Column {
        QString title;
        QString hint; // shown with the title when the header is hovered
        double width = defaultColumnWidth;
        bool iconHeader = false;
    };

    struct Source {
        std::function<QString(int row, int column)> text;
        std::function<QString(int row, int column)> editText;
        std::function<QString(int column)> footer;
        // Footer totals that are computed: drawn with the auto mark (and its hint) when not blank.
        std::function<bool(int column)> footerMarked;
        std::function<bool(int row, int column)> canFocus;
        std::function<bool(int row)> rowHasData;
        std::function<bool(int column)> isComputed;
        std::function<EditorKind(int column)> editorKind;
        // Cells the owner draws itself (add buttons, pickers, avatars): true when it drew the
        // content. `pointer` is where the mouse rests in the cell, when it does.
        std::function<bool(QPainter &, const QRectF &cell, int row, int column, std::optional<QPointF> pointer)> paintCell;
        // The hint of the point `inCell` of a body cell (empty: none).
        std::function<QString(int row, int column, QPointF inCell)> hintAt;
        // Whether a tap at the point `inCell` of a body cell presses a button the owner draws
        // there (an add button): the pointer shows a pointing hand over it.
        std::function<bool(int row, int column, QPointF inCell)> buttonAt;
        // Cells shown greyed that react to nothing.
        std::function<bool(int row, int column)> isLocked;
        // Rows shown tinted with a mark at the end of their first cell (what the owner could
        // not store); a tap on the mark is `rowMarkTapped`, hovering it shows `rowMarkHint`.
        std::function<bool(int row)> isRowMarked;
        QString rowMarkHint;
    };

    explicit ResizableEditableTable(QWidget *parent = nullptr);
    ~ResizableEditableTable() override;

    void setSource(Source source);
    // Widths are clamped: the first column is always 70, the others 80 to 420.
    void setColumns(QList<Column> columns);
    void setRowCount(int rows);
    const QList<Column> &columns() const { return _columns; }
    int rowCount() const { return _rows; }
    // Repaints the cells from the source; an open editor keeps what the user typed.
    void refreshCells();

    static double normalizedWidth(int column, double width);

    // The focused cell, when the editor is open.
    std::optional<TableNavigation::Cell> focusedCell() const { return _focused; }
    bool focusCell(int row, int column);
    QLineEdit *editor() const { return _editor; }

    double horizontalOffset() const { return _xOffset; }
    double verticalOffset() const { return _yOffset; }
    void setOffsets(double x, double y);
    double maxHorizontalOffset() const;
    double maxVerticalOffset() const;
    // The text a cell shows (empty for an empty row).
    QString cellDisplayText(int row, int column) const;
    // The cell's box in the widget, scrolled as it is now.
    QRectF cellRect(int row, int column) const;
    // The mark of a marked row, at the end of its first cell.
    QRectF rowMarkRect(int row) const;
    // The add-column button at the end of the header, scrolled as it is now.
    QRectF addColumnButtonRect() const;
    // A footer cell's text as drawn, cut with an ellipsis to the room its cell leaves.
    QString footerShownText(int column) const;
    // The hint shown now, if any.
    QString shownHint() const { return _hint.message(); }

    // What lies under a point: the one hit test that presses, hints and the pointer's shape
    // all follow.
    struct Hit {
        enum class Kind { none, resizeHandle, deleteSlot, addColumn, rowMark, header, footer, cell };
        Kind kind = Kind::none;
        std::optional<int> row;
        std::optional<int> column;
    };
    Hit hitAt(const QPointF &at) const;
    // The pointer's shape at a point: a resize arrow over a header border, a pointing hand over
    // a delete button, the add-column button, a row's mark and the owner's buttons in cells.
    Qt::CursorShape cursorAt(const QPointF &at) const;
    // The row whose delete button shows: the pointer is over that row's delete slot.
    std::optional<int> deleteButtonRow() const { return _hoveredDeleteSlot; }
    TableScrollbar *horizontalBar() const { return _horizontal; }
    TableScrollbar *verticalBar() const { return _vertical; }

signals:
    void cellEdited(int row, int column, const QString &text);    // every keystroke
    // Enter, Tab, leaving the cell: only when its text is not what the cell opened with.
    void cellCommitted(int row, int column, const QString &text);
    void columnResized(int column, double width);
    void deleteRowRequested(int row);
    // A tap on a body cell that takes no typing (pickers, add buttons), not on a locked one.
    void cellTapped(int row, int column, QPointF inCell);
    void addColumnRequested();
    void rowMarkTapped(int row);

// Left alike in the painted grids: the Qt event handlers they override.
protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double scrolledContentWidth() const;
    double bodyHeight() const;
    double scrolledColumnsWidth() const;
    double trailingWidthInView() const;
    double columnLeft(int column) const; // in content coordinates of the scrolled part
    std::optional<int> columnAt(double x) const;
    std::optional<int> rowAt(double y) const;
    std::optional<int> resizeHandleAt(const QPointF &point) const;
    bool handleNavigationKey(QKeyEvent *event);
    void ensureVisible(int row, int column);
    void placeEditor();
    void commitEditor();
    void closeEditor();
    void layoutScrollbars();
    void paintCells(QPainter &painter, int firstColumn, int lastColumn, double xShift);
    void paintAddColumnButton(QPainter &painter);
    QRectF footerRect(int column) const;
    QRectF footerTextBox(int column) const;
    // Where the auto mark of a column's footer sits, when that footer shows one.
    std::optional<QRectF> footerMarkRect(int column) const;
    void updateHint(const QPointF &at);

    Source _source;
    QList<Column> _columns;
    int _rows = 0;
    double _xOffset = 0;
    double _yOffset = 0;
    std::optional<TableNavigation::Cell> _focused;
    QLineEdit *_editor = nullptr;
    QString _openedText; // what the open editor showed when its cell was focused
    TableScrollbar *_horizontal = nullptr;
    TableScrollbar *_vertical = nullptr;
    std::optional<int> _hoveredDeleteSlot; // the data row whose delete slot the pointer is over
    std::optional<int> _resizing;
    double _resizeStartX = 0;
    double _resizeStartWidth = 0;
    QPixmap _deleteIcon;
    QPixmap _headerIcon;
    QPixmap _addIcon;
    QPixmap _autoMark;
    QPixmap _addIconHovered;
    QPixmap _rowMark;
    std::optional<QPointF> _pointer;
    PaintedHint _hint;
};
