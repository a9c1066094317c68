#pragma once

#include <functional>

// Which response statuses the HTTP client delivers as responses; any other status (or none)
// fails the request as a bad response carrying the response. The rules that refuse 401
// leave it to the token refresh of ApiClient; the others take 401 as an ordinary reply.
enum class StatusRule {
    below500Except401,      // below 500, not 401
    upTo500Except401,       // at most 500, not 401
    upTo500Except400And401, // at most 500, neither 400 nor 401
    upTo504Except401,       // at most 504, not 401
    below600Except401,      // below 600, not 401
    upTo502Except401,       // at most 502, not 401
    upTo500,                // at most 500, 401 included
    below500,               // below 500, 401 included
    clientDefault,          // 200 to 299
};

bool statusAccepted(StatusRule rule, int status);
std::function<bool(int)> statusAcceptance(StatusRule rule);
