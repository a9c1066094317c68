#pragma once

#include "common/models/sensors.h"
#include "common/widgets/controller_view.h"
#include "common/widgets/deferred_rebuild.h"
#include "platform/navigation/page_on.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AddSensorPageController;
class ConnectionWithDataPageController;
class InnerGrowingAreaPageController;
class InnerPageController;
class QLabel;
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

private:
    void rebuild() override;

    QLabel *_description;
    QVBoxLayout *_list;
    QWidget *_bottom;
    class BlackButton *_attach;
};

// The red pill in place of a value the sensor did not send.
class NoDataErrorBox : public QWidget {
    Q_OBJECT
public:
    explicit NoDataErrorBox(QWidget *parent = nullptr);
};

// One sensor of the sensors page: its name, an issue when its status names one, and its
// value (or the no-data pill); a tap opens its chart.
class SensorContainer : public QWidget {
    Q_OBJECT
public:
    SensorContainer(const Sensors &sensor, bool showDivider, std::function<void()> onTap, QWidget *parent = nullptr);

    bool showsNoDataBox() const { return _noData; }
    QString valueText() const { return _valueText; }

    // The rules of the right-hand side.
    static bool showsErrorBox(const Sensors &sensor) { return !sensor.value || sensor.isError; }
    static bool isMeasurementError(const std::optional<QString> &measurementStatus);

private:
    bool _noData = false;
    QString _valueText;
};

// "/sensorsPage": the sensors of one indicator in the selected section.
class SensorsLayout : public ControllerView<SensorPageController> {
    Q_OBJECT
public:
    SensorsLayout(SensorPageController &controller, InnerGrowingAreaPageController *inner,
                  InnerPageController *innerPage, QWidget *parent = nullptr);

private:
    void rebuild() override;

    QPointer<InnerGrowingAreaPageController> _inner;
    QPointer<InnerPageController> _innerPage;
    QLabel *_title;
    QVBoxLayout *_list;
};

// "/sensorSettingsPage": reconnect and delete per sensor, the guide on the first visit.
class SensorSettingsPage : public ControllerView<SensorSettingsPageController> {
    Q_OBJECT
public:
    explicit SensorSettingsPage(SensorSettingsPageController &controller, QWidget *parent = nullptr);

private:
    void rebuild() override;

    QLabel *_title = nullptr;
    QVBoxLayout *_list = nullptr;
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

private:
    void rebuild() override;

    QVBoxLayout *_fields;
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
