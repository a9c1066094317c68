#pragma once

#include "language_and_region/language/data/app_language.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <optional>

// The first-start language page: the six languages and the one chosen. Choosing leads on
// to the login page at once; the choice is stored and the interface switches to it right
// after.
class FirstTimeLanguagePageController : public Controller {
    Q_OBJECT
public:
    FirstTimeLanguagePageController();

    QProperty<std::optional<AppLanguage>> selectedLanguage;
    const QList<AppLanguage> languageOptions;

    QCoro::Task<> selectLanguage(AppLanguage language);
    // Opens the login page in place of this one and shows the success overlay over it;
    // when that fails, the failure overlay, and this page stays.
    QCoro::Task<> sendLanguage();
};
