#pragma once

#include "platform/navigation/page_on.h"

// Pages and controllers that more than one place brings up: the route table, the first page
// and the page for unregistered route names (and the initial binding for the controllers).
PageSpec loginPage();
PageSpec mainMenuPage();
PageSpec firstTimeLanguagePage();
PageSpec userDataPage();

ControllerRegistration loginPageController(ControllerRegistration::Mode mode);
ControllerRegistration mainMenuController(ControllerRegistration::Mode mode);
ControllerRegistration firstTimeLanguagePageController(ControllerRegistration::Mode mode);
