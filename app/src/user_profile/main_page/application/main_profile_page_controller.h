#pragma once

#include "language_and_region/language/data/app_language.h"
#include "language_and_region/language/data/app_region.h"
#include "language_and_region/language/data/languages.h"
#include "language_and_region/language/data/regions.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <optional>

// The profile menu: the signed-in user's e-mail, the interface language and the region it
// shows, the ways to the data, language and region pages, and signing out. The language
// and region pages set the selections here while this controller is registered.
class MainProfilePageController : public Controller {
    Q_OBJECT
public:
    MainProfilePageController();
    ~MainProfilePageController() override;

    QProperty<bool> isLoggingOut{false};
    // Copied once at the start; later changes of the main menu are not followed.
    QProperty<QString> userEmail;
    QProperty<std::optional<AppRegion>> selectedRegion;
    QProperty<std::optional<AppLanguage>> selectedLanguage;

    // The selected language's code in capitals ("EN"), "" without a selection.
    QString shortCode() const;
    // The selected region's flag picture.
    std::optional<QString> flagAsset() const;

    void openUserData();
    void openLanguagePage();
    void openCountryPage();
    void showLogOutDialog();
    // Ends the session; a failing end is passed over.
    QCoro::Task<> logout();

protected:
    void onInit() override;

private:
    void _load();
    QCoro::Task<> _loadLanguage();
    QCoro::Task<> _loadRegion();
};
