#pragma once

#include "common/data/result.h"
#include "common/domain/support/json_map.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <optional>

// The failure kinds a list reply maps to.
template<typename F>
struct ListReplyKinds {
    F invalidResponse;
    F notFound;
    F forbidden;
    F serverError;
};

// The list replies of the SCADA resources: the expected status with a JSON list gives every
// element read as a map by reader, in the reply's order (one fault: invalidResponse for the
// whole list); 404: notFound; 403: forbidden; anything else, the expected status with JSON
// that is no list included: serverError. The expected status with a body that is not JSON
// at all (text, a cut-off document, decoded as a text) is invalidResponse: these resources
// never answer a bare JSON text.
template<typename F, typename Reader>
auto parseListReply(int status, const std::optional<QJsonValue> &result, int expectedStatus, Reader reader,
                    const ListReplyKinds<F> &kinds) -> Result<QList<decltype(reader(QJsonObject()))>, F>
{
    using List = QList<decltype(reader(QJsonObject()))>;
    if (status == expectedStatus && result && result->isArray()) {
        try {
            return Success<List>{JsonMap::listOf(result->toArray(), reader)};
        } catch (const std::exception &) {
            return Failure<F>{kinds.invalidResponse};
        }
    }
    if (status == expectedStatus && result && result->isString())
        return Failure<F>{kinds.invalidResponse};
    if (status == 404)
        return Failure<F>{kinds.notFound};
    if (status == 403)
        return Failure<F>{kinds.forbidden};
    return Failure<F>{kinds.serverError};
}
