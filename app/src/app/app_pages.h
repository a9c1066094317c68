#pragma once

#include "platform/controllers/controller_registration.h"

#include <QList>
#include <QString>

#include <functional>

class ControllerRegistry;
class QWidget;

// A page a route shows: the page class, how to build it and the controllers its builder
// looks up before it creates the page. The builder gets the registry its route registers
// in, to find the page's controller there. A page without a builder is not built yet and
// opens as a PlaceholderPage.
struct PageSpec {
    QString pageName;
    std::function<QWidget *(ControllerRegistry &)> build = {};
    QList<ControllerRegistration> lookUpFirst = {};

    bool isPlaceholder() const { return !build; }
};

// Pages and controllers that more than one place brings up: the route table, the first page
// and the page for unregistered route names (and the initial binding for the controllers).
PageSpec loginPage();
PageSpec mainMenuPage();
PageSpec firstTimeLanguagePage();
PageSpec userDataPage();

ControllerRegistration loginPageController(ControllerRegistration::Mode mode);
ControllerRegistration mainMenuController(ControllerRegistration::Mode mode);
ControllerRegistration firstTimeLanguagePageController(ControllerRegistration::Mode mode);
