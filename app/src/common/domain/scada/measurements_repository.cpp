/*
 * Turns measurement replies into lists or a single item, or into an IndicatorInputFailure that has
 * a text. Both reads go through listOf, which takes a tape or ordinary JSON, and sending a value
 * has its own success path for 201. Replies with another status meet in failureOf, where the text
 * comes first from the backend, then from the provider and last from a fixed set. The static read
 * functions work on a finished reply, separate from the awaiting operations.
 */
#include "common/domain/scada/measurements_repository.h"

#include "common/domain/support/domain_log.h"
#include "common/domain/support/json_map.h"
#include "common/domain/support/response_log.h"

#include <QJsonArray>
#include <QJsonObject>

#include <type_traits>

namespace {

// Trimming serves the test only; callers return the text with its outer spaces intact.
bool isNonBlankText(const QJsonValue &value)
{
    return value.isString() && !value.toString().trimmed().isEmpty();
}

// The failure text of a reply: the backend's own, else the provider's error text.
std::optional<QString> failureTextOf(const ProviderReply &reply)
{
    if (auto backend = MeasurementsRepository::_extractBackendMessage(reply.result))
        return backend;
    // Can be empty as well, in which case withText falls back to the fixed text.
    return reply.transportError;
}

// The fixed text steps in only when text holds no value; a present but empty string is used as it
// is.
IndicatorInputFailure withText(IndicatorInputFailureKind kind, const std::optional<QString> &text, QStringView fixed)
{
    return IndicatorInputFailure(kind, text ? QStringView(*text) : fixed);
}

// The fixed texts of 400 and 404, which differ between the reads and the manual value.
struct FixedTexts {
    QStringView badRequest;
    QStringView notFound;
};

// Filled by position, 400 first and 404 second. A 400 without a text of its own reads badRequest
// on a list and unreadableReply on a manual value; a 404 reads notFoundText or serverErrorText.
constexpr FixedTexts readTexts{IndicatorInputFailure::badRequest, IndicatorInputFailure::notFoundText};
constexpr FixedTexts inputTexts{IndicatorInputFailure::unreadableReply, IndicatorInputFailure::serverErrorText};

// The failure of a reply that is no success, in the order the operations share: 400, 401,
// 422 and 404, the connection, everything else.
IndicatorInputFailure failureOf(const ProviderReply &reply, const FixedTexts &fixed)
{
    const std::optional<QString> text = failureTextOf(reply);
    switch (reply.statusCode) {
    case 400:
        return withText(IndicatorInputFailureKind::invalidResponse, text, fixed.badRequest);
    case 401:
        // The one status here whose text is fixed even when the backend sent its own.
        return IndicatorInputFailure(IndicatorInputFailureKind::unauthorized, IndicatorInputFailure::unauthorizedText);
    case 404:
        return withText(IndicatorInputFailureKind::serverError, text, fixed.notFound);
    case 422:
        return withText(IndicatorInputFailureKind::invalidResponse, text, IndicatorInputFailure::unreadableReply);
    default:
        break;
    }
    // Checked after the statuses above, so a 404 marked as "network" is still reported as a 404.
    // Here too the backend's text is passed over for the fixed one.
    if (reply.errorType == QStringLiteral("network"))
        return IndicatorInputFailure(IndicatorInputFailureKind::networkError, IndicatorInputFailure::connectionProblem);
    // A 500 with {"detail": "Busy"} in reply.result gives serverError with "Busy"; without a
    // usable text it gives serverErrorText.
    return withText(IndicatorInputFailureKind::serverError, text, IndicatorInputFailure::serverErrorText);
}

// 200 with a list of objects read in order; anything else at 200 is an unreadable reply. A
// body the provider read from its bytes comes as a tape and is read by the same rules.
template<typename T, typename Reader>
Result<QList<T>, IndicatorInputFailure> listOf(const ProviderReply &reply, Reader reader)
{
    if (reply.statusCode != 200)
        return Failure<IndicatorInputFailure>{failureOf(reply, readTexts)};
    // When a tape is present it alone decides whether the reply is a list, and reply.result is not
    // consulted.
    const bool isList = reply.tape ? reply.tape->root().isArray() : reply.result && reply.result->isArray();
    if (isList) {
        try {
            // Decided at compile time, so a reader that takes only a QJsonObject still compiles;
            // the tape branch is then left out.
            if constexpr (std::is_invocable_v<Reader, const JsonTapeObject &>) {
                if (reply.tape)
                    return Success<QList<T>>{JsonMap::listOf(reply.tape->root().toArray(), reader)};
            }
            if (reply.result)
                return Success<QList<T>>{JsonMap::listOf(reply.result->toArray(), reader)};
        } catch (const std::exception &error) {
            // An exception while reading drops the whole list, not just one element; control then
            // falls through to the invalidResponse below.
            ResponseLog::line(lcScada(), QStringLiteral("measurements read failed: ") + QString::fromUtf8(error.what()));
        }
    }
    // A 200 that is no list may still explain itself: with {"detail": "No data"} in reply.result,
    // that text replaces unreadableReply.
    return Failure<IndicatorInputFailure>{withText(IndicatorInputFailureKind::invalidResponse, failureTextOf(reply), IndicatorInputFailure::unreadableReply)};
}

} // namespace

