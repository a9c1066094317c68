#pragma once

#include "common/converters/date_time.h"
#include "common/styles/text_style.h"

#include <QWidget>

// The selected value's stage and time, in place of a chart's range controls while the
// pointer rests on the chart: "Stage <name>" (4 lines at most at a transition, else 2)
// and the value's date and time below.
class CurrentIndexInformation : public QWidget {
    Q_OBJECT
public:
    CurrentIndexInformation(const QString &stageLabel, const DateTime &time, bool isExpanded, QWidget *parent = nullptr);

    // Shows another selected value in place, as the pointer moves between slots.
    void setValues(const QString &stageLabel, const DateTime &time, bool isExpanded);

    QString stageText() const;
    // The stage line as shown, cut with an ellipsis at its last line.
    QStringList stageLines() const;
    QString timeText() const;

private:
    static TextStyle textStyle();

    class ClampedText *_stage;
    class QLabel *_time;
};
