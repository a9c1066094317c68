#pragma once

#include <QWidget>

#include <functional>

class QScrollArea;

// How a step page of a flow is framed.
struct FlowPageFrameOptions {
    double cardWidth = 550;
    double cardHeight = 640;
    // The app bar's back arrow and the card's back button; absent: close the current route.
    std::function<void()> onBack = {};
    // Centred in the narrow app bar (a logo), or nothing.
    QWidget *appBarTitle = nullptr;
    // A divider above the bottom widget.
    bool dividerAboveBottom = true;
};

// The frame of the pages of the planting flow, the treatment pages and the assistant's pages:
// the app bar on narrow windows, the page card with its back button on wide ones, a
// scrolling content column and an optional widget pinned at the bottom (the main button),
// kept at the side space of the page's fields.
class FlowPageFrame : public QWidget {
    Q_OBJECT
public:
    FlowPageFrame(QWidget *content, QWidget *bottom, FlowPageFrameOptions options = {}, QWidget *parent = nullptr);
    // A frame that fills `page`, its only child.
    static FlowPageFrame *fill(QWidget *page, QWidget *content, QWidget *bottom, FlowPageFrameOptions options = {});

    QScrollArea *scrollArea() const { return _scroll; }

protected:
    // A tap outside the fields takes the keyboard focus away.
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QScrollArea *_scroll = nullptr;
};
