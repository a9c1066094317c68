#pragma once

#include <QWidget>

class QVBoxLayout;

// How a wizard step's page is framed.
struct WizardStepFrameOptions {
    double cardWidth = 550;
    double cardHeight = 640;
    // On the root route "/" the step shows no app bar and no back button, only 56 px of
    // space at the top.
    bool rootRouteRule = false;
    // A divider above the bottom button.
    bool dividerAboveButton = true;
};

// The frame every wizard step shares: the inner app bar on narrow windows, the page card
// with its back button on wide ones; a scrolling content column and the main button at
// the bottom.
class WizardStepFrame : public QWidget {
    Q_OBJECT
public:
    WizardStepFrame(QWidget *content, QWidget *bottomButton, WizardStepFrameOptions options = {},
                    QWidget *parent = nullptr);

protected:
    // A tap outside the fields takes the keyboard focus away.
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// The child with the side space the page's heading has (40 on wide windows, else 20).
QWidget *withPageSidePadding(QWidget *child);
