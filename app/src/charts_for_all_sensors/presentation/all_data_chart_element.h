#pragma once

#include "charts_for_all_sensors/presentation/light_chart_painter.h"
#include "platform/state/effect.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class ChartForAllSensorsPageController;
class CupertinoLoader;
class QLabel;

// The static drawing of a small chart in a layer of its own: painted once into a pixmap,
// and again only when its input changes (not on hover).
class LightChartStaticLayer : public QWidget {
    Q_OBJECT
public:
    explicit LightChartStaticLayer(QWidget *parent = nullptr);

    void setInput(const LightChartInput &input);
    const LightChartInput &input() const { return _input; }
    // How many times the drawing was made (the pixmap cache refilled).
    int renderCount() const { return _renders; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LightChartInput _input;
    QPixmap _cache;
    bool _dirty = true;
    int _renders = 0;
};

// The pointer layer of a small chart: the value nearest to the pointer selects the
// indicator's cards, and the hover dot (and, in the wide card, the time marker) follow it.
// Made anew whenever the indicator's value count changes, so it starts without a selection.
class CustomAllDataChartElementDynamic : public QWidget {
    Q_OBJECT
public:
    CustomAllDataChartElementDynamic(ChartForAllSensorsPageController &controller, const QString &indicatorCode,
                                     bool isManual, bool isDesktopCard, QSize size, bool isWideScreen,
                                     QWidget *parent = nullptr);

    std::optional<int> activeIndex() const { return _activeIndex; }
    std::optional<double> markerX() const { return _markerX; }
    QLabel *timeMarker() const { return _marker; }
    // The pointer at x (in the element's coordinates); what a hover or a touch does.
    void pointAt(double x);
    void clearSelection();

    static QString buildSelectedTimeLabel(const ChartForAllSensorsPageController &controller, const QString &code);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    LightChartInput currentInput() const;
    void placeMarker();

    QPointer<ChartForAllSensorsPageController> _controller;
    QString _code;
    bool _isManual;
    bool _isDesktopCard;
    bool _isWideScreen;
    std::optional<int> _activeIndex;
    std::optional<double> _markerX;
    QLabel *_marker;
};

// One small chart: the drawing (or the error text), the indicator's loader over it and the
// pointer layer on top.
class AllDataChartElement : public QWidget {
    Q_OBJECT
public:
    AllDataChartElement(ChartForAllSensorsPageController &controller, const QString &indicatorCode, bool isWide,
                        QSize size, QWidget *parent = nullptr);

    // Labels of 14 rather than 8 points: the window holding `context` is known, wider than 550
    // and at least 550 high.
    static bool hasLargeLabels(const QWidget *context);
    bool usesLargeLabels() const { return _isWideScreen; }

    LightChartStaticLayer *chart() const { return _chart; }
    QLabel *errorText() const { return _error; }
    CupertinoLoader *loader() const { return _loader; }
    CustomAllDataChartElementDynamic *pointer() const { return _pointer; }

private:
    void render();

    ChartForAllSensorsPageController &_controller;
    QString _code;
    bool _isWide;
    bool _isWideScreen;
    LightChartStaticLayer *_chart;
    QLabel *_error;
    CupertinoLoader *_loader;
    CustomAllDataChartElementDynamic *_pointer = nullptr;
    qsizetype _pointerValueCount = -1;
    bool _pointerManual = false;
    std::unique_ptr<Effect> _effect;
};
