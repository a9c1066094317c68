#pragma once

#include "platform/state/effect.h"

#include <QWidget>

#include <functional>

class CoordinatesField;
class CustomCheckBox;
class EnterSubmitScope;
class KitButton;
class LocationMapView;
class WarmhouseLocationController;

// The link to the video guide on finding coordinates: a small purple triangle and the
// underlined text.
QWidget *videoGuideLink(std::function<void()> onTap);
// The map in a box `height` high with a thin light-grey border and rounded corners.
QWidget *locationMapBox(LocationMapView *map, int height);

// The coordinates field, the weather check box and the main button, as both layouts show
// them.
class LocationFormParts : public QObject {
    Q_OBJECT
public:
    // The wide layout's button is black in an edit too.
    LocationFormParts(WarmhouseLocationController &controller, bool titled, bool alwaysBlack, QWidget *owner);

    CoordinatesField *field;
    QWidget *weatherRow;
    KitButton *next;

private:
    WarmhouseLocationController &_controller;
    CustomCheckBox *_weather;
    Effect _effect;
};

// Wide windows: a card with the field above a small map with zoom buttons.
class WarmhouseLocationLargeLayout : public QWidget {
    Q_OBJECT
public:
    explicit WarmhouseLocationLargeLayout(WarmhouseLocationController &controller, QWidget *parent = nullptr);

    static double cardWidth(double windowWidth) { return windowWidth > 768 ? 746 : 550; }
    LocationMapView *mapView() const { return _map; }
    LocationFormParts *form() const { return _form; }

private:
    WarmhouseLocationController &_controller;
    LocationFormParts *_form;
    LocationMapView *_map;
    EnterSubmitScope *_enter = nullptr;
    Effect _effect;
};

// Narrow windows: the map fills the page, the field sits in a sheet at the bottom.
class WarmhouseLocationMobileLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int sheetMaxHeight = 460;

    explicit WarmhouseLocationMobileLayout(WarmhouseLocationController &controller, QWidget *parent = nullptr);

    LocationMapView *mapView() const { return _map; }
    QWidget *sheet() const { return _sheet; }
    LocationFormParts *form() const { return _form; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    LocationMapView *_map;
    QWidget *_back;
    QWidget *_sheet;
    LocationFormParts *_form;
};

// The route's page: the wide or the narrow layout, chosen when it is built.
class WarmhouseLocationPage : public QWidget {
    Q_OBJECT
public:
    explicit WarmhouseLocationPage(WarmhouseLocationController &controller, QWidget *parent = nullptr);

    QWidget *layoutWidget() const { return _layout; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *_layout;
};
