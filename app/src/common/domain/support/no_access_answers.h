#pragma once

#include "common/data/provider_reply.h"

#include <optional>

struct HttpResponse;

// The 403 handling of the operations that show the no-access pop-up, for
// ProviderOperation::answerFirst.
class NoAccessAnswers {
public:
    NoAccessAnswers() = delete;

    // 403: the pop-up, and the reply {403} without the body; any other status goes on.
    static std::optional<ProviderReply> answer403(const HttpResponse &response);
    // 403: the pop-up; the response then goes on through the operation's checks.
    static std::optional<ProviderReply> popupOn403(const HttpResponse &response);
};
