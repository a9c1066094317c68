#pragma once

#include "language_and_region/language/data/app_language.h"
#include "language_and_region/widgets/choice_list.h"
#include "language_and_region/widgets/choice_page.h"

#include <memory>
#include <optional>

class Effect;
class LanguagePageController;

// Rows of the languages by their own names, and the row of a selected language.
QList<ChoiceList::Item> languageItems(const QList<AppLanguage> &list);
std::optional<int> indexOfLanguage(const QList<AppLanguage> &list, const std::optional<AppLanguage> &language);

// The six languages; the selected one's row is marked. A tap changes the interface
// language.
class LanguageSelector : public ChoiceList {
    Q_OBJECT
public:
    explicit LanguageSelector(LanguagePageController &controller, QWidget *parent = nullptr);
    ~LanguageSelector() override;

private:
    std::unique_ptr<Effect> _effect;
};

// The language page: back arrow, title and the languages.
class LanguagePage : public ChoicePage {
    Q_OBJECT
public:
    explicit LanguagePage(LanguagePageController &controller, QWidget *parent = nullptr);
};
