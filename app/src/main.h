#pragma once

#include <QCoroTask>

class Engine;

// The library's entry point, started by the host through Engine::run().
QCoro::Task<> appMain(Engine &engine);
