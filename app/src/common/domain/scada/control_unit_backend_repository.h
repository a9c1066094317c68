#pragma once

#include "common/data/result.h"
#include "common/domain/scada/control_unit_backend_provider.h"
#include "common/domain/scada/control_unit_failure.h"
#include "common/models/control_unit_model.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Control units on the backend as results; never throws.
class ControlUnitBackendRepository {
public:
    explicit ControlUnitBackendRepository(ControlUnitBackendProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, ControlUnitFailure>>;

    // No unit (Success without a value) when the growing area has none.
    Outcome<std::optional<ControlUnit>> getControlUnitByGrowingArea(QString growingAreaId) const;
    Outcome<void> setControlUnit(QString zoneId, QString growingAreaId, QString mac) const;
    Outcome<QList<AvailableControlUnitChannel>> retrieveAvailableChannels(QString growingAreaId) const;
    // The key is never logged.
    Outcome<ControlUnit> createControlUnit(QString growingAreaId, QString registrationKey) const;
    Outcome<QList<ControlUnit>> listControlUnits(QString companyId) const;
    Outcome<QList<AvailableControlUnitZone>> retrieveAvailableZones(QString mac) const;
    Outcome<QList<AvailableControlUnitSensor>> retrieveAvailableSensors(QString growingAreaId) const;
    Outcome<void> unsetControlUnit(std::optional<CancelToken> cancelToken, QString growingAreaId) const;

    // 200 with a list: every element read as a map by reader, in order (any fault:
    // InvalidResponse); 404: NotFound; 403: ForbiddenAccess; anything else, a 200 whose
    // body is no list included: ServerError with the text. A 200 whose body is not JSON at
    // all is InvalidResponse.
    template<typename Reader>
    static auto _parseListResponse(int status, const std::optional<QJsonValue> &result, QStringView serverErrorText,
                                   Reader reader) -> Result<QList<decltype(reader(QJsonObject()))>, ControlUnitFailure>;
    static QJsonObject _asMap(const QJsonValue &value);

private:
    ControlUnitBackendProvider _provider;
};
