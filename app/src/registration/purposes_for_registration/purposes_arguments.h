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
    // The first questionnaire's answer: the chosen option, as the first page passes it, or
    // a list of options.
    QList<SelectableItem> aboutMe = {};

    QVariantMap toMap() const;
    // Absent without the user. "aboutMe" may hold one option or a list of them; anything
    // else reads as no answer.
    static std::optional<PurposesArguments> read(const QVariantMap &arguments);
    // What the backend receives as the answer: the titles joined with ", ", empty for none.
    QString aboutMeText() const;
};
