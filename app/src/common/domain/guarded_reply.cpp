/*
 * Awaits a provider call and returns either its reply or the text of the exception it threw, with
 * cancellation flagged separately.
 */
#include "common/domain/guarded_reply.h"

#include "platform/http/http_error.h"

QCoro::Task<GuardedReply> GuardedReply::of(QCoro::Task<ProviderReply> pending)
{
    GuardedReply outcome;
    try {
        outcome.reply = co_await std::move(pending);
    } catch (const HttpError &error) {
        // Only this handler can recognise a cancellation; the reply stays empty.
        outcome.cancelled = error.kind() == HttpError::Kind::Cancelled;
        outcome.fault = error.toString();
    } catch (const std::exception &error) {
        outcome.fault = QString::fromUtf8(error.what());
    }
    co_return outcome;
}
