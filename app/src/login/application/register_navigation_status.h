#pragma once

#include <QCoroTask>
#include <QString>

// The record that the onboarding slides were seen on this installation, and the road to the
// registration form that depends on it.
class RegisterNavigationStatus {
public:
    RegisterNavigationStatus() = delete;

    static inline const QString onboardingFinishedKey = QStringLiteral("isOnboardingFinished");

    // With the record: pushes "/registrationPage" above the current page; without it:
    // replaces the current page by "/onboardingPage".
    static QCoro::Task<> checkOnboarding();
    // Writes the record (true); it is never removed, also not by signing out.
    static QCoro::Task<> setOnboardingFinished();
    static bool isOnboardingFinished();
};
