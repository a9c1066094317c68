#pragma once

// The kit's picture and connection sources, read from the application's image cache and
// network status. Installed at start; a test that puts its own image cache or connection
// mode behind the kit's views installs them too.
void installKitServices();
