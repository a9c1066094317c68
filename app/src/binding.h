#pragma once

#include "platform/controllers/controller_registration.h"

#include <QList>

class ControllerRegistry;

// The application's initial binding: the controllers that exist from before the first page
// until the process ends (unless a part of the application deletes one explicitly).
class Binding {
public:
    // The eleven registrations, in the order they are made.
    static const QList<ControllerRegistration> &registrations();

    // Registers them, each at once. The main menu's controller comes before the deep-link
    // handler, whose start follows the main menu's loading state.
    static void dependencies(ControllerRegistry &registry);
};
