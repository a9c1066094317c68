/*
 * Holds the one set of hooks, created empty on the first call and shared by reference, so that
 * what is installed is what the controllers and pages call.
 */
#include "company_form/company_hooks.h"

CompanyHooks &CompanyHooks::installed()
{
    static CompanyHooks hooks;
    return hooks;
}
