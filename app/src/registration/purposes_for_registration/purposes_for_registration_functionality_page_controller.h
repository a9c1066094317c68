#pragma once

#include "common/models/company_user_model.h"
#include "platform/controllers/controller.h"
#include "registration/purposes_for_registration/purposes_selection.h"

#include <QCoroTask>
#include <QJsonObject>

// The second questionnaire: the features the user wants, any number of answers. Sends both
// questionnaires' answers and opens the organisation page.
class PurposesForRegistrationFunctionalityPageController : public Controller, public PurposesSelection {
    Q_OBJECT
public:
    PurposesForRegistrationFunctionalityPageController();

    RegistrationUser registrationUser;
    // The first questionnaire's answer.
    QString aboutMe;
    QProperty<bool> isLoading{false};

    // {"about_me", "features"}: the texts as the user saw them.
    QJsonObject toJson() const;
    QCoro::Task<> moveNext();

protected:
    void onInit() override;
};
