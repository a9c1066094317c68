#pragma once

#include <QCoroTask>

class Engine;

// The library's entry point, which the host hands to Engine::run(): start-up, then the
// application object as the root of the view. A failure of start-up is reported and leaves
// the window without a page.
QCoro::Task<> appMain(Engine &engine);
