#pragma once

#include "analytics_chart/application/use_cases/analytics_chart_series.h"

#include <QWidget>

#include <functional>

// One row of the values panel: the series' colour dot, its title on up to two lines and its
// value at the cursor with the unit; hovered rows are shaded.
class AnalyticsValuesPanelRow : public QWidget {
public:
    AnalyticsValuesPanelRow(AnalyticsChartSeries series, AnalyticsChartPoint point, bool focused,
                            std::function<bool()> isHovered, std::function<void(bool)> onHover,
                            std::function<void()> onTap, QWidget *parent);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    AnalyticsChartSeries _series;
    AnalyticsChartPoint _point;
    bool _focused;
    std::function<bool()> _isHovered;
    std::function<void(bool)> _onHover;
    std::function<void()> _onTap;
};
