#pragma once

// The farm service's routes split by resource, and the few helpers the files share. Only the
// farm files include this; addFarmRoutes (demo_router.h) is the service's one entry point and
// calls the adders in the order the router matches them.

#include "demo_router.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

class DemoStore;

namespace farm_api {

QString farm(const QString &path);

// Body fields: null for null or a missing key, a 400 for a value of the wrong kind.
QJsonValue choiceField(const QJsonObject &body, const QString &key, const QStringList &choices);
QJsonValue objectField(const QJsonObject &body, const QString &key);
QJsonValue daytimeField(const QJsonObject &body);

// A map the company may change: its own and not published (a published map is copied first).
QJsonObject requireEditableMap(const DemoStore &store, const QString &techmapId, const QString &userId);
// The map a stage belongs to; 404 for an unknown stage.
QString techmapOfStage(const DemoStore &store, const QString &stageId);

void addSectionRoutes(DemoRouter &router);   // api_farm_sections.cpp
void addTechmapRoutes(DemoRouter &router);   // api_farm_techmaps.cpp: stages, maps, varieties, recipes, task templates
void addTaskRoutes(DemoRouter &router);      // api_farm_tasks.cpp
void addRegistryRoutes(DemoRouter &router);  // api_farm_registries.cpp

} // namespace farm_api
