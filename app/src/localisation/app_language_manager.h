#pragma once

#include <QCoroTask>

// The start-up step that reads the interface language the language choice saved. The
// locale in force at start is decided afterwards from "selected_language" and
// "selected_country" together; this step reads the language and keeps nothing.
class AppLanguageManager {
public:
    static AppLanguageManager &instance();

    // Completes once the preference is read; a failing preferences store reaches the caller.
    QCoro::Task<> loadFromPrefs();

private:
    AppLanguageManager() = default;
};
