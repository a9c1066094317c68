#pragma once

#include <QWidget>

class CupertinoLoader;
class QVariantAnimation;

// The narrow member list's pull: how far the list is held beyond its top, as a progress of
// 0 to 1. A drag sets it from the distance (90 px is a full pull), an overscroll of the
// wheel adds to it, the end of the gesture drops it; changes under 0.01 are ignored, and
// nothing moves while a refresh runs (the indicator is then full).
class PullToRefreshState {
public:
    static constexpr double fullPull = 90;
    static constexpr double overscrollStep = 24;

    double progress() const { return _refreshing ? 1.0 : _progress; }
    bool isRefreshing() const { return _refreshing; }

    // Each answers whether the shown progress changed.
    bool dragged(double distanceBeyondTop);
    bool overscrolled(double overscroll);
    bool ended();
    void startRefresh() { _refreshing = true; }
    void finishRefresh();
    // Whether a release at the current pull asks for a refresh.
    bool isArmed() const { return !_refreshing && _progress >= 1.0; }

private:
    bool apply(double progress);

    double _progress = 0;
    bool _refreshing = false;
};

// The indicator above the narrow list: 48 × progress high (eased over 120 ms), with the
// 18-px spinner at the opacity of the progress while it has a height.
class MobileRefreshIndicator : public QWidget {
    Q_OBJECT
public:
    explicit MobileRefreshIndicator(QWidget *parent = nullptr);
    void setProgress(double progress);
    double progress() const { return _progress; }
    // The height it is moving to, and the spinner's opacity.
    double targetHeight() const { return 48 * _progress; }
    double spinnerOpacity() const;
    QSize sizeHint() const override;

private:
    void layOutSpinner();

    double _progress = 0;
    double _height = 0;
    CupertinoLoader *_spinner;
    QVariantAnimation *_animation;
};
