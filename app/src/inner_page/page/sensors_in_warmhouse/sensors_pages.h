#pragma once

#include "common/models/control_unit_model.h"
#include "common/models/sensors.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/controller_view.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/keyed_rows.h"
#include "platform/navigation/page_on.h"
#include "platform/state/effect.h"

#include <QColor>
#include <QPointer>
#include <QPropertyNotifier>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class AddSensorPageController;
class ConnectionWithDataPageController;
class CupertinoLoader;
class InnerGrowingAreaPageController;
class InnerPageController;
class QLabel;
class QStackedLayout;
class QVariantAnimation;
class QVBoxLayout;
class SensorPageController;
class SensorProblemsGuidePageController;
class SensorSettingsPageController;

// "/addSensorPage": the free sensor elements of the unit, ticked and attached in one go.
class AddSensorPage : public ControllerView<AddSensorPageController> {
    Q_OBJECT
public:
    explicit AddSensorPage(AddSensorPageController &controller, QWidget *parent = nullptr);
    ~AddSensorPage() override;

private:
    void rebuild() override;

    QLabel *_description;
    QWidget *_loading;
    QLabel *_empty;
    std::unique_ptr<KeyedRows<AvailableControlUnitSensor>> _rows;
    QWidget *_bottom;
    class BlackButton *_attach;
};

// A round button with one picture in the middle; a tap runs the action. Without an action it
// is an icon only: no pointing hand, and presses go to its parent.
class RoundIconButton : public QWidget {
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
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Look _look;
    std::function<void()> _onTap;
    bool _pressed = false;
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

struct SensorContainerLook {
    bool showDivider = true;
    // The sensors page's highlighted sensor: a grey background and no divider.
    bool highlighted = false;
    // Asked whether the sensor's device is offline; without it the no-data box shows.
    InnerGrowingAreaPageController *inner = nullptr;
};

// One sensor of the sensors page: its name, an issue when its status names one, and its
// value (or the error box); a tap opens its chart.
class SensorContainer : public QWidget {
    Q_OBJECT
public:
    SensorContainer(const Sensors &sensor, SensorContainerLook look, std::function<void()> onTap,
                    QWidget *parent = nullptr);

    bool showsNoDataBox() const { return _errorBox && _errorBox->showsNoData(); }
    bool showsNoNetworkBox() const { return _errorBox && !_errorBox->showsNoData(); }
    bool isHighlighted() const { return _highlighted; }
    QString valueText() const { return _valueText; }

    // The rules of the right-hand side.
    static bool showsErrorBox(const Sensors &sensor) { return !sensor.value || sensor.isError; }
    static bool isMeasurementError(const std::optional<QString> &measurementStatus);

private:
    ErrorBoxSelection *_errorBox = nullptr;
    bool _highlighted;
    QString _valueText;
};

// What a row of the sensors page shows: the sensor, whether it is the highlighted one, and
// whether its missing value reads as "no data" (its device is offline) rather than no network.
struct SensorRowItem {
    Sensors sensor;
    bool highlighted = false;
    bool noData = true;
    bool operator==(const SensorRowItem &) const = default;
};

// "/sensorsPage": the sensors of one indicator in the selected section.
class SensorsLayout : public ControllerView<SensorPageController> {
    Q_OBJECT
public:
    SensorsLayout(SensorPageController &controller, InnerGrowingAreaPageController *inner,
                  InnerPageController *innerPage, QWidget *parent = nullptr);
    ~SensorsLayout() override;

private:
    void rebuild() override;

    QPointer<InnerGrowingAreaPageController> _inner;
    QPointer<InnerPageController> _innerPage;
    QLabel *_title;
    QWidget *_skeleton;
    std::unique_ptr<KeyedRows<SensorRowItem, int>> _rows;
    // Without the inner page these stay null: no charts card and no add button.
    QWidget *_chartsCard = nullptr;
    QWidget *_chartsSkeleton = nullptr;
    QWidget *_addButton = nullptr;
    QWidget *_addSkeleton = nullptr;
};

// "/sensorSettingsPage": reconnect and delete per sensor, the guide on the first visit.
class SensorSettingsPage : public ControllerView<SensorSettingsPageController> {
    Q_OBJECT
public:
    explicit SensorSettingsPage(SensorSettingsPageController &controller, QWidget *parent = nullptr);
    ~SensorSettingsPage() override;

    // What a row shows: the sensor, and whether the window is wide enough for its issue.
    struct RowItem {
        Sensors sensor;
        bool wide = false;
        bool operator==(const RowItem &) const = default;
    };

private:
    void rebuild() override;
    QWidget *sensorRow(const RowItem &item, QWidget *parent);

    QLabel *_title = nullptr;
    std::unique_ptr<KeyedRows<RowItem, int>> _rows;
};

// A question whose answer unfolds below it; the whole header row takes the tap.
class ExpandableSection : public QWidget {
    Q_OBJECT
public:
    ExpandableSection(const QString &title, QWidget *content, bool expanded, bool showDivider,
                      std::function<void()> onToggle, QWidget *parent = nullptr);

    void setExpanded(bool expanded);
    bool isExpanded() const { return _expanded; }
    bool hasDivider() const { return _divider != nullptr; }

private:
    QWidget *_body;
    QWidget *_content;
    class ChevronIcon *_chevron;
    QWidget *_divider = nullptr;
    QVariantAnimation *_height;
    bool _expanded;
};

// "/sensorProblemsGuidePage": six questions and answers about sensors that stopped working.
class SensorProblemsGuidePage : public QWidget {
    Q_OBJECT
public:
    explicit SensorProblemsGuidePage(SensorProblemsGuidePageController &controller, QWidget *parent = nullptr);

    QList<ExpandableSection *> sections() const { return _sections; }

private:
    QList<ExpandableSection *> _sections;
    DeferredRebuild _applyExpanded;
    std::unique_ptr<Effect> _effect;
};

// "/connectionPage": the check of a found sensor's data before it is connected.
class ConnectionSensorWithDataPage : public ControllerView<ConnectionWithDataPageController> {
    Q_OBJECT
public:
    explicit ConnectionSensorWithDataPage(ConnectionWithDataPageController &controller, QWidget *parent = nullptr);

    // The section wheel's rows: a name longer than 20 characters at 0.7 of the size.
    static QList<qreal> sectionRowScales(const QStringList &names);

private:
    void rebuild() override;
    // Scrolls the page down by `points` in 100 ms, unless it is at its end already.
    void moveDown(int points);

    QPointer<InnerGrowingAreaPageController> _inner;
    class QScrollArea *_scroll;
    SensorSelectionField *_areaField;
    SensorSelectionField *_sectionField;
    SensorSelectionField *_lightField;
    SensorSelectionField *_lampField;
    QWidget *_lightBlock;
    QWidget *_lampBlock;
    class BlackButton *_connect;
};

namespace SensorsRoutes {
PageSpec addSensorPage();
PageSpec connectionPage();
PageSpec sensorsPage();
PageSpec sensorSettingsPage();
PageSpec sensorProblemsGuidePage();
ControllerRegistration addSensorPageController();
ControllerRegistration connectionWithDataPageController();
ControllerRegistration sensorPageController();
ControllerRegistration sensorSettingsPageController();
ControllerRegistration sensorProblemsGuidePageController();
} // namespace SensorsRoutes
