#pragma once

#include "language_and_region/widgets/choice_list.h"
#include "language_and_region/widgets/choice_page.h"

#include <memory>

class Effect;
class FirstTimeLanguagePageController;

// The six languages of the first start; the row of the chosen one is marked.
class FirstTimeLanguageSelector : public ChoiceList {
    Q_OBJECT
public:
    explicit FirstTimeLanguageSelector(FirstTimeLanguagePageController &controller, QWidget *parent = nullptr);
    ~FirstTimeLanguageSelector() override;

private:
    std::unique_ptr<Effect> _effect;
};

// The first page of a first start whose language could not be settled: no app bar, no
// way back; a choice leads on to the login page.
class FirstTimeLanguagePage : public ChoicePage {
    Q_OBJECT
public:
    explicit FirstTimeLanguagePage(FirstTimeLanguagePageController &controller, QWidget *parent = nullptr);
};
