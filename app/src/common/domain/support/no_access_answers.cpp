/*
 * Shows the no-access pop-up on status 403, in two forms that differ in what follows: a returned
 * reply settles the request, while nullopt leaves the response to the later checks.
 */
#include "common/domain/support/no_access_answers.h"

#include "common/domain/support/no_access_popup.h"
#include "platform/http/http_response.h"

std::optional<ProviderReply> NoAccessAnswers::answer403(const HttpResponse &response)
{
    if (response.statusCode != 403)
        return std::nullopt;
    NoAccessPopup::instance().showNoAccessForThisRole();
    return ProviderReply::status(403);
}

std::optional<ProviderReply> NoAccessAnswers::popupOn403(const HttpResponse &response)
{
    if (response.statusCode == 403)
        NoAccessPopup::instance().showNoAccessForThisRole();
    return std::nullopt;
}
