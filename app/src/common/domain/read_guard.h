#pragma once

#include "common/data/provider_reply.h"
#include "common/data/result.h"

#include <QJsonValue>
#include <QString>

#include <exception>

// Reads the value of a success reply in a guarded step, for the operations whose reading
// fault has a kind or message of its own: any fault gives the failure that onFault makes
// of the fault's text, so no partial record is ever handed out.
template<typename T, typename F, typename Read, typename OnFault>
Result<T, F> readGuarded(const ProviderReply &reply, Read read, OnFault onFault)
{
    try {
        return Success<T>{read(reply.result.value_or(QJsonValue()))};
    } catch (const std::exception &error) {
        return Failure<F>{onFault(QString::fromUtf8(error.what()))};
    }
}

// The reply with a null body taken as no body: an empty response decodes to null, and an
// operation that needs a result treats it as absent.
inline ProviderReply withNullResultAbsent(ProviderReply reply)
{
    if (reply.result && reply.result->isNull())
        reply.result.reset();
    return reply;
}
