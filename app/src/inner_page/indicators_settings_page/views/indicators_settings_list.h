#pragma once

#include "common/widgets/keyed_rows.h"

#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <memory>

class ClockTimer;
class DeferredRebuild;
class Effect;
class IndicatorsSettingsPageController;
class QScrollArea;
class QVBoxLayout;

// Scrolls an area while a drag rests near its top or bottom edge: every 16 ms by 12, while
// the pointer is within 100 of the edge and there is room, on the app-wide clock.
class EdgeAutoScroller {
public:
    static constexpr int edgeBand = 100;
    static constexpr int step = 12;

    explicit EdgeAutoScroller(QScrollArea *area);
    ~EdgeAutoScroller();

    // The pointer, in the area's own coordinates; restarts the timer.
    void start(QPoint position);
    void stop();
    bool isRunning() const { return bool(_timer); }

private:
    void _tick();

    QPointer<QScrollArea> _area;
    QPoint _position;
    std::unique_ptr<ClockTimer> _timer;
};

// The indicators in their order with a drag handle and a switch each. A row dragged by its
// handle is dropped where the pointer is let go; the switch turns the indicator on or off.
// Up to 550 wide the handle must be held before it drags. Rows are kept per indicator: a move
// or a switch changes the rows in place, and a drop looks its row's place up when it lands.
class IndicatorsSettingsList : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds longPressTime{500};
    // How far the pointer may wander during the hold before it no longer counts.
    static constexpr int longPressSlop = 18;

    IndicatorsSettingsList(IndicatorsSettingsPageController &controller, int sidePadding, QWidget *parent = nullptr);
    ~IndicatorsSettingsList() override;

    // The index a row dropped at `y` (list coordinates) moves to, counting the dragged row's
    // own slot: the number of rows whose middle lies above y.
    int dropIndexAt(int y) const;
    QList<QWidget *> rows() const;
    // What the handle of the indicator `code` reports while it is dragged.
    void dragMovedTo(QPoint globalPosition);
    void dragEndedAt(const QString &code, QPoint globalPosition);

signals:
    void dragMoved(QPoint globalPosition);
    void dragEnded();

private:
    void _show();

    IndicatorsSettingsPageController &_controller;
    QVBoxLayout *_column;
    std::unique_ptr<KeyedRows<QString>> _rows;
    std::unique_ptr<DeferredRebuild> _rebuild;
    std::unique_ptr<Effect> _effect;
};

// "/indicatorsSettingsPage" and the indicators screen of the wide settings dialog: the title
// and the list in a scroll area that follows a drag to its edges.
class IndicatorsSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit IndicatorsSettingsPage(IndicatorsSettingsPageController &controller, QWidget *parent = nullptr);
    // The dialog's form: no page frame, no title of its own.
    IndicatorsSettingsPage(IndicatorsSettingsPageController &controller, bool framed, QWidget *parent = nullptr);
    ~IndicatorsSettingsPage() override;

    IndicatorsSettingsList *list() const { return _list; }
    QScrollArea *scrollArea() const { return _scroll; }
    EdgeAutoScroller &autoScroller() { return *_scroller; }

private:
    IndicatorsSettingsList *_list;
    QScrollArea *_scroll;
    std::unique_ptr<EdgeAutoScroller> _scroller;
    std::unique_ptr<Effect> _effect;
};
