#pragma once

#include "common/widgets/sensor_issues/sensor_issue_data.h"
#include "common/widgets/tooltip/tooltip_bubble.h"

#include <QWidget>

// An issue's short coloured name. When the issue explains itself, the explanation shows
// at once in a tooltip while the pointer rests on the label and when the label is tapped.
class SensorIssueLabel : public QWidget {
    Q_OBJECT
public:
    explicit SensorIssueLabel(SensorIssueData issue, QWidget *parent = nullptr);

    const SensorIssueData &issue() const { return _issue; }
    bool hasTooltip() const;
    bool showsTooltip() const { return _tooltip.isShown(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static TextStyle tooltipStyle();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showTooltip();

    SensorIssueData _issue;
    ShownTooltip _tooltip;
    bool _pressed = false;
};
