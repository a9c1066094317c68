#pragma once

#include "common/data/provider_reply.h"

#include <QCoroTask>

#include <optional>

// The outcome of a provider call that may raise: the operations whose cancellation is
// passed on to the repository instead of becoming a reply.
struct GuardedReply {
    std::optional<ProviderReply> reply; // absent when the call raised
    bool cancelled = false;             // the call raised the cancellation of its request
    QString fault;                      // the text of what it raised

    // Awaits the call and catches whatever it raises.
    static QCoro::Task<GuardedReply> of(QCoro::Task<ProviderReply> pending);
};
