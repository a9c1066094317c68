#pragma once

#include "common/models/company_user_model.h"
#include "registration/purposes_for_registration/selectable_item.h"

#include <QVariantMap>

#include <optional>

// The two questionnaires' routes: the user being registered, and for the second one the
// first one's answer.
struct PurposesArguments {
    static inline const QString aboutMeKey = QStringLiteral("aboutMe");

    RegistrationUser user;
    std::optional<SelectableItem> aboutMe = {};

    QVariantMap toMap() const;
    // Absent without the user.
    static std::optional<PurposesArguments> read(const QVariantMap &arguments);
};
