#pragma once

#include "common/converters/date_time.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

// Where the visible window lies inside the loaded data, and a thumb that moves it: a tap
// puts the thumb's left edge at the tap and shifts at once, a drag shifts as it goes (the
// controller debounces those) and settles once more at its end. A drag that starts on the
// thumb moves it from where it was grabbed.
class AnalyticsViewportScrollbar : public QWidget {
    Q_OBJECT
public:
    static constexpr double minThumb = 18;

    struct Geometry {
        double thumbWidth = 0;
        double maxLeft = 0;
        double thumbLeft = 0;
        qint64 scrollableMicros = 0; // S
        qint64 offsetMicros = 0;     // window start − buffer start
    };

    struct Inputs {
        std::optional<DateTime> bufferStart;
        std::optional<DateTime> bufferEnd;
        std::optional<DateTime> visibleStart;
        std::optional<DateTime> visibleEnd;
        DateTime now;
        bool valuesOverlayOpen = false;
    };

    using Shift = std::function<void(std::chrono::microseconds, bool immediate)>;

    explicit AnalyticsViewportScrollbar(Shift onShift, QWidget *parent = nullptr);

    // Nothing when the window covers the whole loaded span or a bound is missing.
    static std::optional<Geometry> geometryFor(const Inputs &inputs, double trackWidth,
                                               std::optional<double> dragThumbLeft);

    void setInputs(Inputs inputs);
    std::optional<Geometry> currentGeometry() const;
    bool isDragging() const { return _dragging; }

    QSize sizeHint() const override;

// Left alike in the viewport scrollbars: only Qt's handlers; this one shifts a time window, that one a QScrollBar.
protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _jumpToLocalX(double x);
    void _applyThumbLeft(double left, bool immediate);
    void _settle();

    Shift _onShift;
    Inputs _inputs;
    bool _pressed = false;
    bool _dragging = false;
    bool _moved = false;
    bool _pressedOnThumb = false;
    double _pressX = 0;
    double _lastX = 0;
    std::optional<double> _dragThumbLeft;
    std::optional<double> _lastAppliedThumbLeft;
};
