#pragma once

#include "platform/services/app_wide_service.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class NoMainMenuAccess;

// The signed-in user as the main menu keeps it. Absent texts are empty.
struct SignedInUser {
    QString id;
    QString name;
    QString email;
    QString phone;
    QString avatarUrl;
};

// What the profile pages and the notification feed use of the main menu's session state:
// the signed-in user's fields and the opening of a growing area. The main menu installs
// its controller behind this while the controller is registered; before that (and in
// tests that install nothing) nothing is registered and every change is ignored.
class MainMenuAccess : public AppWideService<MainMenuAccess, NoMainMenuAccess> {
public:
    virtual ~MainMenuAccess();

    // Whether the main menu's controller is registered now.
    virtual bool isRegistered() const = 0;
    virtual SignedInUser user() const = 0;
    // Replaces the name, e-mail, phone and avatar address (the id stays); every screen
    // that shows them follows.
    virtual void setUser(const SignedInUser &user) = 0;
    virtual void setAvatarUrl(const QString &address) = 0;
    // Opens the inner page of the growing area, on the section when one is given.
    virtual QCoro::Task<> goToInnerGrowingAreaPage(QString growingAreaId, std::optional<QString> sectionId) = 0;
};

// No main menu: nobody is signed in, nothing opens.
class NoMainMenuAccess final : public MainMenuAccess {
public:
    bool isRegistered() const override { return false; }
    SignedInUser user() const override { return {}; }
    void setUser(const SignedInUser &) override {}
    void setAvatarUrl(const QString &) override {}
    QCoro::Task<> goToInnerGrowingAreaPage(QString growingAreaId, std::optional<QString> sectionId) override;
};
