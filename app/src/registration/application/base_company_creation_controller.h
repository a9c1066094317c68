#pragma once

#include "common/widgets/text/text_editing_controller.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

// One organisation-name form: the field, whether it may be sent, and the submit sequence;
// what the submission creates is the subclass's.
class BaseCompanyCreationController : public Controller {
    Q_OBJECT
public:
    // A copy of the field's text, as typed.
    QString organisationName;
    TextEditingController organisationNameController;
    // From the start of a submit until the subclass's flow ended.
    QProperty<bool> isLoading{false};
    // The name holds more than blanks.
    QProperty<bool> canSubmit{false};

    void onOrganisationNameChanged(const QString &text);
    void setValid();
    bool areFieldsNotEmpty();
    // The on-screen keyboard's button: submits when the field has the focus.
    void focusNextField();
    void setNameFocused(bool focused);
    // The "next" button and the Enter key; one submission at a time.
    QCoro::Task<> trySubmit();

signals:
    void unfocusRequested();

protected:
    void onInit() override;
    // Creates the organisation; sets isLoading back to false when its flow ends.
    virtual QCoro::Task<> submitCompanyCreation() = 0;

private:
    bool _nameFocused = false;
};
