#pragma once

#include "inner_page/page/sensors_in_warmhouse/sensors_list_model.h"
#include "platform/controllers/controller.h"

#include <QProperty>
#include <QString>

// The sensors page of one indicator: its list, the way to the settings page (which shares
// the list) and to the problems guide. Route arguments: {"markDisplay": code, "sensors":
// a list of Sensors, optional}.
class SensorPageController : public Controller {
    Q_OBJECT
public:
    static inline const QString markDisplayKey = QStringLiteral("markDisplay");
    static inline const QString sensorsKey = QStringLiteral("sensors");
    static inline const QString typeKey = QStringLiteral("type");

    SensorPageController();

    QProperty<QString> markDisplay;
    QProperty<bool> isSensorLoading{false};
    const SharedSensorsList sensors;
    // A sensor shown apart from the others; nothing sets it yet.
    QProperty<bool> isSensorHighlighted{false};
    QProperty<int> highlightedSensorId{0};

    bool isHighlighted(const Sensors &sensor) const
    {
        return isSensorHighlighted.value() && highlightedSensorId.value() == sensor.id;
    }

    void updateSensorsByHousekind(const QList<Sensors> &list) { sensors->replace(list); }
    void toSettingsPage();
    void toProblemsGuidePage();

    // The bottom bar: the item an inner-page tab selects, and the tab an item opens.
    static int bottomItemForTab(int tab);
    static int tabForBottomItem(int item);

protected:
    void onInit() override;
};
