#pragma once

class ControllerRegistry;

// The wizard's name, location and size steps inside the inner page's wide settings dialog
// (InnerPageHooks::buildGrowingAreaStepScreen and its release), and the growing areas on screen
// that the sizes step reads (WizardHooks). installInnerPageHooks calls it.
void installGrowingAreaSettingsScreens(ControllerRegistry &registry);
