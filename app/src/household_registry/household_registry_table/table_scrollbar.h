#pragma once

#include <QWidget>

#include <algorithm>

#include <functional>

// Where the thumb of a table scrollbar sits for an offset, and the offset a press or a drag
// on the track asks for. Lengths in pixels along the bar; the arrows are not part of it.
struct ScrollbarGeometry {
    static constexpr double minThumb = 24;

    double track = 0;     // the bar's length between the arrows
    double viewport = 0;  // the visible part of the content
    double content = 0;   // the whole content
    double offset = 0;    // scrolled distance
    // The scrolled view's own largest offset, which may lie beyond maxOffset (the table leaves
    // its trailing area out of the bar); maxOffset when negative.
    double limit = -1;

    double maxOffset() const;
    // Where presses, drags and arrow steps stop: the scrolled view's real extent.
    double largestOffset() const { return limit < 0 ? maxOffset() : std::max(limit, 0.0); }
    bool isNeeded() const { return maxOffset() > 0.5; }
    double thumbLength() const;
    double thumbStart() const;
    // The offset that centres the thumb on a press at `position` along the track.
    double offsetForPress(double position) const;
    // The offset after dragging the thumb by `delta` pixels, within [0, largestOffset].
    double offsetForDrag(double startOffset, double delta) const;
};

// A thin painted scrollbar with step arrows at both ends; zero size when nothing overflows.
class TableScrollbar : public QWidget {
    Q_OBJECT

public:
    static constexpr int thickness = 8;
    static constexpr int arrowLength = 12;
    static constexpr double arrowStep = 120;

    TableScrollbar(Qt::Orientation orientation, QWidget *parent = nullptr);

    // The content's extents; the bar hides itself when nothing overflows. `limit` is the
    // scrolled view's largest offset when it differs from content - viewport.
    void setExtents(double viewport, double content, double offset, double limit = -1);
    const ScrollbarGeometry &geometry() const { return _geometry; }

signals:
    // The offset the user asks for, already clamped to [0, largestOffset].
    void offsetRequested(double offset);

// Left alike in the painted widgets that take drags: the Qt event handlers they override.
protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double along(const QPointF &point) const;
    void request(double offset);

    Qt::Orientation _orientation;
    ScrollbarGeometry _geometry;
    bool _dragging = false;
    double _dragStartPosition = 0;
    double _dragStartOffset = 0;
};
