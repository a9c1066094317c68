#pragma once

class PluginRegistry;

// Registers the platform services the library calls, once each and always in the same
// order, before the library's first page needs them.
void registerGeneratedPlugins(PluginRegistry &registry);
