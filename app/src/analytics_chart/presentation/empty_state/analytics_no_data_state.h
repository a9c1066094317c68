#pragma once

#include <QWidget>

#include <functional>

// The analytics tab of a section without any readings: a blurred picture of a chart and its
// table with a card that sends the grower to the indicators tab.
class AnalyticsNoDataState : public QWidget {
    Q_OBJECT
public:
    AnalyticsNoDataState(std::function<void()> onGoToIndicators, QWidget *parent = nullptr);

    // clamp(window height − 190, 560, 760).
    static int heightFor(double windowHeight);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _fit();
};

// The picture behind the blur: a chart outline with a few curves over a table of bars.
class AnalyticsNoDataBackground : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The card over the blur.
class AnalyticsNoDataDialog : public QWidget {
    Q_OBJECT
public:
    explicit AnalyticsNoDataDialog(std::function<void()> onGoToIndicators, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
