#pragma once

#include "charts_for_all_sensors/application/all_sensors_chart_values.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/keyed_rows.h"
#include "common/widgets/windowed_rows.h"
#include "platform/state/effect.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class ChartForAllSensorsPageController;
class QBoxLayout;
class QVBoxLayout;

// The shimmering skeleton shown while the list cannot show anything yet: a title, a
// control row, a chart and the value cards.
class PageLoader : public QWidget {
    Q_OBJECT
public:
    explicit PageLoader(QWidget *parent = nullptr);
};

// The value cards under a chart, error cards first.
class SensorsWrap : public QWidget {
    Q_OBJECT
public:
    SensorsWrap(ChartForAllSensorsPageController &controller, const QString &mark, bool isCompact,
                QWidget *parent = nullptr);

    ~SensorsWrap() override;

    QStringList cardTexts() const; // "title|value" of each card, for checks
    static QString valueText(const QString &mark, std::optional<double> value);
    // The cards as they stand, in order.
    std::vector<QWidget *> cards() const { return _rows->rows(); }

private:
    void rebuild();
    QColor colourOf(const SensorChart &card) const;

    ChartForAllSensorsPageController &_controller;
    QString _mark;
    bool _isCompact;
    QList<std::pair<QString, QString>> _cards;
    std::unique_ptr<KeyedRows<SensorChart, int>> _rows;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

// The five range chips of an indicator: a spread row on narrow windows (width only), a
// scrolling row otherwise.
class RangeSelectorForMark : public QWidget {
    Q_OBJECT
public:
    RangeSelectorForMark(ChartForAllSensorsPageController &controller, const QString &mark, bool isCompact,
                         QWidget *parent = nullptr);

    bool isCompact() const { return _isCompact; }

private:
    void showChips();

    bool _isCompact;
    QPointer<ChartForAllSensorsPageController> _owner;
    QString _mark;
    QString _current;
    QWidget *_holder = nullptr;
    QBoxLayout *_row = nullptr;
    // The chip of each range, by its key.
    QHash<QString, QWidget *> _chips;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

// The range control of a chart: the drop-down on wide cards; the chips on narrow ones,
// replaced by the selected value's stage and time while the pointer rests on the chart; the
// content that comes in fades in over crossFadeMs.
class RangeBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int crossFadeMs = 200;

    RangeBar(ChartForAllSensorsPageController &controller, const QString &mark, bool isWide, QWidget *parent = nullptr);

    QWidget *content() const { return _content; }

private:
    void show(bool selected);

    ChartForAllSensorsPageController &_controller;
    QString _mark;
    QVBoxLayout *_column;
    QPointer<QWidget> _content;
    int _shown = -1;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
    // Feeds the shown stage and time every selected value, not only the first.
    std::unique_ptr<Effect> _valuesEffect;
};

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

// The "All charts" page: the route's page on narrow windows, the inner page's sub-page
// "all_sensors" on wide ones.
class ChartForAllSensorsPage : public QWidget {
    Q_OBJECT
public:
    ChartForAllSensorsPage(ChartForAllSensorsPageController &controller, bool isInline = false,
                           std::function<void()> onBack = {}, QWidget *parent = nullptr);

    bool isWideLayout() const { return _isWide; }
    ChartList *list() const;
    PageLoader *loader() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void rebuildBody();
    void goBack();

    ChartForAllSensorsPageController &_controller;
    bool _isInline;
    std::function<void()> _onBack;
    bool _isWide = false;
    int _builtWidth = -1;
    QPointer<QWidget> _frame;
    QVBoxLayout *_outer;
    QVBoxLayout *_body = nullptr;
    QPointer<QWidget> _bodyContent;
    int _bodyKind = -1;
    DeferredRebuild _rebuild;
    DeferredRebuild _relayout;
    std::unique_ptr<Effect> _effect;
};
