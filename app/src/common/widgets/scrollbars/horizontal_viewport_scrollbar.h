#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollBar;

// A thin scrollbar below a table that scrolls sideways inside a fixed viewport: an arrow at
// each end steps the view, a tap on the track centres the thumb on the tap, and a sideways
// drag anywhere on the track moves the view in proportion. It owns no position: it drives
// the table's horizontal scroll bar (its controller) and follows it.
class HorizontalViewportScrollbar : public QWidget {
    Q_OBJECT
public:
    struct Options {
        double viewportWidth = 0;
        double contentWidth = 0;
        double height = 8;
        double arrowWidth = 12;
        QColor color = QColor(0xFFDCDCDCu);
        double step = 120;
    };

    // What the bar shows for a bar `barWidth` wide.
    struct Geometry {
        double range = 0;     // how far the content scrolls
        double track = 0;     // the width between the arrows
        double thumb = 0;     // the thumb's width
        double travel = 0;    // how far the thumb moves
        double offset = 0;    // the scroll offset shown
        double thumbLeft = 0; // the thumb's left edge from the track's left edge
    };

    // `controller` is the table's horizontal scroll bar; null when the table has none yet.
    HorizontalViewportScrollbar(QScrollBar *controller, Options options, QWidget *parent = nullptr);

    // `offset` is absent when the controller is attached to no scroll view.
    static Geometry geometryFor(double barWidth, double viewportWidth, double contentWidth, double arrowWidth,
                                std::optional<double> offset);

    Geometry geometry() const;
    // The content fits the viewport: nothing is drawn and no space is taken.
    bool isShown() const;
    void setWidths(double viewportWidth, double contentWidth);
    void setController(QScrollBar *controller);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Press { None, LeftArrow, RightArrow, Track };

    void _stepScroll(double step);
    void _jumpToTap(double x);
    // `travel`: how far the pointer moved since the press; the view goes from the offset it
    // had then, so the rounding of each step to a whole pixel never adds up.
    void _dragBy(double travel);
    void _jumpTo(double offset);
    void _refreshShown();

    QPointer<QScrollBar> _controller;
    Options _options;
    Press _press = Press::None;
    double _pressX = 0;
    int _pressOffset = 0;
    bool _dragging = false;
};
