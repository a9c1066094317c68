/*
 * Turns the languages into list rows and ties them to the controller. A tap sends the language at
 * that index to selectLanguage; the effect follows selectedLanguage back to a row. Both directions
 * index languages(), so the rows must keep its order.
 */
#include "language_and_region/language/presentation/language_page.h"

#include "language_and_region/language/application/language_page_controller.h"
#include "language_and_region/language/data/languages.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"

#include <QPointer>

QList<ChoiceList::Item> languageItems(const QList<AppLanguage> &list)
{
    QList<ChoiceList::Item> items;
    for (const AppLanguage &language : list)
        items.append({.name = language.name});
    return items;
}

std::optional<int> indexOfLanguage(const QList<AppLanguage> &list, const std::optional<AppLanguage> &language)
{
    if (!language)
        return std::nullopt;
    // indexOf uses AppLanguage's equality, which compares codes alone: "ru" gives 2 whatever its
    // name or locale. A language missing from the list gives no index.
    const qsizetype index = list.indexOf(*language);
    return index < 0 ? std::nullopt : std::optional<int>(int(index));
}

LanguageSelector::LanguageSelector(LanguagePageController &controller, QWidget *parent)
    : ChoiceList(languageItems(languages()),
                 [&controller, alive = controller.aliveGuard()](int index) {
                     // The row may outlive the controller; a tap then does nothing.
                     if (alive())
                         launch(controller.selectLanguage(languages().at(index)),
                                QStringLiteral("choose the language"));
                 },
                 parent)
{
    _effect = std::make_unique<Effect>(this, [this, guard = QPointer(&controller)] {
        if (guard)
            setSelectedIndex(indexOfLanguage(languages(), guard->selectedLanguage.value()));
    });
}

LanguageSelector::~LanguageSelector() = default;

LanguagePage::LanguagePage(LanguagePageController &controller, QWidget *parent)
    : ChoicePage(QStringLiteral("select_interface_language"), true, new LanguageSelector(controller), parent)
{
}
