/*
 * Wraps a task in a coroutine that awaits it and logs whatever it throws, so that the caller can
 * drop it.
 */
#include "platform/async/launch.h"
#include "platform/text/outside_text.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcLaunch, "zelvane.launch")

namespace {

// Takes both arguments by value: they live in this coroutine's frame after launch has returned.
QCoro::Task<> runLogged(QCoro::Task<> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qCCritical(lcLaunch).noquote() << "A detached step failed:" << what << "-" << OutsideText::forLog(QString::fromUtf8(error.what()));
    } catch (...) {
        qCCritical(lcLaunch).noquote() << "A detached step failed:" << what << "- unknown exception";
    }
}

} // namespace

void launch(QCoro::Task<> task, QString what)
{
    runLogged(std::move(task), std::move(what)); // detached on purpose
}
