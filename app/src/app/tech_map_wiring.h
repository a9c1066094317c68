#pragma once

class ControllerRegistry;

// The map editor's hooks (TechMapHooks) for the parts of the application that exist: the
// session of the main menu. The inner page, the journal, the day list and the task editor
// fill in theirs here when they land. Called once by installAppServices.
void installTechMapHooks(ControllerRegistry &registry);
