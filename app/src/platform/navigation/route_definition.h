#pragma once

#include <QString>

#include <functional>

class QWidget;

enum class RouteTransition {
    Default, // the new page slides in from the right
    None,    // the new page shows at once
};

// One entry of the named-route table.
struct RouteDefinition {
    QString name = {};                  // begins with "/"; compared exactly
    std::function<QWidget *()> page = {}; // builds the page; the navigator takes ownership
    std::function<void()> binding = {}; // registers the page's controllers before the page is built
    RouteTransition transition = RouteTransition::Default;
};

// Tells whether navigation has reached a route, given its name (popup layers have the
// name they were opened with, empty unless given).
using RoutePredicate = std::function<bool(const QString &routeName)>;
