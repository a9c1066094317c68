/*
 * Keeps one set of hooks, created empty on the first call.
 */
#include "registration/add_company/add_company_hooks.h"

AddCompanyHooks &AddCompanyHooks::installed()
{
    static AddCompanyHooks hooks;
    return hooks;
}
