#pragma once

class ControllerRegistry;

// The planting flow's hooks (CropHooks): the main menu's session, the company cache of the
// map lists, and the screens that follow a created or renamed section. Called once by
// installAppServices.
void installCropHooks(ControllerRegistry &registry);
