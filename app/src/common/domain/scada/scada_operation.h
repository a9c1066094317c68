#pragma once

#include "common/data/provider_operation.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/response_log.h"

// The usual control-unit and sensor operation: every status up to 502 but 401 is an answer,
// the body is kept as it came, a failure becomes a diagnostic reply, and the status and data
// are logged; `answerFirst` may answer a reply before that.
template<OperationName Name>
ProviderOperation scadaOperation(const char *method,
                                 std::optional<ProviderReply> (*answerFirst)(const HttpResponse &) = nullptr)
{
    return ProviderOperation{
        .name = Name.text,
        .method = method,
        .rule = StatusRule::upTo502Except401,
        .body = BodyCheck::unchanged,
        .conversion = ReplyConversion::diagnostic,
        .logResponse = &ResponseLines<Name, lcScada>::statusAndData,
        .answerFirst = answerFirst,
    };
}
