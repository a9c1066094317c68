/*
 * Builds the route definitions against its own registry, hands them to the navigator, opens the
 * first page and only then shows the host. After that, open and tap drive the window and settle it
 * before they return, so a test can check the page directly.
 */
#pragma once

#include "widget_helpers.h"

#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "routes.h"

#include <QTest>
#include <QVariantMap>
#include <QWidget>

// The application's route table in a shown window, on a registry of its own; the first
// page is an empty "/".
struct RoutesWindow {
    ControllerRegistry registry;
    QWidget host;
    Navigator navigator{&host, registry};

    explicit RoutesWindow(QSize size = QSize(1280, 800))
    {
        QList<RouteDefinition> routes;
        for (const AppRoute &route : getRadavivuvuPages())
            routes.append(route.definition(registry));
        navigator.setRoutes(routes);
        navigator.toPage({.name = "/", .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        widget_helpers::showOffscreen(host, size);
    }
    // Clearing here runs while navigator and host still exist; members are destroyed only after
    // this body, navigator first.
    ~RoutesWindow() { registry.clear(); }

    void open(const QString &route, const QVariantMap &arguments = {})
    {
        navigator.toNamed(route, arguments);
        widget_helpers::settle();
    }

    void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        widget_helpers::settle();
    }
};
