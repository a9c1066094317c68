#pragma once

#include "charts_for_all_sensors/application/all_sensors_chart_values.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/keyed_rows.h"
#include "platform/state/effect.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class ChartForAllSensorsPageController;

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
