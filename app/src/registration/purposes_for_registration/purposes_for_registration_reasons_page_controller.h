#pragma once

#include "common/models/company_user_model.h"
#include "platform/controllers/controller.h"
#include "registration/purposes_for_registration/purposes_selection.h"

// The first questionnaire: the scale of the user's farm, one answer.
class PurposesForRegistrationReasonsPageController : public Controller, public PurposesSelection {
    Q_OBJECT
public:
    PurposesForRegistrationReasonsPageController();

    RegistrationUser registrationUser;

    // Opens the second questionnaire with the chosen answer; nothing is sent yet.
    void moveNext();

protected:
    void onInit() override;
};
