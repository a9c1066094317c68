/*
 * Shows the controller's languages as a choice list inside a page. A tapped row's index goes to
 * selectLanguage, which sets selectedLanguage; the effect reads that property and marks the
 * matching row, so the tap handler marks nothing itself.
 */
#include "language_and_region/first_time_language/presentation/first_time_language_page.h"

#include "language_and_region/first_time_language/application/first_time_language_page_controller.h"
#include "language_and_region/language/presentation/language_page.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"

#include <QPointer>

FirstTimeLanguageSelector::FirstTimeLanguageSelector(FirstTimeLanguagePageController &controller, QWidget *parent)
    : ChoiceList(languageItems(controller.languageOptions),
                 [&controller, alive = controller.aliveGuard()](int index) {
                     // The index counts in languageOptions, the same list the rows were built
                     // from. The guard comes first because the handler holds a plain reference to
                     // the controller.
                     if (alive())
                         launch(controller.selectLanguage(controller.languageOptions.at(index)),
                                QStringLiteral("choose the first language"));
                 },
                 parent)
{
    _effect = std::make_unique<Effect>(this, [this, guard = QPointer(&controller)] {
        if (guard)
            setSelectedIndex(indexOfLanguage(guard->languageOptions, guard->selectedLanguage.value()));
    });
}

FirstTimeLanguageSelector::~FirstTimeLanguageSelector() = default;

FirstTimeLanguagePage::FirstTimeLanguagePage(FirstTimeLanguagePageController &controller, QWidget *parent)
    : ChoicePage(QStringLiteral("select_interface_language"), false, new FirstTimeLanguageSelector(controller), parent)
{
}
