#pragma once

#include "common/widgets/tooltip/registry_hint_tooltip.h"
#include "inner_page/monitoring_table/all_stages_table/application/all_stages_table_controller.h"
#include "inner_page/monitoring_table/all_stages_table/presentation/stage_bar_geometry.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_geometry.h"

#include <QPointer>
#include <QPropertyNotifier>
#include <QWidget>

#include <functional>
#include <optional>

class HorizontalViewportScrollbar;
class QGridLayout;
class QScrollBar;

// The all-stages grid, painted: the frozen column of section names and, to its right, the
// dates, the weekdays and one row of stage bars per section or sector over the days. The
// names and the bars are one painted body, so they scroll vertically together and cannot
// drift apart. It reads the controller's rows, days and bars once: the page replaces the
// grid whenever the controller rebuilds.
class StagesTable : public QWidget {
    Q_OBJECT
public:
    static constexpr double headerRowHeight = 40;

    StagesTable(AllStagesTableController &controller, QScrollBar *horizontal, QWidget *parent = nullptr);

    double verticalOffset() const { return _yOffset; }
    double maxVerticalOffset() const;
    void setVerticalOffset(double offset);
    double horizontalOffset() const;
    double leftWidth() const;
    double gridWidth() const;
    double visibleDayWidth() const;
    double bodyHeight() const;
    const QList<QList<StageBarGeometry>> &bars() const { return _bars; }
    // The bar (or overdue button) under a point; rows by index.
    struct Hit {
        int row = -1;
        int bar = -1;
        bool isSelectStage = false;
    };
    std::optional<Hit> hitAt(QPointF point) const;
    // The hint beside the pointer over a bar; empty while none is shown.
    QString shownHint() const { return _hint.message(); }
    // The horizontal offset that centres today, once per days and width.
    void scrollToTodayOnce();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The table's accessible face reads the painted rows and presses as a click does.
    friend class StagesTableAccessible;

    double bodyTop() const { return 2 * headerRowHeight; }
    QRectF promptRect(int row) const;
    // What a click on a bar, an overdue button or a prompt does.
    void press(const Hit &hit);

    AllStagesTableController &_controller;
    QPointer<QScrollBar> _horizontal;
    QList<QDate> _days;
    QDate _today;
    QList<QList<StageBarGeometry>> _bars;
    double _yOffset = 0;
    monitoring_geometry::ScrollToTodayOnce _scrollToToday;
    PaintedHint _hint;
};

// The all-stages page inside the monitoring tab: its app bar with the way back and the
// grid, built anew on every rebuild of the controller.
class AllStagesTablePage : public QWidget {
    Q_OBJECT
public:
    AllStagesTablePage(AllStagesTableController &controller, std::function<void()> onBack, QWidget *parent = nullptr);

    StagesTable *table() const { return _table; }
    // The growing-area picker of the app bar (none without a growing area's controller);
    // beside the title in a window at least 768 wide and over 500 high, else below it.
    QWidget *picker() const { return _picker; }
    bool pickerBesideTitle() const { return _pickerBeside; }
    static bool hasPickerBesideTitle(QSizeF window);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildTable();
    void placeTable();
    void placeAppBar();

    AllStagesTableController &_controller;
    QGridLayout *_appBar = nullptr;
    QWidget *_titleRow = nullptr;
    QPointer<QWidget> _title;
    bool _titleLarge = true;
    QWidget *_picker = nullptr;
    bool _appBarPlaced = false;
    bool _pickerBeside = true;
    QWidget *_viewport = nullptr;
    QScrollBar *_horizontal = nullptr;
    HorizontalViewportScrollbar *_scrollbar = nullptr;
    QPointer<StagesTable> _table;
    QPropertyNotifier _versionWatcher;
    int _builtVersion = -1;
};
