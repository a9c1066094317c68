/*
 * Runs one submission at a time for a form with a single name field. Typing copies the text and
 * updates canSubmit; the keyboard's button and the direct submit meet in trySubmit, which sets
 * isLoading and leaves the rest to the subclass.
 */
#include "registration/application/base_company_creation_controller.h"

#include "platform/async/launch.h"

#include <QPointer>

void BaseCompanyCreationController::onInit()
{
    organisationName.clear();
    organisationNameController.setText({});
}

void BaseCompanyCreationController::onOrganisationNameChanged(const QString &)
{
    organisationName = organisationNameController.text();
    setValid();
}

void BaseCompanyCreationController::setValid()
{
    areFieldsNotEmpty();
}

bool BaseCompanyCreationController::areFieldsNotEmpty()
{
    // A name of blanks only would create an organisation nobody can tell apart.
    const bool filled = !organisationNameController.text().trimmed().isEmpty();
    canSubmit = filled;
    return filled;
}

void BaseCompanyCreationController::setNameFocused(bool focused)
{
    _nameFocused = focused;
}

void BaseCompanyCreationController::focusNextField()
{
    if (!_nameFocused)
        return;
    launch(trySubmit(), QStringLiteral("create the company"));
    emit unfocusRequested();
}

QCoro::Task<> BaseCompanyCreationController::trySubmit()
{
    emit unfocusRequested();
    // Tests the field again, which also brings canSubmit up to date.
    if (isLoading.value() || !areFieldsNotEmpty())
        co_return;
    // Set before the await, so a second press meanwhile returns above.
    isLoading = true;
    co_await submitCompanyCreation();
}
