/*
 * Holds one process-wide look-up and calls it afresh on each request, so no pointer to the main
 * menu is kept here.
 */
#include "registration/application/main_menu_user_handover.h"

MainMenuUserSink::~MainMenuUserSink() = default;

namespace {

MainMenuUserHandover::Lookup &lookup()
{
    static MainMenuUserHandover::Lookup value;
    return value;
}

} // namespace

void MainMenuUserHandover::setLookup(Lookup value)
{
    lookup() = std::move(value);
}

MainMenuUserSink *MainMenuUserHandover::registered()
{
    return lookup() ? lookup()() : nullptr;
}
