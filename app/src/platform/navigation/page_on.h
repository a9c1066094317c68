#pragma once

#include "platform/controllers/controller_registration.h"
#include "platform/controllers/controller_registry.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// A page a route shows: the page class, how to build it and the controllers its builder
// looks up before it creates the page. The builder gets the registry its route registers
// in, to find the page's controller there. A page without a builder is not built yet; the
// route table shows a placeholder in its place.
struct PageSpec {
    QString pageName;
    std::function<QWidget *(ControllerRegistry &)> build = {};
    QList<ControllerRegistration> lookUpFirst = {};

    bool isPlaceholder() const { return !build; }
};

// The page `Page` built on its controller `Controller`, found (with the tag, when given) in the
// registry of the route that shows it.
template<typename Page, typename Controller>
PageSpec pageOn(const char *pageName, const QString &tag = {})
{
    return {QString::fromLatin1(pageName),
            [tag](ControllerRegistry &registry) -> QWidget * { return new Page(*registry.find<Controller>(tag)); }};
}
