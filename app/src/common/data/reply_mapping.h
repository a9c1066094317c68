#pragma once

#include "common/data/provider_reply.h"
#include "common/data/result.h"

#include <QJsonValue>
#include <QList>

#include <optional>
#include <type_traits>
#include <utility>

// How a reply tells a cancellation, in the operations that report one.
enum class CancelTest {
    none,
    status499,     // status 499
    cancelledMark, // "cancelled" true
};

// The repository side of one operation, as data: which reply is a cancellation, which
// statuses are success, which failure kinds the other statuses give. Tested in this
// order: cancellation; a reply whose body was not JSON (invalid response); the exact
// success statuses (with the body present unless resultRequired is false), whose body is
// read in a guarded step (any fault: invalid response); the listed statuses; otherwise.
template<typename F>
struct ReplyMapping {
    CancelTest cancelTest = CancelTest::none;
    std::optional<F> cancelled{};
    QList<int> successStatuses{};
    bool resultRequired = true;
    std::optional<F> invalidResponse{};
    QList<std::pair<int, F>> statusFailures{};
    std::optional<F> otherwise{};
};

template<typename F>
bool isCancelledReply(const ProviderReply &reply, const ReplyMapping<F> &mapping)
{
    switch (mapping.cancelTest) {
    case CancelTest::none:
        return false;
    case CancelTest::status499:
        return reply.statusCode == 499;
    case CancelTest::cancelledMark:
        return reply.cancelled;
    }
    return false;
}

// The failure a reply maps to when it is no success, or absent for a success.
template<typename F>
std::optional<F> failureOf(const ProviderReply &reply, const ReplyMapping<F> &mapping)
{
    if (mapping.cancelled && isCancelledReply(reply, mapping))
        return mapping.cancelled;
    if (reply.unreadableBody && mapping.invalidResponse)
        return mapping.invalidResponse;
    if (mapping.successStatuses.contains(reply.statusCode) && (reply.hasBody() || !mapping.resultRequired))
        return std::nullopt;
    for (const auto &[status, failure] : mapping.statusFailures) {
        if (reply.statusCode == status)
            return failure;
    }
    return mapping.otherwise;
}

// Turns a reply into the operation's Result. read builds the value from the body (null
// when the reply has none; undefined when the reply carries its body as a tape, which the
// read of such an operation takes from the reply itself, see ReplyReaders) and may throw:
// any fault gives the invalid-response kind, so no partial record is ever handed out.
// onReadFailure is told the fault.
template<typename T, typename F, typename Read, typename OnReadFailure>
Result<T, F> resultOf(const ProviderReply &reply, const ReplyMapping<F> &mapping, Read read,
                      OnReadFailure onReadFailure)
{
    if (std::optional<F> failure = failureOf(reply, mapping))
        return Failure<F>{std::move(*failure)};
    if constexpr (std::is_void_v<T>) {
        return Result<T, F>::ok();
    } else {
        try {
            return Success<T>{read(reply.result.value_or(QJsonValue()))};
        } catch (const std::exception &error) {
            onReadFailure(QString::fromUtf8(error.what()));
        } catch (...) {
            onReadFailure(QStringLiteral("unknown failure"));
        }
        return Failure<F>{*mapping.invalidResponse};
    }
}

template<typename T, typename F, typename Read>
Result<T, F> resultOf(const ProviderReply &reply, const ReplyMapping<F> &mapping, Read read)
{
    return resultOf<T>(reply, mapping, std::move(read), [](const QString &) {});
}

// For operations without a value.
template<typename F>
Result<void, F> resultOf(const ProviderReply &reply, const ReplyMapping<F> &mapping)
{
    return resultOf<void>(reply, mapping, [](const QJsonValue &) {}, [](const QString &) {});
}
