#pragma once

#include "common/models/company_user_model.h"
#include "common/pop_ups/dialog_frame.h"
#include "platform/state/effect.h"

#include <QCoroTask>

#include <memory>

class CompanyCommandPageController;
class EmployeeProfileAutosave;
class InputField;
class QLabel;
class StyledLabel;
class TextEditingController;

// A member's profile in a dialog (wide windows): avatar, name and e-mail read only, and the
// phone and messenger link the manager keeps for the member, saved on their own 700 ms
// after the last edit; the header tells saving / saved / not saved (with a retry). Leaving it
// with values not stored saves them first: it stays until they are (EmployeeProfileAutosave).
class EmployeeProfileDialog : public DialogFrame {
    Q_OBJECT
public:
    EmployeeProfileDialog(CompanyCommandPageController &staff, QString companyId, RoleCompanyEntry member,
                          QWidget *parent = nullptr);
    ~EmployeeProfileDialog() override;

    EmployeeProfileAutosave &autosave() const { return *_autosave; }
    InputField *phoneField() const { return _phone; }
    InputField *linkField() const { return _link; }
    QWidget *saveState() const { return _state; }
    QWidget *retryButton() const { return _retry; }
    QWidget *contactButton() const { return _contact; }
    bool isCompact() const { return _compact; }
    // The card's widest width for a window width: compact below 768.
    static double maxCardWidth(double windowWidth, double screenPadding);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeDialog();
    void renderState();

    CompanyCommandPageController &_staff;
    QString _companyId;
    RoleCompanyEntry _member;
    bool _compact;
    TextEditingController *_phoneText;
    TextEditingController *_linkText;
    EmployeeProfileAutosave *_autosave;
    InputField *_phone = nullptr;
    InputField *_link = nullptr;
    StyledLabel *_linkError = nullptr;
    QWidget *_state = nullptr;
    StyledLabel *_stateText = nullptr;
    QWidget *_stateIcon = nullptr;
    QWidget *_retry = nullptr;
    QWidget *_contact = nullptr;
    std::unique_ptr<Effect> _effect;
};

// The profile of a member: the dialog in wide windows, the page "/employeeProfileMobilePage"
// otherwise; completes when it is closed.
QCoro::Task<> showEmployeeProfileDialog(CompanyCommandPageController &staff, QString companyId, RoleCompanyEntry member);
