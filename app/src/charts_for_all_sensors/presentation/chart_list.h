#pragma once

#include "charts_for_all_sensors/application/all_sensors_chart_values.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/windowed_rows.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class ChartForAllSensorsPageController;
class QVBoxLayout;

// One indicator of the list: title, range control (and, on wide cards, the sensors field),
// the chart and its value cards.
class ChartListElement : public QWidget {
    Q_OBJECT
public:
    ChartListElement(ChartForAllSensorsPageController &controller, const QString &mark, QSize chartSize, bool isWide,
                     QWidget *parent = nullptr);

    static QString titleOf(const QString &mark);
    QString mark() const { return _mark; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _mark;
    bool _isWide;
};

// The charts of the visible indicators, in the fixed order; the "no data" text without any,
// and the failure text in its place when the all-indicators request failed. A farm has some
// forty indicators, each a chart of a day of points: only the charts in view of the page's
// scroll (and one either side) are made, and a scroll makes the ones that come into view.
class ChartList : public QWidget {
    Q_OBJECT
public:
    ChartList(ChartForAllSensorsPageController &controller, QSize chartSize, bool isWide, QWidget *parent = nullptr);
    ~ChartList() override;

    QStringList shownMarks() const { return _shown; }
    // The charts made now, in the list's order.
    QList<ChartListElement *> madeElements() const;

    // One indicator's place in the list; every chart but the first has the band above it on
    // narrow windows.
    struct Item {
        QString mark;
        bool first = false;
    };

private:
    void rebuild();
    void showEmpty(bool failed);

    ChartForAllSensorsPageController &_controller;
    QSize _chartSize;
    bool _isWide;
    QStringList _shown;
    bool _shownFailure = false;
    bool _built = false;
    QVBoxLayout *_column;
    QWidget *_host;
    QPointer<QWidget> _empty;
    std::unique_ptr<WindowedRows<Item>> _rows;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};
