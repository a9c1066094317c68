#pragma once

#include "map/web_mercator.h"

#include <QWidget>

#include <functional>
#include <optional>

class SlippyMapWidget;

// Zoom in, zoom out and "to the selected point", a column of three buttons on a dark strip
// at the map's right edge. Zooming keeps the camera's centre and stays within the limits;
// the buttons do nothing before the map was first drawn.
class MapZoomButtons : public QWidget {
    Q_OBJECT
public:
    static constexpr int buttonSize = 42;
    static constexpr int stripWidth = 45;

    MapZoomButtons(SlippyMapWidget &map, double minZoom, double maxZoom,
                   std::function<std::optional<MapPoint>()> selectedPoint, QWidget *parent = nullptr);

    void zoomIn();
    void zoomOut();
    void moveToSelected();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void zoomBy(double step);

    SlippyMapWidget &_map;
    double _minZoom;
    double _maxZoom;
    std::function<std::optional<MapPoint>()> _selectedPoint;
};
