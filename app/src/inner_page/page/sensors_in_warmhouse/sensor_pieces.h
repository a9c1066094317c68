#pragma once

#include "common/models/sensors.h"
#include "common/widgets/containers/tap_area.h"

#include <QColor>
#include <QPointer>
#include <QPropertyNotifier>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class CupertinoLoader;
class InnerGrowingAreaPageController;
class QLabel;
class QStackedLayout;

// A round button with one picture in the middle; a tap runs the action. Without an action it
// is an icon only: no pointing hand, and presses go to its parent.
class RoundIconButton : public TapArea {
    Q_OBJECT
public:
    struct Look {
        int diameter = 34;
        QColor fill = Qt::transparent;
        QColor border = Qt::transparent;
        QString icon = {};
        int iconSize = 24;
        // A rounded square of this corner radius instead of a circle, when not negative.
        int cornerRadius = -1;
    };

    RoundIconButton(Look look, std::function<void()> onTap, QWidget *parent = nullptr);

    const Look &look() const { return _look; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look _look;
};

// The reconnect button of a settings row: a lilac circle with the purple arrows.
class UpdateSmallButton : public RoundIconButton {
    Q_OBJECT
public:
    explicit UpdateSmallButton(std::function<void()> onTap, QWidget *parent = nullptr);
};

// The delete button of a settings row: a pink circle with the red bin.
class DeleteSmallButton : public RoundIconButton {
    Q_OBJECT
public:
    explicit DeleteSmallButton(std::function<void()> onTap, QWidget *parent = nullptr);
};

// The icons of the sensor guides' steps: the reconnect arrows in a lilac circle, the bin in a
// pink rounded square (the settings guide), and the borderless pictures in circles (the
// problems guide's answer).
class UpdateSmallIcon : public RoundIconButton {
    Q_OBJECT
public:
    explicit UpdateSmallIcon(QWidget *parent = nullptr);
};

class DeleteSmallIcon : public RoundIconButton {
    Q_OBJECT
public:
    explicit DeleteSmallIcon(QWidget *parent = nullptr);
};

class SensorReconnectIcon : public RoundIconButton {
    Q_OBJECT
public:
    explicit SensorReconnectIcon(QWidget *parent = nullptr);
};

class SensorDeleteIcon : public RoundIconButton {
    Q_OBJECT
public:
    explicit SensorDeleteIcon(QWidget *parent = nullptr);
};

// The question mark of the sensors page's bar: a bordered circle, smaller on tiny screens.
class GuideIconWithInstruction : public RoundIconButton {
    Q_OBJECT
public:
    explicit GuideIconWithInstruction(std::function<void()> onPressed, QWidget *parent = nullptr);
};

// One of the two pills in place of a sensor's value: an icon and a short text on a tinted
// pill, 38 high (28 on screens under 340).
class SensorErrorPill : public QWidget {
    Q_OBJECT
public:
    SensorErrorPill(const QString &icon, const QString &textKey, QColor fill, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor _fill;
};

// The value the sensor did not send. While the growing area loads it is only a 4-wide blank.
class NoDataErrorBox : public QWidget {
    Q_OBJECT
public:
    explicit NoDataErrorBox(InnerGrowingAreaPageController *inner, QWidget *parent = nullptr);

    bool showsPill() const;

private:
    void render();

    QPointer<InnerGrowingAreaPageController> _inner;
    QStackedLayout *_stack;
    QPropertyNotifier _loading;
};

// The sensor's device has values, this sensor none: the connection to it failed.
class NoNetworkErrorBox : public SensorErrorPill {
    Q_OBJECT
public:
    explicit NoNetworkErrorBox(QWidget *parent = nullptr);
};

// The no-data box when the inner page finds every sensor of the device offline, else the
// no-network box.
class ErrorBoxSelection : public QWidget {
    Q_OBJECT
public:
    ErrorBoxSelection(const Sensors &sensor, InnerGrowingAreaPageController *inner, QWidget *parent = nullptr);

    bool showsNoData() const { return _noData; }

private:
    bool _noData;
};

// A shimmering grey line in place of something still loading.
class SkeletonLine : public QWidget {
    Q_OBJECT
public:
    SkeletonLine(int height, QWidget *parent = nullptr);
};

// The sensors list while it loads: one line 72 high.
class SkeletonSensorsBody : public QWidget {
    Q_OBJECT
public:
    explicit SkeletonSensorsBody(QWidget *parent = nullptr);
};

// The charts card while the indicators load: one line 58 high, 5 above what follows.
class SkeletonChartButtonElementElement : public QWidget {
    Q_OBJECT
public:
    explicit SkeletonChartButtonElementElement(QWidget *parent = nullptr);
};

// Rows of "●" and a wrapping text in 16-point light black, aligned to the top.
class BulletPointList : public QWidget {
    Q_OBJECT
public:
    BulletPointList(const QStringList &items, int bottomGap, int leftInset, int rightInset, QWidget *parent = nullptr);
};

// A selection field of the data-check form: a bordered box with the current value (grey for
// a prompt) and the selection icon, or a small spinner in its place while its rows load. A
// tap opens its wheel. The field is built once and follows its value.
class SensorSelectionField : public TapArea {
    Q_OBJECT
public:
    SensorSelectionField(std::function<void()> onTap, QWidget *parent = nullptr);

    void setValue(const QString &text, bool placeholder = false, bool elide = false);
    QString value() const;
    void setLoading(bool loading);
    bool isLoading() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showText();

    QLabel *_text;
    QLabel *_icon;
    CupertinoLoader *_spinner;
    QString _value;
    bool _elide = false;
};
