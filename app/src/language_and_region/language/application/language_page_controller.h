#pragma once

#include "language_and_region/language/data/app_language.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>

#include <optional>

class QWidget;

// The language page and the wide profile's language field: which language is selected,
// whether its drop-down menu is open, and the change of the interface language.
class LanguagePageController : public Controller {
    Q_OBJECT
public:
    QProperty<std::optional<AppLanguage>> selectedLanguage;
    QProperty<bool> isDropdownOpen{false};

    // The loading box over everything; nothing while a dialog is the current route.
    // hideLoadingDialog closes it.
    static void showLoadingDialog();

    // Selects the language and changes the interface to it; complete after the change.
    QCoro::Task<> selectLanguage(AppLanguage language);
    // Under the loading box: stores the language, switches every screen to it. A failure
    // shows the failure overlay; what was stored stays stored. The page stays where it is.
    QCoro::Task<> sendLanguage(AppLanguage language);

    // The languages' menu under `anchor` (a field), at most `maxHeight` high; the selected
    // language is ticked. A choice starts the change without waiting and takes the focus
    // away from the field's window.
    void buildLanguageDropdownDialog(QWidget *anchor, double maxHeight);

protected:
    void onInit() override;

private:
    QCoro::Task<> _initializeSelectedLanguage();
};
