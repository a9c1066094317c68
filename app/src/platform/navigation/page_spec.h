#pragma once

#include "app/app_pages.h"
#include "platform/controllers/controller_registry.h"

// The page `Page` built on its controller `Controller`, found (with the tag, when given) in the
// registry of the route that shows it.
template<typename Page, typename Controller>
PageSpec pageOn(const char *pageName, const QString &tag = {})
{
    return {QString::fromLatin1(pageName),
            [tag](ControllerRegistry &registry) -> QWidget * { return new Page(*registry.find<Controller>(tag)); }};
}
