#pragma once

#include "login/presentation/widgets/sign_in_page.h"

#include <memory>

class BlackButton;
class ControllerRegistry;
class Effect;
class LoginPageController;
class WhiteButtonConstrainted;

// Where a signed-out user starts: the logo, the slogan, "Register" and "Log in". Its texts
// follow the interface language, so the first start's choice, made after the page opened,
// shows in it.
class LoginPage : public SignInPage {
    Q_OBJECT
public:
    explicit LoginPage(LoginPageController &controller, QWidget *parent = nullptr);
    ~LoginPage() override;

    BlackButton *registerButton() const { return _register; }
    WhiteButtonConstrainted *loginButton() const { return _login; }

private:
    LoginPageController &_controller;
    BlackButton *_register;
    WhiteButtonConstrainted *_login;
    std::unique_ptr<Effect> _texts;
    std::unique_ptr<Effect> _effect; // last
};

// A page with one "Start" button that leads to the login page.
class StartPage : public SignInPage {
    Q_OBJECT
public:
    explicit StartPage(ControllerRegistry &registry, QWidget *parent = nullptr);
    // The login page outside the route table, unless it is showing already.
    void openLoginPage();

private:
    ControllerRegistry &_registry;
};
