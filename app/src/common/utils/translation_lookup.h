#pragma once

#include <QString>

#include <functional>

// Where the foundation's values get a translated text by its key. The application's
// translation facility installs its lookup here; until then, and in tests that install
// nothing, the key itself is the text (as for a key missing from every table).
class TranslationLookup {
public:
    TranslationLookup() = delete;

    using Function = std::function<QString(const QString &key)>;
    static void install(Function lookup);
    static QString text(const QString &key);
};
