#pragma once

#include "common/widgets/tooltip/registry_hint_tooltip.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_editable_cell.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_photo_bubble.h"
#include "inner_page/monitoring_table/all_stages_table/presentation/stage_bar_geometry.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_rows.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_geometry.h"

#include "common/models/task_model.h"

#include <QDate>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QProperty>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class Effect;
class MonitoringTableController;
class QScrollBar;
class QLabel;

// The monitoring grid: a frozen column of parameter titles, one horizontal scroll shared by
// the day headers and the day cells (through the given scroll bar, which the tab's
// scrollbar drives too), a pinned category title above the body and fixed 40-high rows.
// Cells are painted, only the visible ones; one editor is laid over the cell being edited.
// The title column and the day columns are one painted body, so they can never drift
// apart vertically.
class MonitoringGrid : public QWidget {
    Q_OBJECT
public:
    struct Cell
    {
        int entry = 0; // index into entries()
        int day = 0;   // index into the shown days
        friend bool operator==(const Cell &, const Cell &) = default;
    };

    MonitoringGrid(MonitoringTableController &controller, QScrollBar *horizontal, MonitoringResponsiveLayout layout,
                   QWidget *parent = nullptr);
    ~MonitoringGrid() override;

    const QList<monitoring_geometry::BodyEntry> &entries() const { return _entries; }
    // The pinned category title; it follows the vertical scroll without a rebuild.
    QProperty<QString> pinnedTitle;
    int rebuildCount() const { return _rebuilds; }

    double verticalOffset() const { return _yOffset; }
    double maxVerticalOffset() const;
    void setVerticalOffset(double offset);
    double horizontalOffset() const;
    double rightContentWidth() const;
    double visibleRightWidth() const;
    // Room after the average column when the days overflow, so the last column can scroll
    // clear of the edge.
    void setTrailingSpace(double space);

    MonitoringEditableCell *editor() const { return _editor; }
    std::optional<Cell> focusedCell() const;
    bool focusCell(Cell cell, bool fromKeyboard = true);
    bool isEditable(Cell cell) const;
    // The next editable cell in a direction; none at an edge.
    std::optional<Cell> neighbour(Cell from, MonitoringEditableCell::Direction direction) const;
    QRectF cellRect(Cell cell) const;
    std::optional<Cell> cellAt(QPointF point) const;
    QString cellText(Cell cell) const;
    MonitoringPhotoBubble *photoBubble() const { return _bubble; }
    // The hint beside the pointer (a stage bar, an info sign, an automatic marker, a
    // weather sign); empty while none is shown.
    QString shownHint() const { return _hint.message(); }
    // What the pointer at `point` shows a hint for; empty where there is none.
    QString hintAt(QPointF point) const;

    static QString weekdayKey(const QDate &day);

signals:
    void openPhotoDialog(const QString &parameterKey, const QDate &day);
    void openManualDialog(const QString &parameterKey, const QDate &day);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The grid's accessible face reads the painted rows and presses as a click does.
    friend class MonitoringGridAccessible;

    void rebuild();
    void refresh();
    double bodyTop() const;
    double bodyHeight() const;
    double rightLeft() const;
    const MonitoringRow *rowOf(int entry) const;
    QString parameterKeyOf(int entry) const;
    void ensureVisible(Cell cell);
    void placeEditor();
    static bool focusIsInAnOverlay();
    void offerRefusedCell(const QString &parameterKey, const QDate &day);
    void closeEditor();
    void onCommitted(const QString &parameterKey, const QDate &day, const QString &text);
    void onCellPressed(Cell cell, QPoint point);
    void updateHover(QPointF point);
    void showBubbleFor(std::optional<Cell> cell);
    // The cell being edited shows its bubble while it is the focused photo cell; a bubble the
    // pointer opened is left alone.
    void syncFocusedPhotoBubble();
    // The info sign after a row's title, for rows with a hint.
    std::optional<QRectF> infoSignRect(int entry) const;
    void scheduleBubbleHide();
    QRectF dayColumnsBounds() const;
    // The stage-timeline row: its "See all" cell, its prompt's button or one of its bars.
    struct StageHit {
        bool seeAll = false;
        bool selectStage = false;
        std::optional<StageBarSegment> segment = std::nullopt;
    };
    std::optional<StageHit> stageHitAt(QPointF point) const;
    // What a click on that part of the stage row does.
    void pressStage(const StageHit &hit);
    QList<StageBarGeometry> stageBars() const;
    void paintStageRow(QPainter &painter, QPointF origin, const QRectF &average);
    void paintCell(QPainter &painter, Cell cell, const QRectF &box, bool highlighted);
    void paintWeather(QPainter &painter, const QDate &day, const QRectF &box);

    MonitoringTableController &_controller;
    QPointer<QScrollBar> _horizontal;
    MonitoringResponsiveLayout _layout;
    QList<MonitoringRow> _rows;
    QList<QDate> _days;
    QList<monitoring_geometry::BodyEntry> _entries;
    QDate _today;
    double _yOffset = 0;
    double _trailing = 0;
    int _rebuilds = 0;
    std::optional<int> _hoveredEntry;
    QPointer<MonitoringEditableCell> _editor;
    QString _editorParameter;
    QDate _editorDay;
    MonitoringPhotoBubble *_bubble;
    std::optional<Cell> _bubbleCell;
    bool _pointerOnCell = false;
    PaintedHint _hint;
    bool _pointerOnBubble = false;
    QTimer _bubbleHide;
    std::unique_ptr<Effect> _effect;
};
