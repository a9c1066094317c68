#pragma once

#include <QPointer>
#include <QWidget>

// The wide layout's chart panel along the bottom of the window (the full width, 465 high,
// near-white with a grey 3-px top line) holding the chart page of one indicator. Until the
// chart pages exist it holds a placeholder chart page naming the indicator.
class ChartOverlayPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChartOverlayPanel(QWidget *parent = nullptr);

    // Builds the chart page again (a second chart was opened while the panel shows).
    void rebuild();
    QWidget *chartPage() const { return _page; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> _page;
};
