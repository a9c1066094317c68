#pragma once

class ControllerRegistry;

// The company settings, the deletion code page and the add-company page reach the main
// menu through these hooks (docs/company-settings.md).
void installCompanyHooks(ControllerRegistry &registry);
