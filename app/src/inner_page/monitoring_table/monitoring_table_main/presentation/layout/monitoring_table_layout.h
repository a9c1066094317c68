#pragma once

#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_rows.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_geometry.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class DeferredRebuild;
class Effect;
class HorizontalViewportScrollbar;
class InnerGrowingAreaPageController;
class MonitoringGrid;
class MonitoringHeader;
class MonitoringTableController;
class QScrollBar;
class QVBoxLayout;

// The table state of the tab: the header with its dates bar over the grid, the grid sized
// by the viewport layout, and the scrollbar under the day columns when they overflow.
class MonitoringReadyLayout : public QWidget {
    Q_OBJECT
public:
    MonitoringReadyLayout(MonitoringTableController &controller, InnerGrowingAreaPageController &inner,
                          MonitoringResponsiveLayout layout, QWidget *parent = nullptr);
    ~MonitoringReadyLayout() override;

    MonitoringGrid *grid() const { return _grid; }
    MonitoringHeader *header() const { return _header; }
    QScrollBar *horizontal() const { return _horizontal; }
    HorizontalViewportScrollbar *scrollbar() const { return _scrollbar; }
    MonitoringTableViewportLayout viewportLayout() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeGrid();
    void rebuildGrid();

    MonitoringTableController &_controller;
    InnerGrowingAreaPageController &_inner;
    MonitoringResponsiveLayout _layout;
    MonitoringHeader *_header;
    QWidget *_viewport;
    QScrollBar *_horizontal;
    MonitoringGrid *_grid = nullptr;
    HorizontalViewportScrollbar *_scrollbar;
    monitoring_geometry::ScrollToTodayOnce _scrollToToday;
    int _gridVersion = -1;
    std::unique_ptr<Effect> _effect;
};

// The monitoring tab (tab 8 of the growing area's page): while the page loads its
// indicators or the table loads, a blurred mock table with the loader; without a table, the
// same picture with the invitation to configure one; the settings; the table; or the
// error with a retry. A press anywhere in the tab leaves the field being typed in (unless it
// lands in that field) and clears the focused photo and chart cells.
class MonitoringTableLayout : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, empty, settings, ready, error };

    MonitoringTableLayout(MonitoringTableController &controller, InnerGrowingAreaPageController &inner,
                          QWidget *parent = nullptr);
    ~MonitoringTableLayout() override;

    Shown shown() const { return _shown; }
    QWidget *current() const { return _current; }
    MonitoringReadyLayout *ready() const;

    static Shown resolveShown(bool indicatorsLoading, MonitoringUiState state);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leaveFocusFor(QWidget *pressed);
    void rebuild();
    QWidget *buildLoading(bool withPopup);
    QWidget *buildError();
    QWidget *buildSettings();

    MonitoringTableController &_controller;
    InnerGrowingAreaPageController &_inner;
    QVBoxLayout *_column;
    QWidget *_current = nullptr;
    Shown _shown = Shown::loading;
    std::optional<Shown> _built;
    MonitoringPage _builtPage = MonitoringPage::mainTable;
    MonitoringResponsiveLayout _layout;
    std::unique_ptr<DeferredRebuild> _deferred;
    std::unique_ptr<Effect> _effect;
};
