#include "inner_page/page/sensors_in_warmhouse/connection_with_data_page_controller.h"

#include "common/models/device_kinds.h"
#include "common/widgets/text/text_editing_controller.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <algorithm>

const QStringList &TypeOfLamps::codes()
{
    static const QStringList list{QStringLiteral("CWFL"),   QStringLiteral("MBHPSL"), QStringLiteral("DEHPS"),
                                  QStringLiteral("MH"),     QStringLiteral("CMH942"), QStringLiteral("CMH930")};
    return list;
}

QString TypeOfLamps::getTitle(const QString &code)
{
    return codes().contains(code) ? translate(code) : QString();
}

const QStringList &ConnectionWithDataPageController::lightTypeCodes()
{
    static const QStringList list{QStringLiteral("only_sun"), QStringLiteral("sun_and_lamp"),
                                  QStringLiteral("only_lamp")};
    return list;
}

void ConnectionWithDataPageController::setFoundSensors(const QList<QStringList> &typeOptions, const QStringList &names)
{
    qDeleteAll(sensorNameControllers);
    sensorNameControllers.clear();
    sensorTypeOptions = typeOptions;
    for (qsizetype i = 0; i < typeOptions.size(); ++i) {
        auto *name = new TextEditingController(this);
        name->setText(names.value(i));
        sensorNameControllers.append(name);
    }
}

void ConnectionWithDataPageController::generateSensorName(const QString &indicatorCode)
{
    setDisplayName(indicatorCode);
    setInitValues();
}

void ConnectionWithDataPageController::setInitValues()
{
    lightType = -1;
    lampType = -1;
    sensorType = -1;
    pendingLightType = 0;
    pendingLampType = 0;
    pendingSensorType = 0;
    // The wheel opens on the area the inner page shows.
    growingAreaIndex = openGrowingAreaRow();
    ControllerRegistry &registry = ControllerRegistry::instance();
    const bool illuminance = registry.isRegistered<AddSensorPageController>()
                          && registry.find<AddSensorPageController>()->displayName.value() == QStringLiteral("illuminance");
    isEnable = !illuminance;
}

int ConnectionWithDataPageController::openGrowingAreaRow()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    const QString openAreaId = registry.isRegistered<InnerGrowingAreaPageController>()
                                 ? registry.find<InnerGrowingAreaPageController>()->currentGrowingAreaIdOrEmpty()
                                 : QString();
    const auto &areasHook = InnerPageHooks::installed().growingAreas;
    const QList<SimpleGrowingAreaModel> areas = areasHook ? areasHook() : QList<SimpleGrowingAreaModel>();
    const auto open = std::find_if(areas.cbegin(), areas.cend(),
                                   [&](const SimpleGrowingAreaModel &area) { return area.id == openAreaId; });
    return open == areas.cend() ? 0 : int(open - areas.cbegin());
}

QStringList ConnectionWithDataPageController::growingAreaNames()
{
    QStringList names;
    if (const auto &areas = InnerPageHooks::installed().growingAreas)
        for (const SimpleGrowingAreaModel &area : areas())
            names.append(area.name.value_or(QString()));
    return names;
}

void ConnectionWithDataPageController::applyGrowingArea()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    generateSensorName(registry.isRegistered<AddSensorPageController>()
                           ? registry.find<AddSensorPageController>()->displayName.value()
                           : sensorDisplayName.value());
}

void ConnectionWithDataPageController::applyLightType()
{
    lightType = pendingLightType;
    // Sun alone needs no lamp; any light with lamps waits until a lamp kind is chosen.
    if (lightType.value() == 0)
        isEnable = true;
    else if (lightType.value() > 0 && lampType.value() == -1)
        isEnable = false;
}

void ConnectionWithDataPageController::applyLampType()
{
    lampType = pendingLampType;
    isEnable = lampType.value() >= 0;
}

QString ConnectionWithDataPageController::currentWarmhouseTitle() const
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isRegistered<InnerGrowingAreaPageController>()
             ? registry.find<InnerGrowingAreaPageController>()->currentGrowingAreaNameOrEmpty()
             : QString();
}

QString ConnectionWithDataPageController::lightTitle() const
{
    const int index = lightType.value();
    return index >= 0 && index < lightTypeCodes().size() ? TypeOfLight::getTitle(lightTypeCodes()[index]) : QString();
}

QString ConnectionWithDataPageController::lampTitle() const
{
    const int index = lampType.value();
    return index >= 0 && index < TypeOfLamps::codes().size() ? TypeOfLamps::getTitle(TypeOfLamps::codes()[index])
                                                             : QString();
}

QList<int> ConnectionWithDataPageController::shownSensorEntries() const
{
    QList<int> shown;
    for (int i = 0; i < sensorTypeOptions.size(); ++i)
        if (sensorTypeOptions[i].value(0) != QStringLiteral("ppfd"))
            shown.append(i);
    return shown;
}

QString ConnectionWithDataPageController::insertLineBreaks(const QString &title)
{
    if (title.size() <= 20)
        return title;
    QString out;
    qsizetype length = 0;
    for (const QString &word : title.split(u' ')) {
        if (length + word.size() + 1 > 30) {
            out += u'\n';
            length = 0;
        }
        if (length > 0) {
            out += u' ';
            ++length;
        }
        out += word;
        length += word.size();
    }
    return out;
}
