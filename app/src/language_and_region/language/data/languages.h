#pragma once

#include "language_and_region/language/data/app_language.h"

#include <QList>

#include <optional>

// The six interface languages, in the order the lists show them; the first is the default
// when nothing matches.
const QList<AppLanguage> &languages();

// The first language whose locale has this language code.
std::optional<AppLanguage> languageWithCode(const QString &languageCode);
