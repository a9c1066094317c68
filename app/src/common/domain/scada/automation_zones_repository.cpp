/*
 * Turns the replies of the automation zones provider into typed results. Each operation awaits its
 * provider call and passes the reply to resultOf together with the JSON type it expects, a reader
 * for the model and its own failure texts. All the decisions about status and body are made in
 * resultOf, so the operations differ only in those arguments.
 */
#include "common/domain/scada/automation_zones_repository.h"

#include "common/domain/support/domain_log.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The texts of one operation's failures.
struct Texts {
    // The views point into string literals, which live as long as the program, so the tables can
    // be constexpr and own nothing.
    QStringView networkError;
    QStringView unauthorized;
    QStringView serverError;
};

// This text and the next one are shared by the operations; the other failures take their text from
// the operation's own Texts.
constexpr QStringView automationZonesInvalidFormat = u"Неверный формат данных";
constexpr QStringView automationZonesCancelled = u"Запрос был отменен";
constexpr Texts indicatorTexts{u"Не удалось обновить индикатор", u"Доступ к изменению индикатора запрещен",
                               u"Ошибка при обновлении индикатора"};
constexpr Texts airCirculationTexts{u"Не удалось обновить циркуляцию", u"Доступ к изменению циркуляции запрещен",
                                    u"Ошибка при обновлении циркуляции"};
constexpr Texts zonesTexts{u"Не удалось получить automation zones", u"Доступ к automation zones запрещен",
                           u"Ошибка при получении automation zones"};

// 200 with a body of the expected shape is read (any fault: invalid response); a 200 whose
// body is not JSON at all also counts as an invalid response. Then 0 (the request failed
// in the HTTP client), 499, 403, and the server error for everything else.
template<typename T, typename Read>
Result<T, AutomationZoneFailure> resultOf(const ProviderReply &reply, bool (QJsonValue::*fits)() const, Read read,
                                          const Texts &texts)
{
    // Spells out the Result type once, so that the returns below only choose a kind and a text.
    const auto failed = [](AutomationZoneFailureKind kind, QStringView text) {
        return Result<T, AutomationZoneFailure>(Failure<AutomationZoneFailure>{AutomationZoneFailure(kind, text)});
    };
    // The member pointer fits is the caller's type test, such as isObject. The test for a present
    // result comes first because the optional is dereferenced right after it. A 200 that fails
    // this condition is not finished: it goes on to the checks below.
    if (reply.statusCode == 200 && reply.result && ((*reply.result).*fits)()) {
        try {
            // The reader runs inside the try, so an exception it throws while picking fields
            // becomes an invalid response and does not leave the coroutine.
            return Success<T>{read(*reply.result)};
        } catch (const std::exception &error) {
            qCDebug(lcScada).noquote() << QStringLiteral("automation zone read failed: ") + QString::fromUtf8(error.what());
            return failed(AutomationZoneFailureKind::invalidResponse, automationZonesInvalidFormat);
        }
    }
    // A body that was not JSON arrives as a string. Other mismatches, such as a 200 with an array
    // where an object was expected or with no body, reach the default case and give serverError.
    if (reply.statusCode == 200 && reply.result && reply.result->isString())
        return failed(AutomationZoneFailureKind::invalidResponse, automationZonesInvalidFormat);
    switch (reply.statusCode) {
    // Zero cannot clash with a real HTTP status, which has three digits.
    case AutomationZonesProvider::requestFailedStatus:
        return failed(AutomationZoneFailureKind::networkError, texts.networkError);
    case 499:
        return failed(AutomationZoneFailureKind::requestCancelled, automationZonesCancelled);
    case 403:
        return failed(AutomationZoneFailureKind::unauthorizedError, texts.unauthorized);
    default:
        return failed(AutomationZoneFailureKind::serverError, texts.serverError);
    }
}

} // namespace

AutomationZonesRepository::AutomationZonesRepository(AutomationZonesProvider provider)
    : _provider(std::move(provider))
{
}

auto AutomationZonesRepository::updateIndicator(QString zoneId, UpdateAutomationZoneIndicatorRequest request,
                                                AutomationZoneIndicatorType indicator,
                                                std::optional<CancelToken> cancelToken) const
    -> Outcome<AutomationZoneIndicatorModel>
{
    // The enum's wire text becomes the indicator code in the request's URL. The provider takes
    // zoneId by reference; being a by-value parameter here, it stays alive in this coroutine's
    // frame across the await.
    auto pending = _provider.updateIndicator(zoneId, request.toJson(), std::move(cancelToken), enumWire(indicator));
    const ProviderReply reply = co_await std::move(pending);
    co_return resultOf<AutomationZoneIndicatorModel>(
        reply, &QJsonValue::isObject,
        [](const QJsonValue &body) { return AutomationZoneIndicatorModel::fromJson(body.toObject()); }, indicatorTexts);
}

auto AutomationZonesRepository::updateAirCirculation(QString zoneId, UpdateAutomationZoneAirCirculationRequest request,
                                                     std::optional<CancelToken> cancelToken) const
    -> Outcome<AutomationZoneAirCirculationModel>
{
    auto pending = _provider.updateAirCirculation(zoneId, request.toJson(), std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    // The model is read from the reply, not copied from the request, so the caller gets the values
    // the backend answered with.
    co_return resultOf<AutomationZoneAirCirculationModel>(
        reply, &QJsonValue::isObject,
        [](const QJsonValue &body) { return AutomationZoneAirCirculationModel::fromJson(body.toObject()); },
        airCirculationTexts);
}

auto AutomationZonesRepository::retrieveAutomationZones(QString growingAreaId) const
    -> Outcome<QList<AutomationZoneModel>>
{
    const ProviderReply reply = co_await _provider.retrieveAutomationZones(growingAreaId);
    // The only operation that expects an array at the top level. An exception while reading it
    // fails the whole call, so the caller never gets part of the list.
    co_return resultOf<QList<AutomationZoneModel>>(
        reply, &QJsonValue::isArray,
        [](const QJsonValue &body) { return AutomationZoneModel::listFromJson(body.toArray()); }, zonesTexts);
}
