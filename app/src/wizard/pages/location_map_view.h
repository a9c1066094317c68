#pragma once

#include "map/web_mercator.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QPropertyNotifier>
#include <QWidget>

#include <optional>

class MapZoomButtons;
class SlippyMapWidget;
class WarmhouseLocationController;

// The location step's map: the marker at the selected point, a tap selects a point, and
// the camera follows the controller — a new centre while nothing is selected, a selected
// point at zoom 13. Camera moves wait for the end of the current event and for the map's
// first drawing. The narrow layout shows points 230 px above the middle, above its sheet.
class LocationMapView : public QWidget {
    Q_OBJECT
public:
    static constexpr double minZoom = 3;
    static constexpr double maxZoom = 18;
    static constexpr double fallbackZoom = 13;

    struct Options {
        QPointF pointOffset{};   // where a point shows relative to the middle
        bool wheelZoom = true;
        bool zoomButtons = true;
        bool hintBand = true;
    };

    LocationMapView(WarmhouseLocationController &controller, Options options, QWidget *parent = nullptr);

    SlippyMapWidget &map() const { return *_map; }
    bool isHintDismissed() const { return _hintDismissed; }
    MapZoomButtons *zoomButtons() const { return _zoomButtons; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void safeMove(const MapPoint &point, std::optional<double> zoom);
    void moveWithOffset(const MapPoint &point, std::optional<double> zoom);
    void onTap(const MapPoint &point);
    void dismissHint();

    WarmhouseLocationController &_controller;
    Options _options;
    SlippyMapWidget *_map;
    MapZoomButtons *_zoomButtons = nullptr;
    QWidget *_hint = nullptr;
    bool _hintDismissed = false;
    QPropertyNotifier _centreWatcher;
    QPropertyNotifier _selectionWatcher;
    Effect _marker;
};
