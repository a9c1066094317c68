#pragma once

#include "common/widgets/sensor_issues/sensor_issue_data.h"

#include <QLabel>

#include <functional>

// An issue's longer explanation followed directly by the support link, wrapping within
// `maxWidth`. The link runs the caller's support action, else opens the support chooser.
class SensorIssueDescription : public QLabel {
    Q_OBJECT
public:
    SensorIssueDescription(SensorIssueData issue, qreal maxWidth, std::function<void()> onSupportTap = {},
                           QWidget *parent = nullptr);

    const SensorIssueData &issue() const { return _issue; }
    QString supportText() const;
    // What a tap on the link does.
    void activateSupportLink();

    // As wide as the text wants, up to `maxWidth`, and as high as it then wraps.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The text never gets wider than `maxWidth`, whatever width the layout offers.
    int heightForWidth(int width) const override;

private:
    int documentHeight(int width) const;

    SensorIssueData _issue;
    std::function<void()> _onSupportTap;
    qreal _maxWidth;
};