MeasurementsRepository::MeasurementsRepository(MeasurementsProvider provider)
    : _provider(std::move(provider))
{
}

std::optional<QString> MeasurementsRepository::_extractBackendMessage(const std::optional<QJsonValue> &body)
{
    if (!body)
        return std::nullopt;
    // The body may be the message itself, as a bare JSON string.
    if (isNonBlankText(*body))
        return body->toString();
    if (!body->isObject())
        return std::nullopt;
    const QJsonObject object = body->toObject();
    // The order is the priority, and the first key with usable text wins. {"detail": " ",
    // "message": ["Too high", "x"]} gives "Too high": the blank detail is skipped and the list
    // yields its first element.
    for (const char *key : {"detail", "message", "error", "non_field_errors"}) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (isNonBlankText(value))
            return value.toString();
        // Only the first element is examined, so ["", "x"] counts as no text and the search moves
        // on to the next key.
        if (value.isArray() && !value.toArray().isEmpty() && isNonBlankText(value.toArray().first()))
            return value.toArray().first().toString();
    }
    return std::nullopt;
}

auto MeasurementsRepository::getMeasurementsLast(QString sectionId) const -> Outcome<QList<MeasurementLastItem>>
{
    const ProviderReply reply = co_await _provider.getMeasurementsLast(sectionId);
    co_return readMeasurementsLast(reply);
}

Result<QList<MeasurementLastItem>, IndicatorInputFailure> MeasurementsRepository::readMeasurementsLast(const ProviderReply &reply)
{
    // The lambda is generic because listOf may hand it a tape object or a QJsonObject, and
    // fromJson is then chosen by the argument's type.
    return listOf<MeasurementLastItem>(reply, [](const auto &item) { return MeasurementLastItem::fromJson(item); });
}

auto MeasurementsRepository::getMeasurementsPlot(MeasurementsPlotRequest request,
                                                 std::optional<CancelToken> cancelToken) const
    -> Outcome<QList<MeasurementPlotItem>>
{
    auto pending = _provider.getMeasurementsPlot(request.toQueryParameters(), std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    // Tested before reading, as failureOf has no case for 499 and would report a cancelled request
    // as a connection or server problem.
    if (reply.statusCode == 499 || reply.cancelled)
        co_return Failure<IndicatorInputFailure>{IndicatorInputFailure(IndicatorInputFailureKind::serverError, IndicatorInputFailure::cancelled)};
    Result<QList<MeasurementPlotItem>, IndicatorInputFailure> result = readMeasurementsPlot(reply);
    // Turning a tape of thousands of points back into JSON is costly, so it is done only when the
    // debug line will really be written.
    if (result.isSuccess() && lcScada().isDebugEnabled()) {
        const QJsonValue body = reply.tape ? reply.tape->root().toJsonValue() : reply.result.value_or(QJsonValue());
        ResponseLog::line(lcScada(), QStringLiteral("getMeasurementsPlot ") + ResponseLog::body(body));
    }
    co_return result;
}

Result<QList<MeasurementPlotItem>, IndicatorInputFailure> MeasurementsRepository::readMeasurementsPlot(const ProviderReply &reply)
{
    return listOf<MeasurementPlotItem>(reply, [](const auto &item) { return MeasurementPlotItem::fromJson(item); });
}

auto MeasurementsRepository::sendIndicator(IndicatorInputModel model) const -> Outcome<MeasurementLastItem>
{
    const QJsonObject body = model.toJson();
    // All three values go into one arg call, which replaces the markers in a single pass; a "%2"
    // inside sectionId is therefore not filled in by mistake.
    ResponseLog::line(lcScada(), QStringLiteral("sendIndicator model IndicatorInputModel(sectionId: %1, indicator: %2, value: %3)")
                                     .arg(model.sectionId, model.indicator, QString::number(model.value)));
    ResponseLog::line(lcScada(), QStringLiteral("sendIndicator request: ") + ResponseLog::body(body));
    const ProviderReply reply = co_await _provider.sendIndicatorInput(body);
    // Only 201 is success. A 200 goes to failureOf, matches no case there and, unless marked as
    // "network", ends as serverError.
    if (reply.statusCode == 201) {
        if (reply.result && reply.result->isObject()) {
            try {
                co_return Success<MeasurementLastItem>{MeasurementLastItem::fromJson(reply.result->toObject())};
            } catch (const std::exception &error) {
                ResponseLog::line(lcScada(), QStringLiteral("sendIndicator read failed: ") + QString::fromUtf8(error.what()));
            }
        }
        // Reached when the 201 has no object as its body or fromJson threw. The kind is
        // invalidResponse, although the status itself reported success.
        co_return Failure<IndicatorInputFailure>{withText(IndicatorInputFailureKind::invalidResponse, failureTextOf(reply), IndicatorInputFailure::unreadableReply)};
    }
    co_return Failure<IndicatorInputFailure>{failureOf(reply, inputTexts)};
}
