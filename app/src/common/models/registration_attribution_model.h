#pragma once

#include "registration_session_recovery/attribution_record.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Where a registering user came from, sent with the registration. Only usable values
// travel: placeholder texts and empty sub-records are left out of the JSON.
struct RegistrationAttributionModel {
    std::optional<QString> zvAnonymousId;
    std::optional<QString> registrationPlatform;
    std::optional<QString> registrationEvent;
    std::optional<QString> appsflyerId;
    std::optional<QString> appmetricaId;
    std::optional<TouchAttributionModel> firstTouch;
    std::optional<TouchAttributionModel> lastTouch;
    std::optional<ClickIdsModel> clickIds;
    std::optional<AfSubsModel> afSubs;

    QJsonObject toJson() const;
    bool isEmpty() const { return toJson().isEmpty(); }
};
