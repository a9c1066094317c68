#pragma once

#include "company_form/application/logout/log_out.h"

class ControllerRegistry;

// The session end's steps on the application's own services: the session preferences, the
// registration step preferences, the push topic, the marketing socket and the main menu's
// controller in `registry`. The local tables and the navigation keep the session end's defaults.
LogOutSteps sessionEndSteps(ControllerRegistry &registry);
