/*
 * Decides from a rule and a status number whether a response is accepted; statusAcceptance() wraps
 * the same test as a predicate that holds its own copy of the rule.
 */
#include "common/data/status_rule.h"

bool statusAccepted(StatusRule rule, int status)
{
    // Has to come first: the rules with only an upper bound would otherwise let 0 or a negative
    // number pass.
    if (status <= 0)
        return false; // a response without a status is never a reply
    switch (rule) {
    case StatusRule::below500Except401:
        return status < 500 && status != 401;
    case StatusRule::upTo500Except401:
        return status <= 500 && status != 401;
    case StatusRule::upTo500Except400And401:
        return status <= 500 && status != 401 && status != 400;
    case StatusRule::upTo504Except401:
        return status <= 504 && status != 401;
    case StatusRule::below600Except401:
        return status < 600 && status != 401;
    case StatusRule::upTo502Except401:
        return status <= 502 && status != 401;
    case StatusRule::upTo500:
        return status <= 500;
    case StatusRule::below500:
        return status < 500;
    case StatusRule::clientDefault:
        return status >= 200 && status <= 299;
    }
    return false;
}

std::function<bool(int)> statusAcceptance(StatusRule rule)
{
    return [rule](int status) { return statusAccepted(rule, status); };
}
