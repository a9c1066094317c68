/*
 * Holds the one set of hooks shared by the application.
 */
#include "company_form/company_command_settings/staff_page_hooks.h"

StaffPageHooks &StaffPageHooks::installed()
{
    // Created empty on the first call and returned by reference, so hooks assigned by one caller
    // are seen by the others.
    static StaffPageHooks hooks;
    return hooks;
}
