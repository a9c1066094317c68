#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class CoordinatesField;
class LocationMapView;
class SizeFillController;
class WarmhouseLocationController;
class WarmhouseNameController;

// The wizard's name, size and location steps as the wide growing-area settings dialog
// shows them. Each works on its step's controller built to stay on its screen and store
// every change by itself; a header shows that controller's save state with its retry and
// a cross that closes the dialog.

class ObjectNameLayout : public QWidget {
    Q_OBJECT
public:
    ObjectNameLayout(WarmhouseNameController &controller, std::function<void()> onClose, QWidget *parent = nullptr);
};

class ObjectSizeLayout : public QWidget {
    Q_OBJECT
public:
    ObjectSizeLayout(SizeFillController &controller, std::function<void()> onClose, QWidget *parent = nullptr);
};

class ObjectLocationLayout : public QWidget {
    Q_OBJECT
public:
    // `availableHeight` is the height the dialog gives the screen (none when unknown).
    ObjectLocationLayout(WarmhouseLocationController &controller, std::function<void()> onClose,
                         std::optional<int> availableHeight, QWidget *parent = nullptr);

    // A short dialog gets the lower map.
    static int mapHeight(std::optional<int> availableHeight) { return !availableHeight || *availableHeight >= 760 ? 260 : 220; }

    LocationMapView *mapView() const { return _map; }

private:
    LocationMapView *_map;
    CoordinatesField *_field;
};
