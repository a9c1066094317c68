#pragma once

class ControllerRegistry;
class Engine;

// Installs every service and hook of the application, once, at start and before anything
// else runs: the texts the foundation and the models look up by key, the backend client
// with its session end, the session's access-token source, the session end's steps, the
// picture cache, the no-access pop-up, the platform services, the main menu's views for
// the other features, the pages the network watcher reloads, the size helper's window, the
// HEIF picture format and the receiver of links from outside the program.
// This is the only place that installs them; tests install their fakes through the same
// calls. `registry` and `engine` must live as long as the process.
void installAppServices(Engine &engine, ControllerRegistry &registry);
