#pragma once

#include "user_profile/application/main_menu_access.h"

class ControllerRegistry;
class MainMenuController;

// The profile pages' and the feed's view of the main menu: the main menu's controller in
// the registry while one is registered, nothing otherwise.
class RegisteredMainMenuAccess final : public MainMenuAccess {
public:
    explicit RegisteredMainMenuAccess(ControllerRegistry &registry);

    bool isRegistered() const override;
    SignedInUser user() const override;
    void setUser(const SignedInUser &user) override;
    void setAvatarUrl(const QString &address) override;
    QCoro::Task<> goToInnerGrowingAreaPage(QString growingAreaId, std::optional<QString> sectionId) override;

private:
    MainMenuController *_controller() const;

    ControllerRegistry &_registry;
};
