#pragma once

#include "common/data/result.h"
#include "common/domain/control_unit_local/control_unit_local_provider.h"
#include "common/domain/control_unit_local/local_client_failure.h"
#include "common/models/control_unit_model.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

// The control unit's own interface as results: the registration key, the networks the unit
// sees, and the Wi-Fi command. Never fails; every outcome is a Result.
class ControlUnitLocalRepository {
public:
    explicit ControlUnitLocalRepository(ControlUnitLocalProvider provider);

    QCoro::Task<Result<RegistrationKeyResponse, LocalClientFailure>> getRegistrationKey() const;
    QCoro::Task<Result<WlansResponse, LocalClientFailure>> getWlans() const;
    // Success when the unit confirmed the command (200, 201, 204) or closed the connection
    // after it had the whole command; ForbiddenAccess on 403; ServerError when the command
    // did not reach the unit (refused, unreachable, certificate refused, unexpected status
    // on every attempt).
    QCoro::Task<Result<void, LocalClientFailure>> connectToWifi(QString password, QString wlan) const;

    // A decoded body as a map; throws JsonReadError "Expected Map, got <type>" otherwise.
    static QJsonObject _asMap(const QJsonValue &value);

private:
    ControlUnitLocalProvider _provider;
};
