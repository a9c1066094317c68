/*
 * Holds one shared set of hooks, created on first use.
 */
#include "wizard/wizard_hooks.h"

WizardHooks &WizardHooks::installed()
{
    static WizardHooks hooks;
    return hooks;
}
