#pragma once

#include "app/app_pages.h"
#include "platform/navigation/route_definition.h"

#include <QList>
#include <QString>

class ControllerRegistry;

// One named route: the page it shows, the controllers its binding registers (in order)
// before the page is built, and its transition.
struct AppRoute {
    QString name;
    PageSpec page;
    QList<ControllerRegistration> binding = {};
    RouteTransition transition = RouteTransition::Default;

    // The navigator's form of the route, registering in and looking up from `registry`.
    RouteDefinition definition(ControllerRegistry &registry) const;
};

// The 87 named routes of the application, in their order; built on first use and kept for
// the whole run.
const QList<AppRoute> &getRadavivuvuPages();
