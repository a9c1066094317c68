#include "localisation/app_language_manager.h"

#include "common/session/app_session.h"
#include "common/session/preferences.h"

AppLanguageManager &AppLanguageManager::instance()
{
    static AppLanguageManager manager;
    return manager;
}

QCoro::Task<> AppLanguageManager::loadFromPrefs()
{
    // The value is not applied: the saved locale is taken later from both preferences.
    [[maybe_unused]] const auto language = Preferences::getString(AppSession::selectedLanguageKey);
    co_return;
}
