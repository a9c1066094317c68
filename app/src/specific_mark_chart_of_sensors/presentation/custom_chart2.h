#pragma once

#include <QPixmap>
#include <QPointer>
#include <QProperty>
#include <QWidget>

#include <optional>

class SpecificMarkChartPageController;
class CupertinoLoader;

// The static drawing in its own cache: painted again only when the chart data or the size
// changes, never on a pointer move.
class IndicatorChartStaticLayer : public QWidget {
    Q_OBJECT
public:
    explicit IndicatorChartStaticLayer(SpecificMarkChartPageController &controller, QWidget *parent = nullptr);
    void invalidate();
    int paintCount() const { return _paintCount; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    SpecificMarkChartPageController &_controller;
    QPixmap _cache;
    bool _dirty = true;
    int _paintCount = 0;
    QPropertyNotifier _values;
    QPropertyNotifier _series;
    QPropertyNotifier _plotItem;
};

// The pointer layer: turns a pointer position into a slot and a series of the controller's
// grid and draws the cursor, the value bubble, the time marker and the stage banner.
class CustomChartDynamic : public QWidget {
    Q_OBJECT
public:
    explicit CustomChartDynamic(SpecificMarkChartPageController &controller, QWidget *parent = nullptr);

    // Where the bubble and the time marker are centred; one value for every chart.
    static std::optional<double> indicatorX;

    // Maps a position in this layer to the active slot and series (see the log lines).
    void updateActiveIndex(QPointF position, QSizeF size);
    void pointerAt(QPointF position);
    void pointerLeft();

    // What the overlays show, exposed for tests.
    QString selectedTimeLabel() const;
    bool showsBubble() const;
    QString bubbleText() const;
    QRectF bubbleRect() const;
    bool isCompactMobileLayout() const;
    static QString shortMonthLabel(int month);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *) override;

private:
    void paintTimeMarker(QPainter &painter) const;
    void paintBanner(QPainter &painter) const;

    SpecificMarkChartPageController &_controller;
    QPropertyNotifier _selection;
    QPropertyNotifier _values;
};

// Load failures and empty replies, in the middle of the chart.
class ChartErrorText : public QWidget {
    Q_OBJECT
public:
    explicit ChartErrorText(SpecificMarkChartPageController &controller, QWidget *parent = nullptr);
    // Empty while loading or when there is nothing to say.
    QString titleText() const;
    QString bodyText() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    SpecificMarkChartPageController &_controller;
    QPropertyNotifier _loading;
    QPropertyNotifier _error;
    QPropertyNotifier _empty;
};

// The chart of the indicator page: static drawing, pointer layer, loader and error text,
// stacked at one size.
class CustomChart2 : public QWidget {
    Q_OBJECT
public:
    explicit CustomChart2(SpecificMarkChartPageController &controller, QWidget *parent = nullptr);

    IndicatorChartStaticLayer *staticLayer() const { return _static; }
    CustomChartDynamic *dynamicLayer() const { return _dynamic; }
    ChartErrorText *errorText() const { return _error; }
    bool isLoaderShown() const;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void placeLoader();

    SpecificMarkChartPageController &_controller;
    IndicatorChartStaticLayer *_static;
    CustomChartDynamic *_dynamic;
    CupertinoLoader *_loader;
    ChartErrorText *_error;
    QPropertyNotifier _loading;
};
