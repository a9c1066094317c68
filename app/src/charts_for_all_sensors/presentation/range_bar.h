#pragma once

#include "charts_for_all_sensors/application/all_sensors_chart_values.h"
#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class ChartDropdownField;
class ChartForAllSensorsPageController;
class QBoxLayout;
class QVBoxLayout;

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
