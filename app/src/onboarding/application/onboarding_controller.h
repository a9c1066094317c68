#pragma once

#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>

// The end of the onboarding: the permission requests (reported, never branched on), the
// onboarding record and the registration form.
class OnboardingController : public Controller {
    Q_OBJECT
public:
    QProperty<bool> isLoading{false};

    QCoro::Task<> checkPermissionsAndMoveNext();
    void moveToNextPage();

protected:
    void onInit() override;
};

// The largest height of the slides' pictures for the window's height.
class OnboardingImageSizeSelection {
public:
    OnboardingImageSizeSelection() = delete;
    static constexpr double maxWidth = 275;
    static double getImageSize();
};
