#pragma once

#include <QCoroTask>
#include <QString>

// Starts a step that nobody awaits ("runs on by itself"). An exception that escapes it
// would otherwise vanish with the detached coroutine; here it is logged under `what`.
// Nothing may depend on the step having finished.
void launch(QCoro::Task<> task, QString what);

template<typename T>
void launch(QCoro::Task<T> task, QString what)
{
    launch([](QCoro::Task<T> inner) -> QCoro::Task<> { co_await std::move(inner); }(std::move(task)),
           std::move(what));
}
